// The neighbor prefab in scenes read by the real loader: his build, a locked door on his way, and
// the catch presentation with the real player.
#include <gtest/gtest.h>

#include <string>

#include "flow/minimap_camera_script.h"
#include "house/door_contr_script.h"
#include "tests/game/level_nav.h"
#include "neighbor/neighbor_control.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "player/first_person_controller.h"

using namespace hh;

namespace {

// Loads small text scenes through the scene manager and steps them at 60 frames a second to check
// the neighbor prefab together with doors and the player. Each test appends its own objects to the
// shared floor text and hands the result to load(), which also runs the first frame and fills the
// neighbor and brain pointers. The tests therefore call load() before anything else, and then read
// state straight from the live components.
constexpr double kFrame = 1.0 / 60.0;

class NeighborPrefab : public ::testing::Test {
 protected:
  // Takes only the list items, since the "objects:" key is put in front here. A test may call it
  // again, as the door test does for each case; neighbor and brain are then looked up afresh in
  // the new scene.
  void load(const std::string& objects) {
    // Both on the first floor, as at program start (the value outlives scenes).
    MinimapCameraScript::playerFloor = 1;
    hh::test::UseLevelNavGeometry();
    std::string err;
    ASSERT_TRUE(SceneManager::LoadSceneTextNow("objects:\n" + objects, err, "NeighborScene")) << err;
    // This first frame is part of the setup the tests rely on: the catch test expects the game to
    // be over as soon as load() returns.
    step();
    neighbor = GameObject::find("Neighbor");
    ASSERT_NE(neighbor, nullptr);
    brain = neighbor->getComponent<NeighborControl>();
    ASSERT_NE(brain, nullptr);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(kFrame);
  }

  Engine engine;
  GameObject* neighbor = nullptr;
  NeighborControl* brain = nullptr;
};

// The box is 0.2 m thick and centred at y = -0.1, so its top lies at y = 0 and scene heights count
// from there. It reaches 15 m from the origin along x and z.
const char* kFloor = R"(
  - name: Floor
    position: [0, -0.1, 0]
    components:
      - {type: BoxCollider, size: [30, 0.2, 30]}
)";

TEST_F(NeighborPrefab, IsATallHumanoidWithHisPartsFoundAndHisExtrasPutAway) {
  load(std::string(kFloor) + R"(
  - prefab: prefabs/player
    position: [0, 0.95, -10]
  - prefab: prefabs/neighbor
    name: Neighbor
)");
  EXPECT_TRUE(brain->navAgent);
  EXPECT_TRUE(brain->animController);
  EXPECT_TRUE(brain->stepAudio);
  ASSERT_TRUE(brain->player);
  EXPECT_EQ(brain->playerPlacement.get(), GameObject::find("Player"));
  EXPECT_FLOAT_EQ(brain->catchDistance, 3.05f);
  // Each part has to exist and be switched off; a missing one stops the test before its object is
  // used.
  for (const char* off : {"MarkerAbove", "MarkerBelow", "Caught"}) {
    Transform* t = neighbor->transform().find(off);
    ASSERT_NE(t, nullptr) << off;
    EXPECT_FALSE(t->gameObject()->activeSelf()) << off;
  }
  EXPECT_EQ(neighbor->transform().find("MarkerAbove")->gameObject()->layer(), layers::Minimap);
  Transform* body = neighbor->transform().find("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->gameObject()->compareTag("Enemy"));
  Transform* head = brain->animController->GetBoneTransform(HumanBodyBones::Head);
  ASSERT_NE(head, nullptr);
  EXPECT_GT(head->position().y, 1.7f) << "taller than the player";
}

TEST_F(NeighborPrefab, ADoorOpensForHimAndClosesBehindHimLockedOrNot) {
  struct Case {
    const char* what;
    const char* prefab;
    bool openedByPlayer;  // the player left it open before he came
  } cases[] = {{"locked door", "prefabs/locked_door", false}, {"door the player left open", "prefabs/door", true}};
  // The walls cover x from -10.5 to -0.5 and from 0.5 to 10.5, leaving a 1 m gap for the door. The
  // player stands about 13.9 m from the neighbor's start, far beyond the sight distance of 4, so
  // the patrol is not broken by a chase.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A wall across the room with the door in it; his patrol point is on the far side.
    load(std::string(kFloor) + R"(
  - prefab: prefabs/player
    position: [12, 0.95, -12]
  - name: WallLeft
    position: [-5.5, 1.5, 0]
    components: [{type: BoxCollider, size: [10, 3, 0.2]}]
  - name: WallRight
    position: [5.5, 1.5, 0]
    components: [{type: BoxCollider, size: [10, 3, 0.2]}]
  - prefab: )" + c.prefab + R"(
    name: DoorWay
  - name: FarSide
    position: [0, 0, 5]
  - prefab: prefabs/neighbor
    name: Neighbor
    position: [0, 0, -5]
    set:
      "NeighborControl.waypoints": [FarSide]
      "NeighborControl.sightDistance": 4
)");
    auto* door = GameObject::find("DoorWay")->getComponentInChildren<DoorContrScript>();
    ASSERT_NE(door, nullptr);
    // Remembered before he walks, so that the last check can tell whether his passage changed the
    // lock.
    const bool locked = !door->isUnlocked;
    EXPECT_EQ(locked, !c.openedByPlayer);
    if (c.openedByPlayer) door->OpenDoor();
    bool openedOnTheWay = false;
    // Waiting is the sign that he has arrived; the limit is 720 frames, 12 s for a walk of 10 m.
    for (int i = 0; i < 12 * 60 && !brain->isWaiting; ++i) {
      step();
      const float z = neighbor->transform().position().z;
      // The wall stands at z = 0, so the door is sampled only while he is within 0.2 m of it. One
      // open frame there is enough, and later frames cannot undo it.
      if (std::abs(z) < 0.2f) openedOnTheWay = openedOnTheWay || door->isOpen;
    }
    ASSERT_TRUE(brain->isWaiting) << "he reached the far side at " << neighbor->transform().position().z;
    EXPECT_TRUE(openedOnTheWay);
    EXPECT_FALSE(door->isOpen) << "closed behind him";
    EXPECT_EQ(!door->isUnlocked, locked) << "a locked door stays locked for the player";
  }
}

TEST_F(NeighborPrefab, TheCatchReachesOutAndTurnsThePlayersViewToHim) {
  // The player looks away from him along +X, two metres in front of him.
  load(std::string(kFloor) + R"(
  - prefab: prefabs/player
    position: [0, 0.95, 2]
    rotation: [0, 90, 0]
  - prefab: prefabs/neighbor
    name: Neighbor
)");
  FirstPersonController* player = GameObject::find("Player")->getComponent<FirstPersonController>();
  // Two metres is inside the catch distance of 3.05, so the frame run by load() has already caught
  // him.
  ASSERT_TRUE(player->isGameOver);
  EXPECT_TRUE(neighbor->transform().find("Caught")->gameObject()->activeSelf());
  EXPECT_TRUE(brain->animController->GetBool("Catch"));
  // The view starts a quarter turn away from the neighbor, who is towards -Z; 40 frames, two
  // thirds of a second, are allowed for it to swing round to within 2 degrees of his head.
  step(40);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  const Vec3 head = neighbor->transform().position() + Vec3(0.f, 1.85f, 0.f);
  EXPECT_LT(Angle(cam->transform().forward(), head - cam->transform().position()), 2.f);
}

}  // namespace
