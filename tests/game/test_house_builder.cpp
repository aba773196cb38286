// The `house:` section: plans turned into a house the player can walk, with its doors, locks,
// stairs, windows, beds, items and the neighbor's markers where the plan puts them.
#include "house/door_contr_script.h"
#include "house/hiding_cam.h"
#include "house/lock_control.h"
#include "platform/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_module.h"
#include "tests/game/game_scene.h"

using namespace hh;
using hh::gametest::GameScene;

namespace {

// 10 x 12 cells of 0.5 m; the flight climbs north in columns 2-3 from row 8 to row 2.
const char* kHouse = R"(objects:
  - prefab: prefabs/player
    position: [1.5, 0.95, 0.75]   # mid-flight: the floor above overhangs its sides
  - prefab: prefabs/canvas
house:
  cell: 0.5
  storeyHeight: 3.0
  doorHeight: 2.3
  storeys:
    - plan: |
        ##########
        #.....#..#
        #.^^..D..#
        #.^^..D.1#
        #.^^..#..#
        #.^^..L..#
        #.^^..L..#
        #.^^..#.B#
        #.^^..#..#
        #.....#.K#
        #.....#..#
        ##WW######
    - plan: |
        ##########
        #........#
        #.oo.....#
        #.oo.....#
        #.oo.....#
        #.oo.....#
        #.oo.....#
        #.oo.....#
        #.oo.....#
        #......2.#
        #........#
        ##########
)";

class HouseBuilder : public GameScene {
 protected:
  void build() {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneTextNow(kHouse, error, "5")) << error;
    player = GameObject::find("Player")->getComponent<FirstPersonController>();
    motor = player->getComponent<CharacterController>();
    hud = GameObject::find("Canvas")->getComponent<UIGameControl>();
    frames(2);
  }
  static DoorContrScript* doorNear(Vec3 p) {
    for (GameObject* g : GameObject::findGameObjectsWithTag("Door"))
      if (auto* d = g->getComponent<DoorContrScript>(); d && glm::distance(g->transform().position(), p) < 0.01f) return d;
    return nullptr;
  }
};

TEST_F(HouseBuilder, PlansBecomeWallsDoorsLocksAndMarkers) {
  build();
  // The wall between the two rooms blocks, in column 6 (x 3.0 .. 3.5).
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{Vec3(2.5f, 1.f, 3.75f), vec3::right}, 5.f, hit, LayerMask::all(), QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
  EXPECT_NEAR(hit.point.x, 3.f, 1e-3f);

  // Two letters of D: one door, centred in its 1 m gap, on the aim layer, unlocked.
  DoorContrScript* door = doorNear(Vec3(3.25f, 0.f, 4.5f));
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->isUnlocked);
  EXPECT_EQ(door->gameObject()->layer(), LayerMask::NameToLayer("DoorMainLayer"));
  // L: locked, with a padlock that knows its door.
  DoorContrScript* locked = doorNear(Vec3(3.25f, 0.f, 3.f));
  ASSERT_NE(locked, nullptr);
  EXPECT_FALSE(locked->isUnlocked);
  auto* lock = locked->getComponentInChildren<LockControl>();
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->door.get(), locked);
  EXPECT_TRUE(lock->compareTag("Lock"));
  EXPECT_EQ(lock->gameObject()->layer(), LayerMask::NameToLayer("LockLayer"));

  // Markers and items sit on their cells' centres, on their storey.
  GameObject* w1 = FindObjectByPath("House/Waypoints/Waypoint1");
  GameObject* w2 = FindObjectByPath("House/Waypoints/Waypoint2");
  ASSERT_NE(w1, nullptr);
  ASSERT_NE(w2, nullptr);
  EXPECT_TRUE(w1->compareTag("Waypoint"));
  EXPECT_NEAR(glm::distance(w1->transform().position(), Vec3(4.25f, 0.f, 4.25f)), 0.f, 1e-4f);
  EXPECT_NEAR(glm::distance(w2->transform().position(), Vec3(3.75f, 3.f, 1.25f)), 0.f, 1e-4f);
  GameObject* bed = GameObject::find("Bed");
  ASSERT_NE(bed, nullptr);
  EXPECT_NE(bed->getComponent<HidingCam>(), nullptr);
  EXPECT_NEAR(glm::distance(bed->transform().position(), Vec3(4.25f, 0.f, 2.25f)), 0.f, 1e-4f);
  EXPECT_NE(GameObject::find("Key"), nullptr);
  EXPECT_NE(FindObjectByPath("House/Storey1/Window"), nullptr);
  EXPECT_NE(FindObjectByPath("House/Storey1/RoomLight"), nullptr);
}

TEST_F(HouseBuilder, StairsCarryThePlayerToTheStoreyAbove) {
  build();
  CrossPlatformInput::SetAxis("Vertical", 1.f);
  seconds(3.f);
  CrossPlatformInput::SetAxis("Vertical", 0.f);
  frames(10);
  EXPECT_NEAR(position().y, 3.95f, 0.1f);  // standing on the upper floor
  EXPECT_GT(position().z, 4.9f);           // past the top of the flight (z 5)
  EXPECT_TRUE(motor->isGrounded());
}

TEST_F(HouseBuilder, BrokenPlansAreReportedWithTheirLine) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"house:\n  storeys:\n    - plan: |\n        ###\n        #Q#\n", "unknown plan character 'Q' in row 2"},
      {"house:\n  storeys:\n    - plan: |\n        ###\n        #^#\n", "stairs on the top storey lead nowhere"},
      {"house:\n  cell: 0\n  storeys: []\n", "cell size must be between"},
      {"house:\n  storeys: []\n", "a house needs 'storeys'"},
      {"house:\n  colour: red\n  storeys: []\n", "unknown house key 'colour'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(SceneManager::LoadSceneTextNow(c.text, error, "Broken"));
    EXPECT_NE(error.find("Broken.yaml:"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_EQ(GameObject::find("House"), nullptr);
  }
}

}  // namespace
