// The shipped levels as the neighbor needs them: his parts and patrol points on the mesh, the floor
// volumes of every flight, breakable windows, and a patrol that really walks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "flow/minimap_camera_script.h"
#include "house/break_glass_logic.h"
#include "house/currrent_floor.h"
#include "house/door_contr_script.h"
#include "tests/game/level_nav.h"
#include "neighbor/neighbor_control.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/scene.h"
#include "tests/game/game_scene.h"

using namespace hh;

namespace {

// Runs the same checks on each level named in the instantiation, using real scene content and a
// real navigation mesh. SetUp resets the static floor number and chooses the mesh geometry before
// it loads the level, then keeps the neighbor's control script in brain. Two tests inspect the
// level as it stands after two frames; the third lets the game run and watches him patrol.
// LevelTwo stands apart and creates its own engine.
class ShippedLevel : public hh::gametest::GameScene, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    GameScene::SetUp();
    MinimapCameraScript::playerFloor = 1;  // as at program start; it outlives scenes
    hh::test::UseLevelNavGeometry();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadBuildList(ContentPath("scenes.yaml"), error)) << error;
    ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam(), error)) << error;
    frames(2);
    GameObject* go = GameObject::find("Neighbor");
    ASSERT_NE(go, nullptr);
    brain = go->getComponent<NeighborControl>();
    ASSERT_NE(brain, nullptr);
  }
  template <class T>
  std::vector<T*> inHouse() const {
    GameObject* house = GameObject::find("House");
    // Without a house the result is empty, so the callers' checks on floors and windows fail
    // instead of crashing.
    return house ? house->getComponentsInChildren<T>(true) : std::vector<T*>{};
  }
  NeighborControl* brain = nullptr;
};

TEST_P(ShippedLevel, HisPatrolPointsStandOnTheMesh) {
  auto* nav = engine.module<NavMeshModule>();
  ASSERT_TRUE(nav->hasMesh());
  ASSERT_GE(brain->waypoints.size(), 2u);
  for (const auto& w : brain->waypoints) {
    ASSERT_TRUE(w);
    NavMeshHit hit;
    ASSERT_TRUE(nav->samplePosition(w->transform().position(), hit, 1.f, -1)) << w->name();
    // Close enough that arriving at the nearest mesh point counts as arriving (0.51).
    EXPECT_LT(glm::distance(hit.position, w->transform().position()), 0.3f) << w->name();
  }
  EXPECT_TRUE(brain->player);
  EXPECT_FALSE(brain->markerAbove->activeSelf());
  EXPECT_FALSE(brain->caughtObject->activeSelf());
}

TEST_P(ShippedLevel, EveryFlightMarksBothFloorsAndEveryWindowCanBreak) {
  std::set<int> floors;
  // Several flights may repeat a number, since the set merges them, but the result must be exactly
  // 1 and 2: a third floor number fails too.
  for (CurrrentFloor* f : inHouse<CurrrentFloor>()) floors.insert(f->floorNumber);
  EXPECT_EQ(floors, (std::set<int>{1, 2}));
  auto windows = inHouse<BreakGlassLogic>();
  ASSERT_FALSE(windows.empty());
  for (BreakGlassLogic* w : windows) {
    ASSERT_TRUE(w->intactGlass && w->brokenGlass);
    EXPECT_TRUE(w->intactGlass->activeSelf());
    EXPECT_FALSE(w->brokenGlass->activeSelf());
  }
}

TEST_P(ShippedLevel, HePatrolsFromPointToPoint) {
  // Within two minutes he waits at more than one of his points.
  std::set<int> visited;
  // 120 * 60 = 7200 frames, two minutes at 60 frames a second. The loop ends early once two
  // different points are recorded; waiting at one point for many frames adds its index only once.
  for (int i = 0; i < 120 * 60 && visited.size() < 2; ++i) {
    frames(1);
    if (brain->isWaiting) visited.insert(brain->waypointIndex);
  }
  EXPECT_GE(visited.size(), 2u);
  EXPECT_FALSE(brain->isChasing) << "the player stands where he cannot be seen";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Values("1", "2"));

TEST(LevelTwo, HasLockedAndOpenDoorsOnTwoStoreys) {
  hh::Engine engine;
  std::string error;
  ASSERT_TRUE(SceneManager::LoadBuildList(ContentPath("scenes.yaml"), error)) << error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("2", error)) << error;
  engine.step(1.0 / 60.0);
  int locked = 0, open = 0;
  // Both branches are int variables, so the conditional yields the variable itself and ++ raises
  // the chosen counter.
  for (DoorContrScript* d : GameObject::find("House")->getComponentsInChildren<DoorContrScript>(true))
    (d->isUnlocked ? open : locked)++;
  EXPECT_GE(locked, 1);
  EXPECT_GE(open, 2);
  EXPECT_NE(GameObject::find("Loot"), nullptr);
  EXPECT_NE(GameObject::find("Home"), nullptr);
}

}  // namespace
