/*
 * Converts YAML nodes into typed field values, writes such values to a FieldWriter, and holds the
 * process-wide tables of component types, structs and static values. ReadStruct finds a FieldInfo
 * for each key in the file; its trait then calls a checked FieldNode conversion, which throws
 * ContentError with file and line when the text does not fit. Object references go through the
 * LoadContext instead, which hands over the object by callback. The tables are filled by the add
 * functions and looked up by name or by C++ type.
 */
#include "platform/reflect.h"

#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

#include <yaml-cpp/yaml.h>

#include "platform/gameobject.h"

namespace hh {

// FieldNode -------------------------------------------------------------------------------

namespace {
const std::string& emptyString() {
  static const std::string s;
  return s;
}
}  // namespace

// An undefined node stands for "nothing here", so node_ is never null and the queries can
// dereference it unchecked. The declared copy operations suppress the implicit moves, which would
// otherwise leave a null node_ behind.
FieldNode::FieldNode() : node_(std::make_unique<YAML::Node>(YAML::NodeType::Undefined)) {}
FieldNode::FieldNode(const YAML::Node& node, std::shared_ptr<const std::string> file)
    : node_(std::make_unique<YAML::Node>(node)), file_(std::move(file)) {}
// Defined here because the header only forward-declares YAML::Node, and unique_ptr needs the
// complete type to delete it.
FieldNode::~FieldNode() = default;
FieldNode::FieldNode(const FieldNode& o) : node_(std::make_unique<YAML::Node>(*o.node_)), file_(o.file_) {}
FieldNode& FieldNode::operator=(const FieldNode& o) {
  if (this != &o) {
    node_ = std::make_unique<YAML::Node>(*o.node_);
    file_ = o.file_;
  }
  return *this;
}

bool FieldNode::valid() const { return node_->IsDefined(); }
bool FieldNode::isNull() const { return !node_->IsDefined() || node_->IsNull(); }
bool FieldNode::isScalar() const { return node_->IsScalar(); }
bool FieldNode::isSequence() const { return node_->IsSequence(); }
bool FieldNode::isMap() const { return node_->IsMap(); }
std::size_t FieldNode::size() const { return node_->IsSequence() || node_->IsMap() ? node_->size() : 0; }
FieldNode FieldNode::operator[](std::size_t i) const { return FieldNode((*node_)[i], file_); }
FieldNode FieldNode::get(std::string_view key) const {
  if (!node_->IsMap()) return FieldNode(YAML::Node(YAML::NodeType::Undefined), file_);
  for (auto it = node_->begin(); it != node_->end(); ++it) {
    if (it->first.IsScalar() && it->first.Scalar() == key) return FieldNode(it->second, file_);
  }
  return FieldNode(YAML::Node(YAML::NodeType::Undefined), file_);
}
std::vector<std::string> FieldNode::keys() const {
  std::vector<std::string> out;
  if (!node_->IsMap()) return out;
  for (auto it = node_->begin(); it != node_->end(); ++it) out.push_back(it->first.Scalar());
  return out;
}
const std::string& FieldNode::scalar() const { return node_->IsScalar() ? node_->Scalar() : emptyString(); }
// yaml-cpp counts lines from 0, so the first line is reported as 1, which leaves 0 free to mean an
// undefined node.
int FieldNode::line() const { return node_->IsDefined() ? node_->Mark().line + 1 : 0; }
const std::string& FieldNode::file() const { return file_ ? *file_ : emptyString(); }
std::string FieldNode::where() const { return file() + ":" + std::to_string(line()); }
void FieldNode::fail(std::string_view what) const { throw ContentError(where() + ": " + std::string(what)); }
const YAML::Node& FieldNode::yaml() const { return *node_; }

bool FieldNode::asBool() const {
  // Taking the text before the check is harmless: scalar() returns an empty string for a node that
  // is not a scalar.
  const std::string& s = scalar();
  if (!isScalar()) fail("expected true or false");
  if (s == "true" || s == "True" || s == "yes" || s == "on" || s == "1") return true;
  if (s == "false" || s == "False" || s == "no" || s == "off" || s == "0") return false;
  fail("expected true or false, found '" + s + "'");
}

int FieldNode::asInt() const {
  if (!isScalar()) fail("expected an integer");
  const std::string& s = scalar();
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed: "1.5" stops at the dot and fails, as do "12px" and "+5". A
  // value outside the int range sets ec and fails too.
  if (ec != std::errc() || p != s.data() + s.size()) fail("expected an integer, found '" + s + "'");
  return v;
}

double FieldNode::asDouble() const {
  if (!isScalar()) fail("expected a number");
  const std::string& s = scalar();
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars accepts "inf" and "nan", so the finite check is what keeps them out of fields.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) fail("expected a number, found '" + s + "'");
  return v;
}

float FieldNode::asFloat() const { return static_cast<float>(asDouble()); }

std::string FieldNode::asString() const {
  // A missing node and an explicit null both read as empty text; a list or map is an error.
  if (isNull()) return {};
  if (!isScalar()) fail("expected text");
  return scalar();
}

namespace {
template <int N>
glm::vec<N, float> readVec(const FieldNode& n) {
  // The length must match exactly, which also keeps the indexing below within the list.
  if (!n.isSequence() || n.size() != N) n.fail("expected a list of " + std::to_string(N) + " numbers");
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = n[static_cast<std::size_t>(i)].asFloat();
  return v;
}
}  // namespace

Vec2 FieldNode::asVec2() const { return readVec<2>(*this); }
Vec3 FieldNode::asVec3() const { return readVec<3>(*this); }
Vec4 FieldNode::asVec4() const { return readVec<4>(*this); }

// Built-in traits --------------------------------------------------------------------------

void FieldTraits<bool>::read(const FieldNode& n, bool& v, LoadContext&) { v = n.asBool(); }
void FieldTraits<bool>::write(FieldWriter& w, const bool& v) { w.boolean(v); }
void FieldTraits<int>::read(const FieldNode& n, int& v, LoadContext&) { v = n.asInt(); }
void FieldTraits<int>::write(FieldWriter& w, const int& v) { w.integer(v); }
void FieldTraits<float>::read(const FieldNode& n, float& v, LoadContext&) { v = n.asFloat(); }
void FieldTraits<float>::write(FieldWriter& w, const float& v) { w.number(v); }
void FieldTraits<double>::read(const FieldNode& n, double& v, LoadContext&) { v = n.asDouble(); }
void FieldTraits<double>::write(FieldWriter& w, const double& v) { w.number(v); }
void FieldTraits<std::string>::read(const FieldNode& n, std::string& v, LoadContext&) { v = n.asString(); }
void FieldTraits<std::string>::write(FieldWriter& w, const std::string& v) { w.string(v); }

namespace {
template <int N>
void writeVec(FieldWriter& w, const glm::vec<N, float>& v) {
  w.beginArray();
  for (int i = 0; i < N; ++i) w.number(v[i]);
  w.endArray();
}
}  // namespace

void FieldTraits<Vec2>::read(const FieldNode& n, Vec2& v, LoadContext&) { v = n.asVec2(); }
void FieldTraits<Vec2>::write(FieldWriter& w, const Vec2& v) { writeVec<2>(w, v); }
void FieldTraits<Vec3>::read(const FieldNode& n, Vec3& v, LoadContext&) { v = n.asVec3(); }
void FieldTraits<Vec3>::write(FieldWriter& w, const Vec3& v) { writeVec<3>(w, v); }
void FieldTraits<Vec4>::read(const FieldNode& n, Vec4& v, LoadContext&) { v = n.asVec4(); }
void FieldTraits<Vec4>::write(FieldWriter& w, const Vec4& v) { writeVec<4>(w, v); }

// Rotations: three numbers are Euler degrees (x, y, z), four are a quaternion (x, y, z, w).
void FieldTraits<Quat>::read(const FieldNode& n, Quat& v, LoadContext&) {
  if (n.isSequence() && n.size() == 4) {
    Vec4 q = n.asVec4();
    // Files put w last, while the Quat constructor takes it first. Normalizing lets files give any
    // scale: [0, 0, 0, 2] becomes the identity rotation.
    v = glm::normalize(Quat(q.w, q.x, q.y, q.z));
  } else if (n.isSequence() && n.size() == 3) {
    v = Euler(n.asVec3());
  } else {
    n.fail("expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]");
  }
}
// Writes four numbers in x, y, z, w order, the form that read takes as a quaternion, so no Euler
// conversion is involved.
void FieldTraits<Quat>::write(FieldWriter& w, const Quat& v) {
  w.beginArray();
  w.number(v.x);
  w.number(v.y);
  w.number(v.z);
  w.number(v.w);
  w.endArray();
}

void WriteObjectPath(FieldWriter& w, const GameObject* go) {
  // A reference can outlive its object, so a destroyed one is written as null rather than as a
  // stale path.
  if (go && go->alive()) {
    w.string(go->path());
  } else {
    w.null();
  }
}

// For a null or empty path assign is not called, so callers must set the "no object" value
// themselves beforehand. Otherwise the context decides when assign runs, which may be after this
// function has returned.
void ReadObjectReference(const FieldNode& n, LoadContext& ctx, std::function<void(GameObject*)> assign) {
  if (n.isNull()) return;
  std::string path = n.asString();
  if (path.empty()) return;
  ctx.deferReference(n, std::move(path), std::move(assign));
}

void FieldTraits<Ref<GameObject>>::read(const FieldNode& n, Ref<GameObject>& v, LoadContext& ctx) {
  // Cleared first because a null path never reaches the callback, and the old target would
  // otherwise remain.
  v = nullptr;
  // The callback holds v by reference, so the field must stay at its address until the reference
  // is resolved. The vector trait meets this by resizing the list before it reads the elements.
  ReadObjectReference(n, ctx, [&v](GameObject* go) { v = go; });
}
void FieldTraits<Ref<GameObject>>::write(FieldWriter& w, const Ref<GameObject>& v) { WriteObjectPath(w, v.get()); }

// Structs ------------------------------------------------------------------------------------

const FieldInfo* StructType::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// obj must be of the type t was built for, since the field readers cast the void pointer without a
// check. Fields absent from the file keep their current values, and a null node changes nothing.
// If a field fails, those read before it stay changed.
void ReadStruct(const StructType& t, void* obj, const FieldNode& n, LoadContext& ctx) {
  if (n.isNull()) return;
  if (!n.isMap()) n.fail("expected the fields of " + t.name);
  // Looping over the file's keys rather than the registered fields is what turns a misspelled name
  // into an error, reported at the line of its value.
  for (const std::string& k : n.keys()) {
    const FieldInfo* f = t.field(k);
    if (!f) n.get(k).fail(t.name + " has no field '" + k + "'");
    f->read(obj, n.get(k), ctx);
  }
}

void WriteStruct(const StructType& t, const void* obj, FieldWriter& w) {
  w.beginObject();
  for (auto& f : t.fields) {
    w.key(f.name);
    f.write(obj, w);
  }
  w.endObject();
}

// Registry -------------------------------------------------------------------------------------

namespace {
// byType points into byName. This works because std::map never moves its elements on insertion; a
// container that relocates them would leave those pointers dangling.
struct Registry {
  std::map<std::string, ComponentType, std::less<>> byName;
  std::unordered_map<std::type_index, const ComponentType*> byType;
  std::unordered_map<std::type_index, StructType> structs;
  std::vector<ComponentRegistry::StaticValue> statics;
};
// Registration macros run during static initialization, in no fixed order between source files. A
// function-local static is built on first use, so the tables exist whichever registration comes
// first.
Registry& reg() {
  static Registry r;
  return r;
}
}  // namespace

bool ComponentRegistry::add(ComponentType t) {
  auto& r = reg();
  // The name is copied out first because t itself is moved into the map in the next call.
  std::string name = t.name;
  // emplace leaves an existing entry alone, so the first component registered under a name wins
  // and a second one returns false without touching byType.
  auto [it, inserted] = r.byName.emplace(name, std::move(t));
  if (inserted) r.byType[it->second.type] = &it->second;
  return inserted;
}

const ComponentType* ComponentRegistry::find(std::string_view name) {
  auto& r = reg();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::findByType(std::type_index type) {
  auto& r = reg();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

// The result is in name order, as the map is sorted, which keeps output built from it stable
// between runs.
std::vector<const ComponentType*> ComponentRegistry::all() {
  std::vector<const ComponentType*> out;
  for (auto& [n, t] : reg().byName) out.push_back(&t);
  return out;
}

bool ComponentRegistry::addStruct(std::type_index type, StructType t) {
  // Unlike add, a repeated registration replaces the earlier description of that type.
  reg().structs[type] = std::move(t);
  return true;
}

// The struct trait dereferences this result directly, so a struct must be registered before a
// field of its type is read or written.
const StructType* ComponentRegistry::findStruct(std::type_index type) {
  auto& r = reg();
  auto it = r.structs.find(type);
  return it == r.structs.end() ? nullptr : &it->second;
}

bool ComponentRegistry::addStatic(StaticValue v) {
  reg().statics.push_back(std::move(v));
  return true;
}

const std::vector<ComponentRegistry::StaticValue>& ComponentRegistry::statics() { return reg().statics; }

}  // namespace hh
