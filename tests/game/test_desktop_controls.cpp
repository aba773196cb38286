// Keyboard play: each key presses the HUD button a finger would, so it does nothing while that
// button is hidden.
#include "tests/game/game_scene.h"

using namespace hh;
using hh::gametest::GameScene;

namespace {

// Turns simulated key presses into the state changes a HUD tap would cause, and checks them on the
// player and the HUD. Each test loads a scene, calls key() and then reads flags on player and hud.
// key() runs one frame after the key goes down, so the press has been handled when it returns.
// What happens on release needs one more frame, which a test asks for itself.
class DesktopKeys : public GameScene {
 protected:
  void key(const char* name) {
    Input::SimulateKeyDown(name);
    frames(1);
  }
};

const char* kCrate =
    "  - name: Crate\n"
    "    tag: Pick\n"
    "    position: [0, 1.65, 1.2]\n"
    "    scale: [0.4, 0.4, 0.4]\n"
    "    components: [{type: BoxCollider}, {type: Rigidbody, useGravity: false}]\n";

TEST_F(DesktopKeys, EPicksUpThenThrows) {
  load(kCrate);
  key("e");
  EXPECT_TRUE(player->isCarrying);
  EXPECT_TRUE(shown(hud->throwButton.get()));
  key("e");  // down and, a frame later, up: a throw at the power of that frame
  frames(1);
  EXPECT_FALSE(player->isCarrying);
  EXPECT_FALSE(shown(hud->throwButton.get()));
  EXPECT_FALSE(player->throwCharging);
}

TEST_F(DesktopKeys, KeysDoNothingWhileTheirButtonIsHidden) {
  load();
  // The scene has no added objects, so nothing is there to pick up, eat, hide in or activate.
  for (const char* k : {"e", "q", "h", "f"}) key(k);
  EXPECT_FALSE(player->isCarrying);
  EXPECT_FALSE(player->isHidden);
  EXPECT_FALSE(player->objectActivated);
  EXPECT_FALSE(player->objectDeactivated);
}

TEST_F(DesktopKeys, QEatsHHidesAndGetsUpFActivates) {
  load(
      "  - {prefab: prefabs/food, position: [0, 0, 0]}\n"
      "  - {prefab: prefabs/bed, position: [0, 0, 4]}\n"
      "  - {prefab: prefabs/item_for_activate, position: [3, 0, 0]}\n"
      "  - {prefab: prefabs/activate_obj, position: [-3, 0, 0]}\n");
  // The food lies at the origin and is counted with no key pressed.
  frames(2);
  ASSERT_EQ(player->foodCount, 1);
  key("q");
  EXPECT_EQ(player->foodCount, 0);

  standAt(Vec3(0.95f, 0.f, 4.f));
  key("h");
  EXPECT_TRUE(player->isHidden);
  key("h");
  EXPECT_FALSE(player->isHidden);

  // The item is visited first, and f is pressed only at the second stop.
  standAt(Vec3(3.f, 0.f, 0.f));
  standAt(Vec3(-3.f, 0.f, 0.f));
  key("f");
  EXPECT_TRUE(player->objectActivated);
}

TEST_F(DesktopKeys, ShiftHoldsTheRunButtonAndEscapeFreesTheMouse) {
  load();
  EXPECT_TRUE(Input::CursorCaptured());
  key("left shift");
  EXPECT_TRUE(player->isRunning);
  frames(1);  // let go
  EXPECT_FALSE(player->isRunning);
  key("escape");
  EXPECT_FALSE(Input::CursorCaptured());
  key("escape");
  EXPECT_TRUE(Input::CursorCaptured());
}

}  // namespace
