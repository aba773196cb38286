/*
 * Sets one field of a live component from YAML text, using the same registered readers as scene
 * loading. SetFieldFromYaml looks up the type and field, parses the text and runs the reader with
 * a context that resolves object paths immediately.
 */
#include "platform/reflect_util.h"

#include <yaml-cpp/yaml.h>

#include <string>

#include "platform/gameobject.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace hh {

namespace {

// Without a scene being loaded there is nothing to defer to: references resolve at once against
// the live objects, and prefabs are not available.
class ImmediateLoadContext : public LoadContext {
 public:
  void deferReference(const FieldNode& where, std::string path, std::function<void(GameObject*)> assign) override {
    std::string_view p = path;
    // For "Root/Child" the slash is at 4, giving "Root" here and "Child" from index 5 below.
    // Without a slash, the whole path is the root name.
    std::string_view rootName = p.substr(0, p.find('/'));
    GameObject* go = GameObject::find(rootName);
    if (go && rootName.size() < p.size()) {
      Transform* t = go->transform().find(p.substr(rootName.size() + 1));
      go = t ? t->gameObject() : nullptr;
    }
    if (!go) where.fail("no live object at '" + path + "'");
    assign(go);
  }
  std::shared_ptr<const Prefab> prefab(const FieldNode& where, const std::string& name) override {
    where.fail("prefab '" + name + "' cannot be read outside a scene load");
  }
};

}  // namespace

bool SetFieldFromYaml(Component* c, std::string_view field, std::string_view yamlText) {
  if (!c) return false;
  const ComponentType* type = ComponentRegistry::findByType(typeid(*c));
  if (!type) return false;
  const FieldInfo* fi = type->field(field);
  // An unknown type or field returns false silently; only parse and read failures log a warning.
  if (!fi) return false;
  try {
    YAML::Node node = YAML::Load(std::string(yamlText));
    FieldNode fn(node, std::make_shared<const std::string>("<code>"));
    // A local context suffices because references are assigned before read returns.
    ImmediateLoadContext ctx;
    fi->read(c, fn, ctx);
    return true;
  } catch (const ContentError& e) {
    Debug::LogWarning(e.what());
  } catch (const YAML::Exception& e) {
    Debug::LogWarning(std::string("bad YAML for field '") + std::string(field) + "': " + e.what());
  }
  return false;
}

}  // namespace hh
