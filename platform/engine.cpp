/*
 * Owns the game objects and modules and runs the frame that drives them. New objects are taken
 * over, made live and then woken; enabling a component queues its Start, which the next pass of
 * starts runs. Destruction ends callbacks and routines at once but parks the memory until the end
 * of the frame, because loops and callers may still hold raw pointers. For the same reason, lists
 * that can grow during callbacks are walked by index. Constructing an engine makes it current and
 * its destructor brings back the previous one.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <unordered_set>

#include "platform/log.h"
#include "platform/random.h"

namespace hh {

namespace {
Engine* g_current = nullptr;

struct ModuleEntry {
  std::type_index type;
  ModuleFactory factory;
};
// A static inside a function is built on first use, so modules can register from static
// initialisers in other source files, whose order is not defined.
std::vector<ModuleEntry>& moduleRegistry() {
  static std::vector<ModuleEntry> r;
  return r;
}
}  // namespace

bool RegisterEngineModule(std::type_index type, ModuleFactory factory) {
  moduleRegistry().push_back({type, std::move(factory)});
  return true;
}

Engine& Engine::current() {
  assert(g_current && "no engine is running");
  return *g_current;
}
Engine* Engine::currentOrNull() { return g_current; }

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  previous_ = g_current;
  // Made current before the modules are created, so a factory can already use Engine::current().
  g_current = this;
  // Without a given delta, a headless run advances by 1/60 s per step, however long the step
  // really took.
  if (options_.headless && !options_.fixedRealDelta) options_.fixedRealDelta = 1.0 / 60.0;
  Random::InitState(options_.seed);
  for (auto& entry : moduleRegistry()) insertModule(entry.type, entry.factory(*this));
}

Engine::~Engine() {
  // Everything goes, persistent objects included, with the usual callbacks so modules can let go.
  std::vector<GameObject*> rs = roots_;
  // Walks a copy, since destroying a root erases it from roots_.
  for (GameObject* r : rs) destroyGameObjectNow(r);
  compactLists();
  releaseGraveyard();
  // Modules go in reverse order of creation. Each leaves the index before it is destroyed, so a
  // module that still calls out while going finds the ones already gone missing, not dangling.
  while (!ownedModules_.empty()) {
    EngineModule* m = ownedModules_.back().get();
    modules_.erase(std::remove(modules_.begin(), modules_.end(), m), modules_.end());
    for (auto it = moduleIndex_.begin(); it != moduleIndex_.end(); ++it) {
      if (it->second == m) {
        moduleIndex_.erase(it);
        break;
      }
    }
    ownedModules_.pop_back();
  }
  g_current = previous_;
}

void Engine::insertModule(std::type_index type, std::unique_ptr<EngineModule> m) {
  // A factory may return null to leave its module out.
  if (!m) return;
  EngineModule* raw = m.get();
  ownedModules_.push_back(std::move(m));
  moduleIndex_[type] = raw;
  modules_.push_back(raw);
  // The sort is stable, so modules with equal order() keep the order in which they were
  // registered.
  std::stable_sort(modules_.begin(), modules_.end(),
                   [](EngineModule* a, EngineModule* b) { return a->order() < b->order(); });
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject* Engine::createGameObject(std::string name) {
  auto go = std::make_unique<GameObject>(std::move(name));
  return adopt(std::move(go));
}

GameObject* Engine::adopt(std::unique_ptr<GameObject> root) {
  std::vector<std::unique_ptr<GameObject>> v;
  v.push_back(std::move(root));
  return adoptAll(std::move(v)).front();
}

std::vector<GameObject*> Engine::adoptAll(std::vector<std::unique_ptr<GameObject>> objects) {
  // `objects` holds whole trees, flat: every staged object exactly once.
  std::vector<GameObject*> raw;
  raw.reserve(objects.size());
  for (auto& o : objects) {
    GameObject* go = o.get();
    raw.push_back(go);
    owned_.emplace(go, std::move(o));
    order_.push_back(go);
  }
  std::vector<GameObject*> newRoots;
  for (GameObject* go : raw) {
    // Only roots are handled below; makeLive and wakeTree reach the children themselves.
    if (!go->transform().parent()) newRoots.push_back(go);
  }
  for (GameObject* r : newRoots) {
    roots_.push_back(r);
    r->refreshActiveInHierarchy(true);
    makeLive(r);
  }
  // A separate pass after all trees are live, so an Awake in the first tree can already find
  // objects of the last one.
  for (GameObject* r : newRoots) wakeTree(r);
  return raw;
}

void Engine::makeLive(GameObject* go) {
  go->live_ = true;
  for (auto& c : go->components_) components_.push_back(c.get());
  for (Transform* ch : go->transform().children()) makeLive(ch->gameObject());
}

void Engine::wakeTree(GameObject* go) {
  if (!go->alive() || !go->activeInHierarchy()) return;
  // Index loops: a component's Awake may add components or children.
  for (std::size_t i = 0; i < go->components_.size(); ++i) wakeComponent(go->components_[i].get());
  // A copy, because an Awake below may add, move or remove children while the loop runs.
  auto children = go->transform().children();
  for (Transform* ch : children) wakeTree(ch->gameObject());
}

void Engine::componentAttached(Component* c) {
  components_.push_back(c);
  if (c->gameObject()->activeInHierarchy()) wakeComponent(c);
}

// Awake runs once, even for a component that is switched off; OnEnable and Start wait until it is
// on. The flag is set before the call so that waking it again from inside Awake does not repeat
// it, and Awake may destroy the component.
void Engine::wakeComponent(Component* c) {
  if (!c->alive()) return;
  if (!c->awake_) {
    c->awake_ = true;
    c->Awake();
    if (!c->alive()) return;
  }
  enableComponent(c);
}

void Engine::enableComponent(Component* c) {
  // enabledCalled_ pairs the callbacks: no second OnEnable without an OnDisable between. It is set
  // before the call, so setEnabled(true) inside OnEnable does nothing.
  if (!c->alive() || !c->awake_ || !c->enabled_ || c->enabledCalled_) return;
  if (!c->gameObject()->activeInHierarchy()) return;
  c->enabledCalled_ = true;
  c->OnEnable();
  // Switching off and on again before the first Start queues the component twice. runStarts skips
  // the second entry because started_ is set by then.
  if (!c->started_) pendingStart_.push_back(c);
}

void Engine::disableComponent(Component* c) {
  // A component that never got OnEnable gets no OnDisable either.
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->OnDisable();
}

void Engine::dontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // The mark goes on the root, as unloadSceneObjects looks only at roots. Keeping a child thus
  // keeps its whole tree.
  Transform* r = go->transform().root();
  r->gameObject()->persistent_ = true;
}

std::vector<GameObject*> Engine::allObjects() const {
  std::vector<GameObject*> out;
  out.reserve(order_.size());
  for (GameObject* go : order_)
    if (go->alive()) out.push_back(go);
  return out;
}

void Engine::forEachLiveComponent(const std::function<void(Component*)>& fn) const {
  // The size is read again on each turn, so components that `fn` adds are visited too.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->alive()) fn(c);
  }
}

// Only queues the object, which stays alive until the destroy phase of the frame. A delay runs on
// the scaled clock, so it stands still while timeScale is 0.
void Engine::destroy(Object* obj, float delay) {
  if (!obj || !obj->alive()) return;
  if (delay <= 0.f) {
    destroyQueue_.push_back(Ref<Object>(obj));
  } else {
    timedDestroys_.push_back({Ref<Object>(obj), time_.time + delay});
  }
}

void Engine::destroyImmediate(Object* obj) { destroyNow(obj); }

void Engine::destroyNow(Object* obj) {
  if (!obj || !obj->alive()) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    destroyGameObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    destroyComponentNow(c);
  }
}

namespace {
// Lists a parent before its children, which is also the order of the OnDisable and OnDestroy
// calls.
void collectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* ch : go->transform().children()) collectSubtree(ch->gameObject(), out);
}
}  // namespace

void Engine::destroyGameObjectNow(GameObject* go) {
  if (!go->alive() || go->destroying_) return;
  std::vector<GameObject*> tree;
  collectSubtree(go, tree);
  // Marks the whole tree before any callback runs. An OnDisable or OnDestroy that destroys an
  // object of this tree then returns at once instead of starting over.
  for (GameObject* o : tree) o->destroying_ = true;
  // Everything in the tree is switched off first, then destroyed, as a scene unload would.
  for (GameObject* o : tree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) disableComponent(o->components_[i].get());
  for (GameObject* o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->alive()) continue;
      // OnDestroy is kept for components that had their Awake. Routines and delayed calls are
      // stopped after it, so those it starts itself end too.
      if (c->awake_) c->OnDestroy();
      routines_.stopAllOwnedBy(c);
      routines_.cancelInvoke(c, {});
      c->expire();
    }
  }
  // Only the top of the tree is unlinked from what remains; links inside the tree go with it.
  if (Transform* p = go->transform().parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &go->transform()), sib.end());
    go->transform().parent_ = nullptr;
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
  }
  for (GameObject* o : tree) {
    o->expire();
    o->live_ = false;
    auto it = owned_.find(o);
    if (it != owned_.end()) {
      // Ownership moves to the graveyard instead of being freed, as components_ and order_ still
      // point here until compactLists runs.
      graveyard_.push_back(std::move(it->second));
      owned_.erase(it);
    }
  }
}

void Engine::destroyComponentNow(Component* c) {
  if (!c->alive()) return;
  disableComponent(c);
  if (c->awake_) c->OnDestroy();
  routines_.stopAllOwnedBy(c);
  routines_.cancelInvoke(c, {});
  c->expire();
  GameObject* go = c->gameObject();
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      // The component may be destroying itself from one of its own methods, so its memory must
      // outlast this call.
      componentGraveyard_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
}

void Engine::unloadSceneObjects() {
  for (auto* m : modules_) m->sceneUnloading();
  std::vector<GameObject*> rs = roots_;
  for (GameObject* r : rs)
    if (r->alive() && !r->persistent_) destroyGameObjectNow(r);
  // Entries left here would point to freed memory at the next runStarts, since the graveyard is
  // emptied at the end of the frame.
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return !c->alive(); }),
                      pendingStart_.end());
}

void Engine::requestQuit(int exitCode) {
  // A failure code is not overwritten by a later 0: 3 then 0 stays 3, while 0 then 3 becomes 3.
  if (!quitRequested_ || exitCode != 0) exitCode_ = exitCode;
  quitRequested_ = true;
}

// ---------------------------------------------------------------------------------------
// Frame

void Engine::runStarts() {
  // Index loop: a Start may create objects whose components start in this same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // A component switched off since it was queued is dropped without its Start. started_ stays
    // false, so enableComponent queues it again.
    if (!c->alive() || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void Engine::processDestroys() {
  for (auto& td : timedDestroys_) {
    if (Object* o = td.target.get(); o && time_.time >= td.at) {
      destroyQueue_.push_back(Ref<Object>(o));
      td.target = nullptr;
    }
  }
  // Removes the entries just moved to the queue and those whose target was destroyed some other
  // way.
  timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                      [](const TimedDestroy& t) { return !t.target; }),
                       timedDestroys_.end());
  // OnDestroy may queue more; index loop drains them in this same phase. An entry whose target
  // went with its parent earlier in the loop reads as null.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    if (Object* o = destroyQueue_[i].get()) destroyNow(o);
  }
  destroyQueue_.clear();
}

// Must run before releaseGraveyard, because alive() is called through pointers whose memory that
// function frees.
void Engine::compactLists() {
  components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return !c->alive(); }),
                    components_.end());
  order_.erase(std::remove_if(order_.begin(), order_.end(), [this](GameObject* g) { return !owned_.count(g); }),
               order_.end());
}

void Engine::releaseGraveyard() {
  componentGraveyard_.clear();
  graveyard_.clear();
}

void Engine::step(double realDelta) {
  // 1. Events and input.
  ++time_.frameCount;
  for (auto* m : modules_) m->beginFrame();

  // 2. Time.
  double real = options_.fixedRealDelta ? *options_.fixedRealDelta : realDelta;
  // A long stall counts as at most a third of a second. After a two-second hang at normal speed,
  // about 16 fixed steps of 0.02 s run instead of 100.
  float unscaled = static_cast<float>(std::clamp(real, 0.0, 1.0 / 3.0));
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.unscaledTime += unscaled;
  time_.time += time_.deltaTime;
  routines_.setClock(time_.time, time_.unscaledTime, time_.frameCount);

  // 3. Starts.
  runStarts();

  // 4. Fixed steps: as many as fit into the game time that has passed.
  const float fdt = time_.fixedDeltaTime;
  // The small tolerance keeps rounding from pushing a step that just fits into the next frame.
  // With both clocks at zero and 60 frames a second, the first frame runs no step (0.0167 is short
  // of 0.02) and the second runs one.
  while (time_.fixedTime + fdt <= time_.time + 1e-7) {
    time_.fixedTime += fdt;
    time_.inFixedStep = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i];
      if (c->alive() && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    for (auto* m : modules_) m->fixedStep(fdt);
    time_.inFixedStep = false;
  }

  // 5. Update.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // A component created after this frame's starts has started_ false, so its first Update comes
    // in the next frame.
    Component* c = components_[i];
    if (c->alive() && c->started_ && c->isActiveAndEnabled()) c->Update();
  }

  // 6. Routines, delayed calls, web results.
  routines_.resumeDue(time_.time, time_.unscaledTime, time_.frameCount);
  routines_.runDueInvokes(time_.time);
  for (auto* m : modules_) m->afterUpdate();

  // 7. Navigation and animation.
  for (auto* m : modules_) m->animate(time_.deltaTime);

  // 8. LateUpdate.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->alive() && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }

  // 9. Destroys and scene loads.
  processDestroys();
  if (pendingLoad_) {
    // Taken out and cleared before the call, so a load requested while this one runs is kept for
    // the next frame.
    auto load = std::move(pendingLoad_);
    pendingLoad_ = nullptr;
    load();
  }

  // 10. Rendering.
  for (auto* m : modules_) m->render();

  // 11. End of frame: stores flush.
  for (auto* m : modules_) m->endFrame();

  compactLists();
  releaseGraveyard();
}

// ---------------------------------------------------------------------------------------
// Time facade

float Time::deltaTime() {
  auto& t = Engine::current().time();
  // Inside a fixed step this is the fixed delta, so code shared by Update and FixedUpdate can use
  // the same call. time() switches clocks in the same way, but timeAsDouble() does not.
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::current().time().fixedDeltaTime; }
float Time::time() {
  auto& t = Engine::current().time();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
double Time::timeAsDouble() { return Engine::current().time().time; }
float Time::unscaledTime() { return static_cast<float>(Engine::current().time().unscaledTime); }
std::uint64_t Time::frameCount() { return Engine::current().time().frameCount; }
float Time::timeScale() { return Engine::current().time().timeScale; }
// Negative values become 0, so the scaled clock can stop but not run backwards.
void Time::setTimeScale(float s) { Engine::current().time().timeScale = std::max(0.f, s); }

}  // namespace hh
