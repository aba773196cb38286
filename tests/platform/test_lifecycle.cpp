/*
 * Checks the order in which the engine wakes, starts, disables and destroys objects, and what
 * survives a scene load. Probe components write "label.Callback" entries into the shared CallLog,
 * and the tests compare that log with the full expected sequence. Time moves only through
 * engine.step, so each test decides what happens before, during and after a frame. The teardown
 * test at the end uses its own Engine and checks module lookup while modules are being destroyed.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scene.h"
#include "tests/support/probe.h"

using namespace hh;
using hh::test::CallLog;
using hh::test::Probe;

namespace {
struct LifecycleTest : ::testing::Test {
  Engine engine;
  LifecycleTest() {
    // The log outlives a single test, so entries left by an earlier one would break the exact
    // comparisons.
    CallLog().clear();
    // ActiveSceneIndex is checked against these numbers: "A" gives 0 and "B" gives 1.
    SceneManager::SetBuildList({{"A", 0, "a.yaml"}, {"B", 1, "b.yaml"}});
  }
  bool load(const std::string& text, const std::string& name) {
    std::string err;
    bool ok = SceneManager::LoadSceneTextNow(text, err, name);
    EXPECT_TRUE(ok) << err;
    return ok;
  }
};
const char* kSceneA = R"(
objects:
  - name: First
    components: [{type: Probe, label: a1}]
  - name: Second
    components: [{type: Probe, label: a2}]
)";
const char* kSceneB = R"(
objects:
  - name: Only
    components: [{type: Probe, label: b1}]
)";
}  // namespace

TEST_F(LifecycleTest, SceneObjectsAllWakeBeforeAnyStarts) {
  load(kSceneA, "A");
  engine.step(1.0 / 60.0);
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "a1.Start", "a2.Start"}));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneAtTheEndOfTheFrameButKeepsPersistentObjects) {
  load(kSceneA, "A");
  GameObject* keeper = engine.createGameObject("Keeper");
  auto* kp = keeper->addComponent<Probe>();
  kp->label = "keep";
  DontDestroyOnLoad(keeper);
  engine.step(1.0 / 60.0);
  CallLog().clear();

  // A load requested during the frame happens after LateUpdate; the old scene goes first.
  std::string err;
  // The lambda runs inside the step below, while the captured `err` is still alive. An ASSERT in
  // it leaves only the lambda, not the test.
  engine.setPendingSceneLoad([&] { ASSERT_TRUE(SceneManager::LoadSceneTextNow(kSceneB, err, "B")) << err; });
  engine.step(1.0 / 60.0);
  // There is no "keep" entry, so the persistent object was neither disabled nor woken again.
  // b1.Start is missing because the scene arrived after this frame's starts.
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"a1.OnDisable", "a1.OnDestroy", "a2.OnDisable", "a2.OnDestroy",
                                                 "b1.Awake", "b1.OnEnable"}));
  EXPECT_TRUE(keeper->alive());
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
  Ref<GameObject> gone = GameObject::find("First");
  EXPECT_FALSE(gone);
}

TEST_F(LifecycleTest, DeactivationAndDestructionOrder) {
  GameObject* parent = engine.createGameObject("Parent");
  parent->addComponent<Probe>()->label = "p";
  GameObject* child = engine.createGameObject("Child");
  child->transform().setParent(&parent->transform());
  child->addComponent<Probe>()->label = "c";
  // Drops the Awake and OnEnable entries made while building the pair.
  CallLog().clear();

  parent->setActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  parent->setActive(true);
  // The Ref turns false once the object is destroyed, which the raw pointer could not show.
  Ref<GameObject> childRef = child;
  Destroy(parent);
  EXPECT_TRUE(childRef);  // destroys happen at the end of the frame
  engine.step(1.0 / 60.0);
  EXPECT_FALSE(childRef);
  // Both Starts appear although Destroy was called before the step: the objects live through that
  // frame and go at its end, parent before child in each phase.
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable", "p.Start",
                                                 "c.Start", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstSwitchedOnAndDelayedDestroyWaitsGameTime) {
  GameObject* go = engine.createGameObject("Sleeper");
  // Must come before addComponent, or the Probe would wake at once.
  go->setActive(false);
  go->addComponent<Probe>()->label = "s";
  EXPECT_TRUE(CallLog().empty());
  go->setActive(true);
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"s.Awake", "s.OnEnable"}));

  Ref<GameObject> ref = go;
  Destroy(go, 0.5f);
  // At 60 frames a second 0.5 s is 30 frames: after 29 steps about 0.483 s have passed and the
  // object lives, and the 30th step removes it.
  for (int i = 0; i < 29; ++i) engine.step(1.0 / 60.0);
  EXPECT_TRUE(ref);
  engine.step(1.0 / 60.0);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SetParentKeepsOrKeepsNotTheWorldPlacement) {
  GameObject* a = engine.createGameObject("A");
  GameObject* b = engine.createGameObject("B");
  a->transform().setPosition({1, 2, 3});
  a->transform().setRotation(Euler(0, 90, 0));
  b->transform().setPosition({5, 0, 0});
  b->transform().setParent(&a->transform(), true);
  EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(5, 0, 0)), 0.f, 1e-4f);
  b->transform().setParent(nullptr, true);
  // Detaching left b at world (5,0,0); passing false now reuses those numbers as its local
  // position. Turned, they become (0,0,-5), and adding a's (1,2,3) gives (1,2,-2).
  b->transform().setParent(&a->transform(), false);
  // Local (5,0,0) under a parent turned 90 degrees: world x becomes -z.
  EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(1, 2, -2)), 0.f, 1e-4f);
  // Only a is left as a root, since b is its child.
  EXPECT_EQ(engine.roots().size(), 1u);
}

namespace {
struct Late : EngineModule {};
// Created before Late, so destroyed after it: whatever it asks of Late while going must read as gone.
struct Early : EngineModule {
  explicit Early(bool* sawDangling) : saw(sawDangling) {}
  ~Early() override { *saw = Engine::current().module<Late>() != nullptr; }
  bool* saw;
};
}  // namespace

TEST(EngineTeardown, ModulesAlreadyDestroyedAreNoLongerFound) {
  // Starts as true, so the test also fails if ~Early never runs.
  bool sawDangling = true;
  {
    Engine e;
    e.addModule(std::make_unique<Early>(&sawDangling));
    e.addModule(std::make_unique<Late>());
  }
  EXPECT_FALSE(sawDangling);
}
