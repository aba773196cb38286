// Component registry with field reflection. Scene files create components by class name and set
// their fields by field name through it; the state dump reads the same fields back.
//
//   HH_COMPONENT(DoorContrScript) {
//     r.field("isOpen", &DoorContrScript::isOpen);
//     r.field("isUnlocked", &DoorContrScript::isUnlocked);
//   }
//   HH_STRUCT(MouseLook) { r.field("XSensitivity", &MouseLook::XSensitivity); ... }
//   HH_STATIC("GeneralMenu.selectedLevel", GeneralMenu::selectedLevel);
//
// A field's type needs a FieldTraits specialisation: the built-in ones cover bool, int, float,
// double, strings, vectors, quaternions (Euler degrees in files), Ref<GameObject>, Ref<T> of a
// component, std::vector of any of these and registered structs. Modules add their own (clips,
// layer masks, prefabs) next to the type.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace YAML {
class Node;
}

namespace hh {

// Content errors: "file:line: what is wrong". Thrown only inside loaders, caught at their top.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Read-only view of one node of a content file (a YAML node that keeps its file and line).
class FieldNode {
 public:
  FieldNode();
  FieldNode(const YAML::Node& node, std::shared_ptr<const std::string> file);
  ~FieldNode();
  FieldNode(const FieldNode&);
  FieldNode& operator=(const FieldNode&);

  bool valid() const;  // false for a missing map key
  bool isNull() const;
  bool isScalar() const;
  bool isSequence() const;
  bool isMap() const;
  std::size_t size() const;
  FieldNode operator[](std::size_t i) const;
  // Map lookup; an absent key gives an invalid node.
  FieldNode get(std::string_view key) const;
  bool has(std::string_view key) const { return get(key).valid(); }
  std::vector<std::string> keys() const;

  const std::string& scalar() const;
  int line() const;  // 1-based
  const std::string& file() const;
  std::string where() const;  // "file:line"

  // Typed reads that throw ContentError naming the file, the line and what was expected.
  bool asBool() const;
  int asInt() const;
  float asFloat() const;
  double asDouble() const;
  std::string asString() const;
  Vec2 asVec2() const;
  Vec3 asVec3() const;
  Vec4 asVec4() const;
  [[noreturn]] void fail(std::string_view what) const;

  const YAML::Node& yaml() const;

 private:
  std::unique_ptr<YAML::Node> node_;
  std::shared_ptr<const std::string> file_;
};

// Writes values into the state dump (JSON).
class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  virtual void null() = 0;
  virtual void boolean(bool v) = 0;
  virtual void number(double v) = 0;
  virtual void integer(std::int64_t v) = 0;
  virtual void string(std::string_view v) = 0;
  virtual void beginArray() = 0;
  virtual void endArray() = 0;
  virtual void beginObject() = 0;
  virtual void key(std::string_view k) = 0;
  virtual void endObject() = 0;
};

class GameObject;
class Prefab;

// What a field reader can ask of the loader.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Resolves an object path once every object of the scene (or prefab instance) exists; the
  // callback receives the object (never null: an unresolved path is an error at `where`).
  virtual void deferReference(const FieldNode& where, std::string path, std::function<void(GameObject*)> assign) = 0;
  // Prefab by content name ("prefabs/door"), loaded once and cached.
  virtual std::shared_ptr<const Prefab> prefab(const FieldNode& where, const std::string& name) = 0;
};

// Field traits ------------------------------------------------------------------------

template <class T, class Enable = void>
struct FieldTraits;  // unsupported type: add a specialisation next to the type

#define HH_SIMPLE_TRAIT(T)                                            \
  template <>                                                         \
  struct FieldTraits<T> {                                             \
    static void read(const FieldNode& n, T& v, LoadContext& ctx);     \
    static void write(FieldWriter& w, const T& v);                    \
  };
HH_SIMPLE_TRAIT(bool)
HH_SIMPLE_TRAIT(int)
HH_SIMPLE_TRAIT(float)
HH_SIMPLE_TRAIT(double)
HH_SIMPLE_TRAIT(std::string)
HH_SIMPLE_TRAIT(Vec2)
HH_SIMPLE_TRAIT(Vec3)
HH_SIMPLE_TRAIT(Vec4)
HH_SIMPLE_TRAIT(Quat)
HH_SIMPLE_TRAIT(Ref<GameObject>)
#undef HH_SIMPLE_TRAIT

// Writes a reference as the path of the object it points to, or null.
void WriteObjectPath(FieldWriter& w, const GameObject* go);
// Reads an object path ("Canvas/Panel"), or null/~ for no object.
void ReadObjectReference(const FieldNode& n, LoadContext& ctx, std::function<void(GameObject*)> assign);

// Ref<T> of a component: the file names the object, the component is the first T on it.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(const FieldNode& n, Ref<T>& v, LoadContext& ctx) {
    FieldNode where = n;
    ReadObjectReference(n, ctx, [&v, where](GameObject* go) {
      T* c = go->getComponent<T>();
      if (!c) where.fail("object '" + go->path() + "' has no component of the referenced type");
      v = c;
    });
  }
  static void write(FieldWriter& w, const Ref<T>& v) { WriteObjectPath(w, v ? v->gameObject() : nullptr); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void read(const FieldNode& n, std::vector<T>& v, LoadContext& ctx) {
    if (n.isNull()) {
      v.clear();
      return;
    }
    if (!n.isSequence()) n.fail("expected a list");
    v.clear();
    v.resize(n.size());
    for (std::size_t i = 0; i < n.size(); ++i) FieldTraits<T>::read(n[i], v[i], ctx);
  }
  static void write(FieldWriter& w, const std::vector<T>& v) {
    w.beginArray();
    for (const auto& e : v) FieldTraits<T>::write(w, e);
    w.endArray();
  }
};

// Registry ------------------------------------------------------------------------------

struct FieldInfo {
  std::string name;
  std::function<void(void* obj, const FieldNode&, LoadContext&)> read;
  std::function<void(const void* obj, FieldWriter&)> write;
};

struct StructType {
  std::string name;
  std::vector<FieldInfo> fields;
  const FieldInfo* field(std::string_view n) const;
};

struct ComponentType : StructType {
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(StructType& t) : t_(t) {}
  template <class F>
  TypeBuilder& field(std::string name, F C::*member) {
    FieldInfo fi;
    fi.name = std::move(name);
    fi.read = [member](void* obj, const FieldNode& n, LoadContext& ctx) {
      FieldTraits<F>::read(n, static_cast<C*>(obj)->*member, ctx);
    };
    fi.write = [member](const void* obj, FieldWriter& w) { FieldTraits<F>::write(w, static_cast<const C*>(obj)->*member); };
    t_.fields.push_back(std::move(fi));
    return *this;
  }

 private:
  StructType& t_;
};

class ComponentRegistry {
 public:
  static bool add(ComponentType t);
  static const ComponentType* find(std::string_view name);
  static const ComponentType* findByType(std::type_index type);
  static std::vector<const ComponentType*> all();

  static bool addStruct(std::type_index type, StructType t);
  static const StructType* findStruct(std::type_index type);

  // Class-level values shown in the dump ("GeneralMenu.selectedLevel").
  struct StaticValue {
    std::string name;
    std::function<void(FieldWriter&)> write;
  };
  static bool addStatic(StaticValue v);
  static const std::vector<StaticValue>& statics();
};

template <class C>
bool RegisterComponentType(const char* name, void (*describe)(TypeBuilder<C>&)) {
  ComponentType t;
  t.name = name;
  t.type = typeid(C);
  t.create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
  TypeBuilder<C> b(t);
  describe(b);
  return ComponentRegistry::add(std::move(t));
}

template <class S>
bool RegisterStructType(const char* name, void (*describe)(TypeBuilder<S>&)) {
  StructType t;
  t.name = name;
  TypeBuilder<S> b(t);
  describe(b);
  return ComponentRegistry::addStruct(typeid(S), std::move(t));
}

// Registered plain structs read and write as maps of their fields.
void ReadStruct(const StructType& t, void* obj, const FieldNode& n, LoadContext& ctx);
void WriteStruct(const StructType& t, const void* obj, FieldWriter& w);
template <class S>
struct FieldTraits<S, std::enable_if_t<std::is_class_v<S> && !std::is_base_of_v<Component, S> &&
                                       std::is_same_v<typename S::hh_reflected_struct, S>>> {
  static void read(const FieldNode& n, S& v, LoadContext& ctx) {
    ReadStruct(*ComponentRegistry::findStruct(typeid(S)), &v, n, ctx);
  }
  static void write(FieldWriter& w, const S& v) { WriteStruct(*ComponentRegistry::findStruct(typeid(S)), &v, w); }
};

template <class T>
bool RegisterStatic(const char* name, const T* value) {
  return ComponentRegistry::addStatic({name, [value](FieldWriter& w) { FieldTraits<T>::write(w, *value); }});
}

}  // namespace hh

#define HH_COMPONENT(Type)                                                                     \
  static void hh_describe_##Type(::hh::TypeBuilder<Type>& r);                                  \
  [[maybe_unused]] static const bool hh_registered_##Type =                                    \
      ::hh::RegisterComponentType<Type>(#Type, &hh_describe_##Type);                           \
  static void hh_describe_##Type([[maybe_unused]] ::hh::TypeBuilder<Type>& r)

// Put `using hh_reflected_struct = Type;` in the struct so fields of its type read as maps.
#define HH_STRUCT(Type)                                                                        \
  static void hh_describe_struct_##Type(::hh::TypeBuilder<Type>& r);                           \
  [[maybe_unused]] static const bool hh_registered_struct_##Type =                             \
      ::hh::RegisterStructType<Type>(#Type, &hh_describe_struct_##Type);                       \
  static void hh_describe_struct_##Type([[maybe_unused]] ::hh::TypeBuilder<Type>& r)

#define HH_STATIC_CAT2(a, b) a##b
#define HH_STATIC_CAT(a, b) HH_STATIC_CAT2(a, b)
#define HH_STATIC(Name, Value) \
  [[maybe_unused]] static const bool HH_STATIC_CAT(hh_static_, __LINE__) = ::hh::RegisterStatic(Name, &(Value))
