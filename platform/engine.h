// The engine: owns the scene's objects, runs the frame in its fixed order and hosts the modules
// (physics, navigation, animation, audio, UI, rendering) that plug into that order.
//
// One frame (step()):
//   1. modules' beginFrame: platform events, input state, UI pointer events
//   2. time: frame step = min(real step, 1/3 s) x time scale
//   3. Start of every component that has not started
//   4. fixed steps while the accumulator holds one: FixedUpdate, modules' fixedStep (physics and
//      trigger notices); none at time scale 0
//   5. Update
//   6. routines and delayed calls that are due; modules' afterUpdate (web results)
//   7. modules' animate (navigation agents, then animation and root motion)
//   8. LateUpdate
//   9. destroys that are due; a requested scene load
//  10. modules' render (scene, UI, immediate-mode pass); nothing when headless
//  11. modules' endFrame (the settings store flushes)
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "platform/time.h"

namespace hh {

class Engine;

struct EngineOptions {
  bool headless = true;
  bool gles = false;          // ask for an OpenGL ES 3.0 context
  int screenWidth = 1280;
  int screenHeight = 720;
  bool fullscreen = false;
  bool audio = true;
  std::uint64_t seed = 0;
  // Fixed real frame step; headless runs default to 1/60 s so a seed and a script replay exactly.
  std::optional<double> fixedRealDelta;
};

// A service that plugs into the frame. Higher `order()` runs later within a phase.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual int order() const { return 0; }
  virtual void beginFrame() {}
  virtual void fixedStep(float dt) {}
  virtual void afterUpdate() {}
  virtual void animate(float dt) {}
  virtual void render() {}
  virtual void endFrame() {}
  // A scene's objects were committed and woken (before any of them starts).
  virtual void sceneLoaded() {}
  // Every non-persistent object of the old scene is about to go.
  virtual void sceneUnloading() {}
};

// Modules register a factory once (static initialiser); every engine creates one of each.
using ModuleFactory = std::function<std::unique_ptr<EngineModule>(Engine&)>;
bool RegisterEngineModule(std::type_index type, ModuleFactory factory);
#define HH_ENGINE_MODULE(Type)                                                                  \
  static const bool hh_module_registered_##Type = ::hh::RegisterEngineModule(                 \
      typeid(Type), [](::hh::Engine& e) -> std::unique_ptr<::hh::EngineModule> { return std::make_unique<Type>(e); })

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();

  const EngineOptions& options() const { return options_; }
  bool headless() const { return options_.headless; }

  // Modules ----------------------------------------------------------------------------
  template <class T>
  T* module() const {
    auto it = moduleIndex_.find(typeid(T));
    return it == moduleIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // Adds a module that is not registered globally (tests, tools). The engine owns it.
  template <class T>
  T* addModule(std::unique_ptr<T> m) {
    T* raw = m.get();
    insertModule(typeid(T), std::move(m));
    return raw;
  }

  // Objects ------------------------------------------------------------------------------
  // A new live, active root object (its components wake as they are added).
  GameObject* createGameObject(std::string name = "GameObject");
  // Takes ownership of a staged (not yet live) object tree and brings it to life: all objects
  // first become live, then every active one wakes (Awake, OnEnable) in tree order.
  GameObject* adopt(std::unique_ptr<GameObject> root);
  std::vector<GameObject*> adoptAll(std::vector<std::unique_ptr<GameObject>> roots);
  // Destroy at the end of this frame (delay 0) or after `delay` seconds of game time.
  void destroy(Object* obj, float delay = 0.f);
  void destroyImmediate(Object* obj);
  void dontDestroyOnLoad(GameObject* go);
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Every live object, in creation order.
  std::vector<GameObject*> allObjects() const;
  void forEachLiveComponent(const std::function<void(Component*)>& fn) const;

  // Frame ----------------------------------------------------------------------------------
  // Runs one frame. `realDelta` is the real time since the previous frame (ignored when the
  // options fix it).
  void step(double realDelta);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }

  // Quitting: the main loop ends after the current frame.
  void requestQuit(int exitCode = 0);
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }

  // Scene changes are carried out in phase 9 by this callback (the scene manager sets it).
  void setPendingSceneLoad(std::function<void()> load) { pendingLoad_ = std::move(load); }
  // Destroys every non-persistent root (OnDisable, OnDestroy) at once.
  void unloadSceneObjects();

  // Component bookkeeping used by GameObject.
  void componentAttached(Component* c);
  void wakeComponent(Component* c);
  void enableComponent(Component* c);
  void disableComponent(Component* c);

  // Called inside each fixed step by the physics module's notices and by tests.
  template <class Fn>
  void forEachModule(Fn&& fn) {
    for (auto* m : modules_) fn(*m);
  }

 private:
  void insertModule(std::type_index type, std::unique_ptr<EngineModule> m);
  void makeLive(GameObject* go);
  void wakeTree(GameObject* go);
  void destroyNow(Object* obj);
  void destroyGameObjectNow(GameObject* go);
  void destroyComponentNow(Component* c);
  void runStarts();
  void processDestroys();
  void compactLists();
  void releaseGraveyard();

  EngineOptions options_;
  TimeState time_;
  RoutineScheduler routines_;

  std::vector<std::unique_ptr<EngineModule>> ownedModules_;
  std::vector<EngineModule*> modules_;
  std::unordered_map<std::type_index, EngineModule*> moduleIndex_;

  std::unordered_map<GameObject*, std::unique_ptr<GameObject>> owned_;  // live objects
  std::vector<GameObject*> order_;  // creation order; dead entries compacted at frame end
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;  // live components; nulls are compacted at frame end
  std::vector<Component*> pendingStart_;
  std::vector<Ref<Object>> destroyQueue_;
  struct TimedDestroy {
    Ref<Object> target;
    double at;
  };
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::function<void()> pendingLoad_;
  bool quitRequested_ = false;
  int exitCode_ = 0;
  Engine* previous_ = nullptr;
};

// Free functions in the engine's vocabulary.
inline void Destroy(Object* obj, float delay = 0.f) { Engine::current().destroy(obj, delay); }
inline void DestroyImmediate(Object* obj) { Engine::current().destroyImmediate(obj); }
inline void DontDestroyOnLoad(GameObject* go) { Engine::current().dontDestroyOnLoad(go); }

}  // namespace hh
