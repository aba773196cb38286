// Scenes: the build list (names and build indexes), loading by name or index at the end of the
// frame, and the staging loader that reads scene and prefab files (format: docs/scene-format.md).
//
// A load reads and checks the whole file first, building the new objects off-stage; only when
// everything is valid does the old scene go (objects kept across loads stay) and the new one come
// to life. A broken file leaves the running scene as it was and reports "file:line: what is wrong".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace YAML {
class Node;
}

namespace hh {

class SceneStage;

// A scene fragment that can be placed many times: one root object with its children.
class Prefab {
 public:
  Prefab(std::string name, std::shared_ptr<const std::string> file, std::shared_ptr<YAML::Node> root);
  const std::string& name() const { return name_; }
  const FieldNode& root() const { return root_; }

  // Creates a live copy at a world placement, under `parent` when given.
  GameObject* instantiate(const Vec3& position, const Quat& rotation, Transform* parent = nullptr) const;
  GameObject* instantiate(Transform* parent = nullptr) const;

  // Loads content/<name>.yaml (".yaml" optional), cached for the process. Throws ContentError.
  static std::shared_ptr<const Prefab> Load(const std::string& name);

 private:
  std::string name_;
  std::shared_ptr<YAML::Node> keep_;
  FieldNode root_;
};

template <>
struct FieldTraits<std::shared_ptr<const Prefab>> {
  static void read(const FieldNode& n, std::shared_ptr<const Prefab>& v, LoadContext& ctx);
  static void write(FieldWriter& w, const std::shared_ptr<const Prefab>& v);
};

// Top-level sections of a scene file other than `objects` (a house plan, say) are handed to the
// handler registered for their key, which adds objects to the stage.
using SceneSectionHandler = std::function<void(const FieldNode& section, SceneStage& stage)>;
bool RegisterSceneSection(std::string key, SceneSectionHandler handler);

// Builds objects off-stage and resolves references between them. Content errors throw
// ContentError with file:line.
class SceneStage : public LoadContext {
 public:
  SceneStage();
  ~SceneStage() override;

  // A new staged object (root when parent is null).
  GameObject* create(std::string name, GameObject* parent = nullptr);
  // Reads one object entry (a map with name, transform, components, children, or a prefab
  // instance) under `parent`.
  GameObject* readObject(const FieldNode& entry, GameObject* parent);
  // Places a prefab under `parent` with the entry's overrides (`set:`), if any.
  GameObject* instancePrefab(const Prefab& prefab, GameObject* parent, const FieldNode* entry);
  // Adds a registered component by class name and sets fields from a map node.
  Component* addComponent(GameObject* go, const FieldNode& desc);
  Component* addComponent(GameObject* go, std::string_view typeName);
  void setField(Component* c, std::string_view field, const FieldNode& value);

  void deferReference(const FieldNode& where, std::string path, std::function<void(GameObject*)> assign) override;
  std::shared_ptr<const Prefab> prefab(const FieldNode& where, const std::string& name) override;

  // Resolves every deferred reference (throws on a missing path) and hands the objects over.
  std::vector<std::unique_ptr<GameObject>> finish();

  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  struct Scope;
  GameObject* find(const Scope& scope, std::string_view path) const;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  struct Deferred {
    FieldNode where;
    std::string path;
    std::shared_ptr<Scope> scope;
    std::function<void(GameObject*)> assign;
  };
  std::vector<Deferred> deferred_;
  std::shared_ptr<Scope> scope_;  // where references read now resolve
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  std::string file;  // path relative to content/
};

class SceneManager {
 public:
  // The build list. Index = position in content/scenes.yaml.
  static bool LoadBuildList(const std::string& path, std::string& error);
  static void SetBuildList(std::vector<SceneInfo> scenes);
  static const std::vector<SceneInfo>& BuildList();
  static const SceneInfo* Find(std::string_view name);
  static const SceneInfo* Find(int buildIndex);

  // Takes effect at the end of this frame. An unknown name is logged and ignored.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);

  // Loads at once (program start, tests). False with "file:line: ..." in `error` on a broken file;
  // the running scene is untouched then.
  static bool LoadSceneNow(std::string_view name, std::string& error);
  static bool LoadSceneFileNow(const std::string& path, std::string& error, int buildIndex = -1,
                               std::string sceneName = {});
  // Reads a scene from YAML text (tests).
  static bool LoadSceneTextNow(const std::string& text, std::string& error, const std::string& name = "Test");

  static const std::string& ActiveSceneName();
  static int ActiveSceneIndex();

  // What happens when a load requested during play fails (broken content): by default the error
  // is logged and the program quits with a non-zero exit code.
  static void SetLoadFailureHandler(std::function<void(const std::string& error)> handler);
};

// content/ folder (HH_CONTENT_DIR, or HUSHHOUSE_CONTENT from the environment).
std::string ContentDir();
std::string ContentPath(const std::string& relative);

}  // namespace hh
