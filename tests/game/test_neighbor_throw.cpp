// The whole stun: the real player picks up a can behind the neighbor's back and throws it at him.
#include <gtest/gtest.h>

#include "flow/minimap_camera_script.h"
#include "tests/game/level_nav.h"
#include "neighbor/neighbor_control.h"
#include "platform/nav/nav_mesh_module.h"
#include "tests/game/game_scene.h"

using namespace hh;

namespace {

class NeighborThrow : public hh::gametest::GameScene {};

TEST_F(NeighborThrow, ACanThrownAtHisBackStunsHimAndACarriedOneDoesNot) {
  MinimapCameraScript::playerFloor = 1;
  hh::test::UseLevelNavGeometry();
  // He stands with his back to the player, 4 m ahead; the can lies between them.
  load("  - prefab: prefabs/neighbor\n"
       "    name: Neighbor\n"
       "  - prefab: prefabs/throwable\n"
       "    name: Can\n"
       "    position: [0, 0.1, -3]\n",
       "2", {0.f, 0.95f, -4.f});
  auto* brain = GameObject::find("Neighbor")->getComponent<NeighborControl>();
  ASSERT_NE(brain, nullptr);
  GameObject* can = GameObject::find("Can");
  aimAt(can);
  ASSERT_TRUE(shown(hud->pickButton.get()));
  ASSERT_TRUE(press(hud->pickButton.get()));
  frames(30);
  ASSERT_TRUE(player->isCarrying);

  // Carried up against him, it does nothing.
  face(0.f, 0.f);
  player->transform().setPosition(Vec3(0.f, 0.95f, -1.3f));
  frames(30);
  EXPECT_FALSE(brain->isDizzy);
  player->transform().setPosition(Vec3(0.f, 0.95f, -4.f));
  frames(10);
  ASSERT_FALSE(player->isChased) << "he never saw the player behind him";

  // A short swing of the throw button: a low, fast lob at his back.
  ASSERT_TRUE(press(hud->throwButton.get(), PointerAction::Down));
  frames(7);
  ASSERT_TRUE(press(hud->throwButton.get(), PointerAction::Up));
  ASSERT_FALSE(player->isCarrying);
  int frames_ = 0;
  while (!brain->isDizzy && frames_ < 90) frames(1), ++frames_;
  EXPECT_TRUE(brain->isDizzy);
  EXPECT_TRUE(brain->animController->GetBool("Dizzy"));
  EXPECT_FLOAT_EQ(brain->navAgent->speed, 0.f);
}

}  // namespace
