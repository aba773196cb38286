/*
 * Turns YAML content into game objects and swaps scenes. Files are parsed into a document, and a
 * SceneStage reads it into objects that the engine does not know yet; references between them are
 * only noted, together with the scope they were written in. finish() resolves those references and
 * hands over ownership, and only then does the engine adopt the objects. Content errors travel as
 * ContentError up to the public entry points for scenes and prefab instances, which turn them into
 * an error string or a log line. The build list, section handlers, prefab cache and failure
 * handler are shared by the whole process, while the active scene's name and index belong to one
 * engine.
 */
#include "platform/scene.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include <yaml-cpp/yaml.h>

#include "platform/layers.h"
#include "platform/log.h"

namespace hh {

namespace fs = std::filesystem;

std::string ContentDir() {
  // A set but empty variable counts as unset, so the compiled-in folder applies.
  if (const char* env = std::getenv("HUSHHOUSE_CONTENT"); env && *env) return env;
  return HH_CONTENT_DIR;
}

// Joining with an absolute path would discard the content folder, so the argument has to be
// relative.
std::string ContentPath(const std::string& relative) { return (fs::path(ContentDir()) / relative).string(); }

namespace {

// Content names are relative paths inside content/: no absolute paths, no way out of the folder.
bool SafeContentName(const std::string& name) {
  // A backslash is refused outright: where it is no separator, a name like "..\x" would be one
  // single part and pass the loop below.
  if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
  // Compares whole path parts: "rooms/a..b" passes, "rooms/../b" does not.
  for (const auto& part : fs::path(name))
    if (part == "..") return false;
  return true;
}

std::shared_ptr<YAML::Node> ParseFile(const std::string& path, const std::shared_ptr<const std::string>& label) {
  try {
    return std::make_shared<YAML::Node>(YAML::LoadFile(path));
  } catch (const YAML::BadFile&) {
    throw ContentError(*label + ":0: cannot read the file");
  } catch (const YAML::Exception& e) {
    throw ContentError(*label + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
  }
}

std::shared_ptr<YAML::Node> ParseText(const std::string& text, const std::shared_ptr<const std::string>& label) {
  try {
    return std::make_shared<YAML::Node>(YAML::Load(text));
  } catch (const YAML::Exception& e) {
    throw ContentError(*label + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
  }
}

// A function-local static exists from its first use on, so handlers can register from static
// initialisers of other files in whatever order those run.
std::map<std::string, SceneSectionHandler, std::less<>>& sections() {
  static std::map<std::string, SceneSectionHandler, std::less<>> s;
  return s;
}

// Splits "Leaf/Lock:LockControl.isUnlocked" into ("Leaf/Lock", "LockControl", "isUnlocked").
struct OverrideKey {
  std::string path, component, field;
};
// The colon is split off first, so a dot inside the path stays there: "A.B:Lock.open" gives "A.B",
// "Lock", "open". Without a dot the rest is a field with no component, which instancePrefab takes
// as an object header value: "Leaf:active" gives "Leaf", "", "active".
OverrideKey ParseOverrideKey(const std::string& key) {
  OverrideKey k;
  std::string rest = key;
  if (auto colon = rest.find(':'); colon != std::string::npos) {
    k.path = rest.substr(0, colon);
    rest = rest.substr(colon + 1);
  }
  if (auto dot = rest.find('.'); dot != std::string::npos) {
    k.component = rest.substr(0, dot);
    k.field = rest.substr(dot + 1);
  } else {
    k.field = rest;
  }
  return k;
}

}  // namespace

// A second registration under the same key replaces the first. The constant result lets a static
// variable's initialiser make the call.
bool RegisterSceneSection(std::string key, SceneSectionHandler handler) {
  sections()[std::move(key)] = std::move(handler);
  return true;
}

// Prefab ---------------------------------------------------------------------------------------

Prefab::Prefab(std::string name, std::shared_ptr<const std::string> file, std::shared_ptr<YAML::Node> root)
    : name_(std::move(name)), keep_(root), root_(*root, std::move(file)) {}

// Parses each name once and shares the result for the rest of the process, so later edits to the
// file are not seen. A failed load throws before anything is cached and is tried again on the next
// request.
std::shared_ptr<const Prefab> Prefab::Load(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const Prefab>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  if (!SafeContentName(name)) throw ContentError(name + ":0: prefab names are paths inside content/");
  std::string rel = name;
  // The length test comes first because size() - 5 would wrap around for a shorter name and make
  // substr throw.
  if (rel.size() < 5 || rel.substr(rel.size() - 5) != ".yaml") rel += ".yaml";
  auto label = std::make_shared<const std::string>("content/" + rel);
  auto root = ParseFile(ContentPath(rel), label);
  if (!root->IsMap()) throw ContentError(*label + ":1: a prefab file holds one object (a map)");
  auto p = std::make_shared<const Prefab>(name, label, root);
  cache[name] = p;
  return p;
}

// Builds the prefab in a stage of its own and gives it to the engine only after all references
// have resolved. A content error on the way is logged and yields null, with the engine's objects
// unchanged, so callers must check the result.
GameObject* Prefab::instantiate(const Vec3& position, const Quat& rotation, Transform* parent) const {
  try {
    SceneStage stage;
    GameObject* root = stage.instancePrefab(*this, nullptr, nullptr);
    // Replaces the position and rotation from the prefab's own header; its scale stays.
    root->transform().setLocalPosition(position);
    root->transform().setLocalRotation(rotation);
    Engine& e = Engine::current();
    e.adoptAll(stage.finish());
    if (parent) root->transform().setParent(parent, true);
    return root;
  } catch (const ContentError& err) {
    Debug::LogError(err.what());
    return nullptr;
  }
}

// Places the instance where the prefab's own header says, falling back to the origin and no
// rotation. The values are passed on explicitly because the other overload overwrites both.
GameObject* Prefab::instantiate(Transform* parent) const {
  const FieldNode& r = root_;
  Vec3 p = r.has("position") ? r.get("position").asVec3() : Vec3(0.f);
  Quat q = QuatIdentity();
  if (r.has("rotation")) {
    // Reading a rotation requires a load context but has no reference or prefab to resolve, so
    // this one ignores such requests.
    struct NoContext : LoadContext {
      void deferReference(const FieldNode&, std::string, std::function<void(GameObject*)>) override {}
      std::shared_ptr<const Prefab> prefab(const FieldNode&, const std::string&) override { return nullptr; }
    } none;
    FieldTraits<Quat>::read(r.get("rotation"), q, none);
  }
  return instantiate(p, q, parent);
}

void FieldTraits<std::shared_ptr<const Prefab>>::read(const FieldNode& n, std::shared_ptr<const Prefab>& v,
                                                      LoadContext& ctx) {
  v = n.isNull() ? nullptr : ctx.prefab(n, n.asString());
}

void FieldTraits<std::shared_ptr<const Prefab>>::write(FieldWriter& w, const std::shared_ptr<const Prefab>& v) {
  if (v) {
    w.string(v->name());
  } else {
    w.null();
  }
}

// Staging ----------------------------------------------------------------------------------------

struct SceneStage::Scope {
  GameObject* root = nullptr;      // null: the scene itself
  bool relativeByDefault = false;  // prefab contents: plain paths start at the prefab's root
  std::shared_ptr<Scope> outer;
};

SceneStage::SceneStage() : scope_(std::make_shared<Scope>()) {}
SceneStage::~SceneStage() = default;

// objects_ owns every object in one flat list, whatever its place in the hierarchy; roots_ holds
// plain pointers to the parentless ones, for find() to search.
GameObject* SceneStage::create(std::string name, GameObject* parent) {
  auto go = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  if (parent) {
    raw->transform().setParent(&parent->transform(), false);
  } else {
    roots_.push_back(raw);
  }
  return raw;
}

namespace {
// Checked both for object entries and for header overrides in 'set'. A new key also needs handling
// in ApplyObjectHeader, or an exclusion in instancePrefab; otherwise an override of it is accepted
// and does nothing.
const std::set<std::string, std::less<>> kObjectKeys = {"name", "tag", "layer", "active", "position",
                                                          "rotation", "scale", "components", "children",
                                                          "prefab", "set"};

// Touches only what the entry names. That lets the same code fill a fresh object and lay overrides
// over a finished prefab instance without resetting the rest.
void ApplyObjectHeader(const FieldNode& entry, GameObject* go, LoadContext& ctx) {
  if (auto n = entry.get("name"); n.valid()) go->setName(n.asString());
  if (auto n = entry.get("tag"); n.valid()) {
    std::string tag = n.asString();
    if (!Tags::IsDefined(tag)) n.fail("unknown tag '" + tag + "'");
    go->setTag(tag);
  }
  if (auto n = entry.get("layer"); n.valid()) {
    int layer = -1;
    // A leading digit means a layer number, anything else a layer name: "12" is layer 12, while
    // "-1" is looked up as a name. The cast is needed because isdigit is undefined for negative
    // char values.
    if (n.isScalar() && !n.scalar().empty() && std::isdigit(static_cast<unsigned char>(n.scalar()[0]))) {
      layer = n.asInt();
      if (layer < 0 || layer > 31) n.fail("layer numbers run from 0 to 31");
    } else {
      layer = LayerMask::NameToLayer(n.asString());
      if (layer < 0) n.fail("unknown layer '" + n.asString() + "'");
    }
    go->setLayer(layer);
  }
  if (auto n = entry.get("active"); n.valid()) go->setActive(n.asBool());
  if (auto n = entry.get("position"); n.valid()) go->transform().setLocalPosition(n.asVec3());
  if (auto n = entry.get("rotation"); n.valid()) {
    Quat q;
    FieldTraits<Quat>::read(n, q, ctx);
    go->transform().setLocalRotation(q);
  }
  if (auto n = entry.get("scale"); n.valid()) go->transform().setLocalScale(n.asVec3());
}
}  // namespace

// Reads one entry and, through its children, the whole tree below it. Unknown keys fail, so a
// misspelt key is reported instead of being ignored. An entry with 'prefab' goes to
// instancePrefab, which calls back here for the prefab's contents.
GameObject* SceneStage::readObject(const FieldNode& entry, GameObject* parent) {
  if (!entry.isMap()) entry.fail("expected an object (a map with name, components, children...)");
  for (const std::string& k : entry.keys())
    if (!kObjectKeys.count(k)) entry.get(k).fail("unknown object key '" + k + "'");

  if (auto p = entry.get("prefab"); p.valid()) {
    auto pf = prefab(p, p.asString());
    return instancePrefab(*pf, parent, &entry);
  }
  if (entry.has("set")) entry.get("set").fail("'set' overrides belong to prefab instances");

  GameObject* go = create("GameObject", parent);
  // Must happen before the children are read, because they come through here too and the first of
  // them would otherwise become the scope's root.
  if (scope_->relativeByDefault && !scope_->root) scope_->root = go;
  ApplyObjectHeader(entry, go, *this);
  if (auto comps = entry.get("components"); comps.valid()) {
    if (!comps.isSequence()) comps.fail("expected a list of components");
    // Components may refer to children that do not exist yet, since references wait for finish().
    for (std::size_t i = 0; i < comps.size(); ++i) addComponent(go, comps[i]);
  }
  if (auto kids = entry.get("children"); kids.valid()) {
    if (!kids.isSequence()) kids.fail("expected a list of child objects");
    for (std::size_t i = 0; i < kids.size(); ++i) readObject(kids[i], go);
  }
  return go;
}

// Works in three steps, each under its own scope: the prefab's contents, then the overrides of the
// instance entry, then its extra children. With a null entry only the first step runs. A throw
// leaves scope_ switched, so a stage that has thrown must be dropped.
GameObject* SceneStage::instancePrefab(const Prefab& prefab, GameObject* parent, const FieldNode* entry) {
  // The prefab's own contents resolve plain paths from the prefab's root.
  auto outer = scope_;
  auto inner = std::make_shared<Scope>();
  inner->relativeByDefault = true;
  inner->outer = outer;
  scope_ = inner;
  GameObject* root = nullptr;
  try {
    root = readObject(prefab.root(), parent);
  } catch (const ContentError& e) {
    // Without an entry there is no place in a surrounding file to add. Nested prefabs add one
    // prefix per level, outermost first.
    if (!entry) throw;
    // Name the instance in the file being read as well as the place in the prefab.
    throw ContentError(entry->where() + ": in prefab '" + prefab.name() + "': " + e.what());
  }
  scope_ = outer;
  if (!entry) return root;

  // The instance entry: header overrides, field overrides, extra children. Its references resolve
  // like the surrounding file's, except "./path", which starts at the instance.
  auto over = std::make_shared<Scope>();
  over->root = root;
  over->outer = outer;
  scope_ = over;
  // The entry's own header comes before 'set', so a 'set' value for the root's position wins over
  // the entry's position.
  ApplyObjectHeader(*entry, root, *this);
  if (auto set = entry->get("set"); set.valid()) {
    if (!set.isMap()) set.fail("expected a map of \"[path:]Component.field\": value");
    for (const std::string& key : set.keys()) {
      FieldNode value = set.get(key);
      OverrideKey k = ParseOverrideKey(key);
      GameObject* target = root;
      if (!k.path.empty()) {
        // Extra children are added further down, so an override path reaches only what the prefab
        // itself brought.
        Transform* t = root->transform().find(k.path);
        if (!t) value.fail("the prefab '" + prefab.name() + "' has no child '" + k.path + "'");
        target = t->gameObject();
      }
      if (k.component.empty()) {
        // Object header values: active, tag, layer, position, rotation, scale, name.
        if (!kObjectKeys.count(k.field) || k.field == "components" || k.field == "children" ||
            k.field == "prefab" || k.field == "set")
          value.fail("'" + k.field + "' cannot be overridden");
        // Wraps the single value in a map so that the header code can read it: "Leaf:active" with
        // false becomes {active: false}, applied to the child Leaf. The file label goes along for
        // error messages.
        YAML::Node m;
        m[k.field] = value.yaml();
        ApplyObjectHeader(FieldNode(m, std::make_shared<const std::string>(value.file())), target, *this);
        continue;
      }
      Component* c = target->getComponentByTypeName(k.component);
      if (!c) value.fail("'" + target->name() + "' in prefab '" + prefab.name() + "' has no " + k.component);
      setField(c, k.field, value);
    }
  }
  if (auto kids = entry->get("children"); kids.valid()) {
    // Extra children belong to the surrounding file, so their "./path" must not start at this
    // instance.
    scope_ = outer;
    if (!kids.isSequence()) kids.fail("expected a list of child objects");
    for (std::size_t i = 0; i < kids.size(); ++i) readObject(kids[i], root);
  }
  scope_ = outer;
  return root;
}

// Returns null for an unknown type, unlike the overload that reads a description, which fails with
// the place in the file.
Component* SceneStage::addComponent(GameObject* go, std::string_view typeName) {
  const ComponentType* t = ComponentRegistry::find(typeName);
  if (!t) return nullptr;
  return go->addComponent(t->create());
}

Component* SceneStage::addComponent(GameObject* go, const FieldNode& desc) {
  if (!desc.isMap()) desc.fail("expected a component: a map with 'type' and its fields");
  FieldNode type = desc.get("type");
  if (!type.valid()) desc.fail("a component needs a 'type'");
  std::string typeName = type.asString();
  const ComponentType* t = ComponentRegistry::find(typeName);
  if (!t) type.fail("unknown component type '" + typeName + "'");
  Component* c = go->addComponent(t->create());
  for (const std::string& k : desc.keys()) {
    if (k == "type") continue;
    setField(c, k, desc.get(k));
  }
  return c;
}

// 'enabled' is handled before the registry, so a registered field of that name is not reached from
// here. The other fields are looked up by the component's actual type, and their readers get this
// stage as context for references and prefabs.
void SceneStage::setField(Component* c, std::string_view field, const FieldNode& value) {
  if (field == "enabled") {
    c->setEnabled(value.asBool());
    return;
  }
  const ComponentType* t = ComponentRegistry::findByType(typeid(*c));
  if (!t) value.fail("component type is not registered");
  const FieldInfo* f = t->field(field);
  if (!f) value.fail(t->name + " has no field '" + std::string(field) + "'");
  f->read(c, value, *this);
}

void SceneStage::deferReference(const FieldNode& where, std::string path, std::function<void(GameObject*)> assign) {
  // Keeps the scope current at this moment; by the time finish() resolves the path, scope_ has
  // moved on.
  deferred_.push_back({where, std::move(path), scope_, std::move(assign)});
}

std::shared_ptr<const Prefab> SceneStage::prefab(const FieldNode& where, const std::string& name) {
  try {
    return Prefab::Load(name);
  } catch (const ContentError& e) {
    // Name the place that asked for the prefab as well as the prefab's own error.
    throw ContentError(where.where() + ": in prefab '" + name + "': " + e.what());
  }
}

// A leading '/' forces an absolute path. "." and "./x" start at this scope's root and go no
// further out. A plain path starts at the prefab's root inside prefab contents, with no second try
// elsewhere; in other scopes it passes outwards until a prefab scope takes it or no outer scope is
// left, and then counts as absolute.
GameObject* SceneStage::find(const Scope& scope, std::string_view path) const {
  if (!path.empty() && path[0] == '/') {
    path.remove_prefix(1);
  } else if (path == "." || path.substr(0, 2) == "./") {
    if (!scope.root) return nullptr;
    if (path == ".") return scope.root;
    Transform* t = scope.root->transform().find(path.substr(2));
    return t ? t->gameObject() : nullptr;
  } else if (scope.relativeByDefault && scope.root) {
    Transform* t = scope.root->transform().find(path);
    return t ? t->gameObject() : nullptr;
  } else if (scope.outer) {
    return find(*scope.outer, path);
  }
  // Absolute: the first name is a root of this stage, or failing that a live root.
  auto slash = path.find('/');
  // "Hall/Door" gives "Hall" and "Door"; "Hall" alone gives an empty rest and means the root
  // itself.
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  auto descend = [&](GameObject* r) -> GameObject* {
    // Returning null moves on to the next root, so with two roots of the same name the one that
    // has the rest of the path is found.
    if (r->name() != first) return nullptr;
    if (rest.empty()) return r;
    Transform* t = r->transform().find(rest);
    return t ? t->gameObject() : nullptr;
  };
  for (GameObject* r : roots_)
    if (GameObject* g = descend(r)) return g;
  // Live roots let an instantiated prefab refer to an object already in the engine, as in
  // "/Hall/Door".
  if (Engine* e = Engine::currentOrNull())
    for (GameObject* r : e->roots())
      if (GameObject* g = descend(r)) return g;
  return nullptr;
}

// Resolves every noted reference, then gives the objects away. An unresolved path throws before
// the move, so the stage still owns everything and frees it.
std::vector<std::unique_ptr<GameObject>> SceneStage::finish() {
  for (auto& d : deferred_) {
    GameObject* go = find(*d.scope, d.path);
    if (!go) d.where.fail("no object '" + d.path + "' in this scene");
    d.assign(go);
  }
  deferred_.clear();
  roots_.clear();
  // A member is not moved implicitly on return, and a vector of unique_ptr cannot be copied.
  return std::move(objects_);
}

// Scene manager -----------------------------------------------------------------------------------

namespace {
std::vector<SceneInfo>& buildList() {
  static std::vector<SceneInfo> v;
  return v;
}

// Per-engine scene state.
class SceneModule : public EngineModule {
 public:
  explicit SceneModule(Engine&) {}
  std::string activeName;
  int activeIndex = -1;
};
HH_ENGINE_MODULE(SceneModule);

SceneModule& sceneState() { return *Engine::current().module<SceneModule>(); }

// Until it is replaced, a failed deferred load logs the error and asks the engine to quit with
// code 2.
std::function<void(const std::string&)>& failureHandler() {
  static std::function<void(const std::string&)> h = [](const std::string& err) {
    Debug::LogError(err);
    Engine::current().requestQuit(2);
  };
  return h;
}

// Reads the whole document into a stage before touching the engine, so a content error returns
// false with the current scene still running. Unloading starts only once the new objects are
// complete.
bool CommitScene(std::shared_ptr<YAML::Node> doc, std::shared_ptr<const std::string> label, int buildIndex,
                 std::string name, std::string& error) {
  std::vector<std::unique_ptr<GameObject>> objects;
  try {
    FieldNode root(*doc, label);
    if (!root.isMap()) throw ContentError(*label + ":1: a scene file is a map with 'objects'");
    SceneStage stage;
    for (const std::string& key : root.keys()) {
      FieldNode section = root.get(key);
      if (key == "name") {
        // A name given by the caller wins over the one in the file.
        if (name.empty()) name = section.asString();
      } else if (key == "objects") {
        if (!section.isSequence()) section.fail("expected a list of objects");
        for (std::size_t i = 0; i < section.size(); ++i) stage.readObject(section[i], nullptr);
      } else if (auto it = sections().find(key); it != sections().end()) {
        // Handlers get the stage as well, so a section can create objects or defer references like
        // the object list does.
        it->second(section, stage);
      } else {
        section.fail("unknown scene section '" + key + "'");
      }
    }
    objects = stage.finish();
  } catch (const ContentError& e) {
    error = e.what();
    return false;
  }
  Engine& engine = Engine::current();
  engine.unloadSceneObjects();
  auto& st = sceneState();
  // Set before adoption, so whatever adoption or the sceneLoaded hooks run already sees the new
  // scene's name and index.
  st.activeName = std::move(name);
  st.activeIndex = buildIndex;
  engine.adoptAll(std::move(objects));
  engine.forEachModule([](EngineModule& m) { m.sceneLoaded(); });
  return true;
}
}  // namespace

// Collects into a local list and replaces the shared one only at the end, so an error in one entry
// leaves the old list as it was. An entry's position becomes its build index.
bool SceneManager::LoadBuildList(const std::string& path, std::string& error) {
  try {
    auto label = std::make_shared<const std::string>(path);
    auto doc = ParseFile(path, label);
    FieldNode root(*doc, label);
    FieldNode list = root.get("scenes");
    if (!list.isSequence()) root.fail("expected 'scenes': a list of {name, file}");
    std::vector<SceneInfo> scenes;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
      FieldNode e = list[i];
      SceneInfo info;
      info.name = e.get("name").asString();
      info.file = e.get("file").asString();
      info.buildIndex = static_cast<int>(i);
      if (info.name.empty()) e.fail("a scene needs a name");
      if (!SafeContentName(info.file)) e.fail("a scene file is a path inside content/");
      if (!seen.insert(info.name).second) e.fail("scene '" + info.name + "' is listed twice");
      scenes.push_back(std::move(info));
    }
    buildList() = std::move(scenes);
    return true;
  } catch (const ContentError& e) {
    error = e.what();
    return false;
  }
}

void SceneManager::SetBuildList(std::vector<SceneInfo> scenes) {
  // Overwrites the indices passed in: Find(int) uses the index as a position, so the two must
  // agree.
  for (std::size_t i = 0; i < scenes.size(); ++i) scenes[i].buildIndex = static_cast<int>(i);
  buildList() = std::move(scenes);
}

const std::vector<SceneInfo>& SceneManager::BuildList() { return buildList(); }

// The pointer leads into the shared list and is good only until that list is replaced.
const SceneInfo* SceneManager::Find(std::string_view name) {
  for (auto& s : buildList())
    if (s.name == name) return &s;
  return nullptr;
}

const SceneInfo* SceneManager::Find(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList().size())) return nullptr;
  return &buildList()[static_cast<std::size_t>(buildIndex)];
}

// Checks the name at once but loads later, when the engine runs the pending load. Failures there
// go to the failure handler, as the caller has long returned.
void SceneManager::LoadScene(std::string_view name) {
  if (!Find(name)) {
    Debug::LogError("no scene named '" + std::string(name) + "' in the build list");
    return;
  }
  // The view may be gone when the load runs, so the closure owns a copy and looks the scene up
  // afresh.
  std::string n(name);
  Engine::current().setPendingSceneLoad([n] {
    std::string err;
    if (!LoadSceneNow(n, err)) failureHandler()(err);
  });
}

void SceneManager::LoadScene(int buildIndex) {
  const SceneInfo* info = Find(buildIndex);
  if (!info) {
    Debug::LogError("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(info->name);
}

bool SceneManager::LoadSceneNow(std::string_view name, std::string& error) {
  const SceneInfo* info = Find(name);
  if (!info) {
    error = "no scene named '" + std::string(name) + "' in the build list";
    return false;
  }
  std::string path = ContentPath(info->file);
  // Checked ahead of parsing to give a listed scene without a file its own message.
  if (!fs::exists(path)) {
    error = "content/" + info->file + ":0: scene '" + info->name + "' has no content yet";
    return false;
  }
  return LoadSceneFileNow(path, error, info->buildIndex, info->name);
}

bool SceneManager::LoadSceneFileNow(const std::string& path, std::string& error, int buildIndex, std::string sceneName) {
  auto label = std::make_shared<const std::string>(path);
  std::shared_ptr<YAML::Node> doc;
  try {
    doc = ParseFile(path, label);
  } catch (const ContentError& e) {
    error = e.what();
    return false;
  }
  // Without a name from the caller, the file's 'name' applies, then the file name:
  // "maps/Hall.yaml" gives "Hall". An index passed in is kept; only a negative one is looked up.
  if (sceneName.empty()) {
    // A file outside the build list takes its index from the list when its name is there.
    if (doc->IsMap() && (*doc)["name"] && (*doc)["name"].IsScalar()) sceneName = (*doc)["name"].Scalar();
    if (sceneName.empty()) sceneName = fs::path(path).stem().string();
    if (const SceneInfo* info = Find(sceneName); info && buildIndex < 0) buildIndex = info->buildIndex;
  }
  return CommitScene(doc, label, buildIndex, sceneName, error);
}

bool SceneManager::LoadSceneTextNow(const std::string& text, std::string& error, const std::string& name) {
  auto label = std::make_shared<const std::string>(name + ".yaml");
  std::shared_ptr<YAML::Node> doc;
  try {
    doc = ParseText(text, label);
  } catch (const ContentError& e) {
    error = e.what();
    return false;
  }
  // Text whose name is not in the build list loads with index -1.
  int idx = -1;
  if (const SceneInfo* info = Find(name)) idx = info->buildIndex;
  return CommitScene(doc, label, idx, name, error);
}

const std::string& SceneManager::ActiveSceneName() { return sceneState().activeName; }
int SceneManager::ActiveSceneIndex() { return sceneState().activeIndex; }

// Serves only loads queued by LoadScene; the immediate ones return their error to the caller. The
// handler must be callable, since an empty std::function throws when invoked.
void SceneManager::SetLoadFailureHandler(std::function<void(const std::string& error)> handler) {
  failureHandler() = std::move(handler);
}

}  // namespace hh
