/*
 * Turns the engine's state into JSON text and can save it to a file. DumpState walks the live
 * objects and their components, then the class-level values and the stored settings. Registered
 * fields and statics write themselves through the FieldWriter interface, and JsonWriter rebuilds
 * their calls as a JSON tree that is moved into the dump.
 */
#include "platform/dump.h"

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace hh {

namespace {

// Builds a JSON value from FieldWriter calls.
class JsonWriter : public FieldWriter {
 public:
  nlohmann::json root;

  void null() override { put(nullptr); }
  void boolean(bool v) override { put(v); }
  void number(double v) override { put(v); }
  void integer(std::int64_t v) override { put(v); }
  void string(std::string_view v) override { put(std::string(v)); }
  void beginArray() override { open(nlohmann::json::array()); }
  void endArray() override { stack_.pop_back(); }
  void beginObject() override { open(nlohmann::json::object()); }
  void key(std::string_view k) override { key_ = std::string(k); }
  void endObject() override { stack_.pop_back(); }

 private:
  // Finds the slot for the next value: the root when nothing is open, a new element at the end of
  // an open array, or the entry under the last key of an open object. An object therefore needs
  // key() before each value.
  nlohmann::json* target() {
    if (stack_.empty()) return &root;
    nlohmann::json* top = stack_.back();
    if (top->is_array()) {
      top->push_back(nullptr);
      return &top->back();
    }
    return &(*top)[key_];
  }
  void put(nlohmann::json v) { *target() = std::move(v); }
  void open(nlohmann::json v) {
    nlohmann::json* t = target();
    *t = std::move(v);
    // For {"a":[1,2]} the stack holds the root, then the array under "a", and both numbers are
    // appended there. The pointers stay valid because a container gains no new entries while one
    // inside it is open.
    stack_.push_back(t);
  }
  std::vector<nlohmann::json*> stack_;
  std::string key_;
};

nlohmann::json JsonVec(const Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

std::string DumpState(const Engine& engine) {
  nlohmann::json d;
  d["scene"] = {{"name", SceneManager::ActiveSceneName()}, {"buildIndex", SceneManager::ActiveSceneIndex()}};
  const TimeState& t = engine.time();
  d["time"] = {{"frame", t.frameCount}, {"time", t.time}, {"unscaledTime", t.unscaledTime}, {"timeScale", t.timeScale}};

  nlohmann::json objects = nlohmann::json::array();
  for (GameObject* go : engine.allObjects()) {
    nlohmann::json o;
    o["path"] = go->path();
    o["name"] = go->name();
    o["tag"] = go->tag();
    o["layer"] = go->layer();
    o["active"] = go->activeSelf();
    o["activeInHierarchy"] = go->activeInHierarchy();
    o["position"] = JsonVec(go->transform().position());
    Quat q = go->transform().rotation();
    o["rotation"] = nlohmann::json::array({q.x, q.y, q.z, q.w});
    o["eulerAngles"] = JsonVec(go->transform().eulerAngles());
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : go->components()) {
      if (!c->alive()) continue;
      nlohmann::json cj;
      cj["type"] = std::string(c->typeName());
      cj["enabled"] = c->enabled();
      // Looked up by the component's dynamic type. An unregistered type still appears with its
      // type and enabled state, but has no "fields" entry.
      if (const ComponentType* type = ComponentRegistry::findByType(typeid(*c))) {
        nlohmann::json fields = nlohmann::json::object();
        for (const FieldInfo& f : type->fields) {
          // A fresh writer for each field, so its root holds that field's value and nothing else.
          JsonWriter w;
          f.write(c.get(), w);
          fields[f.name] = std::move(w.root);
        }
        cj["fields"] = std::move(fields);
      }
      comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    objects.push_back(std::move(o));
  }
  d["objects"] = std::move(objects);

  nlohmann::json statics = nlohmann::json::object();
  for (const auto& s : ComponentRegistry::statics()) {
    JsonWriter w;
    s.write(w);
    statics[s.name] = std::move(w.root);
  }
  d["statics"] = std::move(statics);

  nlohmann::json settings = nlohmann::json::object();
  PlayerPrefs::ForEach([&](const std::string& key, PlayerPrefs::Type type, double value) {
    // ForEach hands every value over as a double. Integers are converted back so that 3 is printed
    // as 3 and not as 3.0.
    if (type == PlayerPrefs::Type::Int) {
      settings[key] = static_cast<std::int64_t>(value);
    } else {
      settings[key] = value;
    }
  });
  d["settings"] = std::move(settings);
  return d.dump(2);
}

bool WriteDump(const Engine& engine, const std::string& path) {
  // Binary mode keeps line ends as a single '\n' on every platform, and an existing file is
  // emptied first.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Debug::LogError("cannot write the dump to '" + path + "'");
    return false;
  }
  out << DumpState(engine) << '\n';
  return static_cast<bool>(out);
}

}  // namespace hh
