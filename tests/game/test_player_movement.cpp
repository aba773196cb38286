// Walking, running on stamina, jumping, falling, footsteps and looking around, on the real
// player prefab in a small scene.
#include <set>
#include <vector>

#include "tests/game/game_scene.h"

using namespace hh;
using hh::gametest::GameScene;

namespace {

class PlayerMovement : public GameScene {};

TEST_F(PlayerMovement, WalksAndRunsAtTheirSpeedsDiagonalsIncluded) {
  struct Case {
    const char* what;
    float horizontal, vertical;
    bool runButton;
    float speed;
  } cases[] = {
      {"walking ahead", 0.f, 1.f, false, 4.2f},
      {"walking diagonally", 1.f, 1.f, false, 4.2f},
      {"half a stick: the direction is normalised", 0.f, 0.5f, false, 4.2f},
      {"run button, stick released", 0.f, 0.f, true, 7.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load();
    CrossPlatformInput::SetAxis("Horizontal", c.horizontal);
    CrossPlatformInput::SetAxis("Vertical", c.vertical);
    if (c.runButton) {
      // The run button moves the player without the stick, so this case leaves both axes at 0 and
      // still expects 7 m/s ahead.
      ASSERT_TRUE(press(hud->playControl4.get(), PointerAction::Down));
    }
    // Half a second lets the movement settle before the measurement starts.
    seconds(0.5f);
    Vec3 from = position();
    seconds(1.f);
    // The distance covered in one second equals the speed in numbers, so the position confirms
    // what the motor reports. On the diagonal, x and z each take about 2.97 m, which together make
    // 4.2 and not 5.9.
    Vec3 moved = position() - from;
    EXPECT_NEAR(horizontalSpeed(), c.speed, 0.01f);
    EXPECT_NEAR(std::sqrt(moved.x * moved.x + moved.z * moved.z), c.speed, 0.2f);
    if (c.horizontal == 0.f) {
      EXPECT_GT(moved.z, 0.f);  // the run button walks straight ahead
    }
  }
}

TEST_F(PlayerMovement, StaminaRunsOutThenRefillsWithTheBarShownMeanwhile) {
  load();
  Slider* bar = hud->staminaSlider.get();
  EXPECT_FALSE(shown(hud->staminaBar.get()));
  ASSERT_TRUE(press(hud->playControl4.get(), PointerAction::Down));

  frames(1);
  ASSERT_FLOAT_EQ(player->currentSpeed, 7.f);
  int frame = 1;
  // The threshold of 5 lies between walking at 4.2 and running at 7, so it marks the change
  // without an exact comparison. The limit of 20 s ends the loop if stamina never runs out.
  while (player->currentSpeed > 5.f && frame < 20 * 60) {
    frames(1);
    ++frame;
    if (frame == 30) {
      EXPECT_TRUE(shown(hud->staminaBar.get()));
      EXPECT_LT(bar->value(), 1.f);
    }
  }
  // A full 100 lasts 6.25 s, which is 16 stamina per second.
  EXPECT_NEAR(frame / 60.f, 6.25f, 0.1f);
  // Still held: the player keeps going forward at walking speed.
  seconds(1.f);
  EXPECT_NEAR(horizontalSpeed(), 4.2f, 0.01f);

  ASSERT_TRUE(press(hud->playControl4.get(), PointerAction::Up));
  frame = 0;
  while (shown(hud->staminaBar.get()) && frame < 20 * 60) {
    frames(1);
    ++frame;
  }
  // Filling up from 0 at 9 per second takes 100 / 9, about 11.1 s, counted from the release of the
  // button.
  EXPECT_NEAR(frame / 60.f, 100.f / 9.f, 0.15f);
  EXPECT_FLOAT_EQ(player->stamina, 100.f);
  frames(1);
  EXPECT_FLOAT_EQ(bar->value(), 1.f);
}

TEST_F(PlayerMovement, JumpPressedInTheAirIsTakenAtTheFirstGroundedStep) {
  // Standing height is 0.95, so the player starts about 1.55 m above the floor and the press comes
  // well before he lands.
  load("", "5", {0.f, 2.5f, 0.f});
  CrossPlatformInput::PressButton("Jump");
  frames(1);
  EXPECT_TRUE(player->m_JumpRequested);
  EXPECT_FALSE(motor->isGrounded());
  float lowest = position().y;
  bool landed = false;
  for (int i = 0; i < 120 && !landed; ++i) {
    frames(1);
    // The lowest point is tracked up to the jump, to prove that the stored press waited for the
    // floor and was not used in the air.
    lowest = std::min(lowest, position().y);
    landed = player->m_InJump;
  }
  ASSERT_TRUE(landed) << "the stored press never became a jump";
  EXPECT_FALSE(player->m_JumpRequested);
  EXPECT_LT(lowest, 1.0f);  // it came down to the floor first
  float highest = position().y;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    highest = std::max(highest, position().y);
  }
  // Standing gives 0.95, so passing 1.3 means a real rise and not just the flag being set.
  EXPECT_GT(highest, 1.3f);
}

TEST_F(PlayerMovement, WalkingOffALedgeStartsTheFallFromRest) {
  // The ledge's top is at y = 2 and its edge at z = 2. The player stands on it at 2.95, one metre
  // from the edge.
  load(
      "  - name: Ledge\n"
      "    position: [0, 1, 0]\n"
      "    scale: [4, 2, 4]\n"
      "    components: [{type: BoxCollider}]\n",
      "5", {0.f, 2.95f, 1.f});
  CrossPlatformInput::SetAxis("Vertical", 1.f);
  int guard = 0;
  while (motor->isGrounded() && guard++ < 120) frames(1);
  ASSERT_FALSE(motor->isGrounded());
  CrossPlatformInput::SetAxis("Vertical", 0.f);
  // The frame that sees the ground gone drops the motor's downward push.
  EXPECT_FLOAT_EQ(player->m_MoveVelocity.y, 0.f);
  // The time is read from the clock and not taken from the frame count, as the expected speed
  // depends on it: 15 frames are 0.25 s, which gives about -4.9 m/s with a tolerance of 0.41.
  double start = Time::timeAsDouble();
  frames(15);
  float fallen = static_cast<float>(Time::timeAsDouble() - start);
  // Gravity x 2 from rest, give or take the physics step that the frames straddle.
  EXPECT_NEAR(player->m_MoveVelocity.y, -9.81f * 2.f * fallen, 9.81f * 2.f * 0.021f);
  EXPECT_FALSE(player->m_InJump);
}

TEST_F(PlayerMovement, FootstepsNeverRepeatAClip) {
  for (int clips : {2, 4}) {
    SCOPED_TRACE(clips);
    load();
    player->m_FootstepSounds.resize(static_cast<std::size_t>(clips));
    std::set<const AudioClip*> all;
    for (auto& c : player->m_FootstepSounds) all.insert(c.get());
    // The clips have to differ from each other, or the same clip in two slots would look like a
    // repeat.
    ASSERT_EQ(all.size(), static_cast<std::size_t>(clips));

    CrossPlatformInput::SetAxis("Vertical", 1.f);
    std::vector<const AudioClip*> played;
    float next = player->m_NextFootstepAt;
    for (int i = 0; i < 4 * 60; ++i) {  // 17 m: the floor reaches 20 m
      frames(1);
      // The time set for the next step changes when a footstep plays, so a change marks one step.
      // Slot 0 must be read in that same frame, before the next step puts another clip there.
      if (player->m_NextFootstepAt != next) {
        next = player->m_NextFootstepAt;
        played.push_back(player->m_FootstepSounds[0].get());  // the clip just played sits in slot 0
      }
    }
    ASSERT_GE(played.size(), 8u);
    for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "step " << i;
    // With two clips, never repeating means strict alternation, so each clip must equal the one
    // two steps earlier.
    if (clips == 2) {
      for (std::size_t i = 2; i < played.size(); ++i) EXPECT_EQ(played[i], played[i - 2]);
    }
  }
}

TEST_F(PlayerMovement, SwipeTurnsTwentyTimesLessThanTheJoystickForTheSameAxisValue) {
  load();
  float swipeYaw, stickYaw;
  {
    ControlTypeScript::activeContrType = 0;
    float before = player->transform().eulerAngles().y;
    // A swipe is a delta for this one frame, while the joystick axis below keeps its value until
    // it is set back to 0.
    OnScreenInput::AddAxisDelta("Horizontal1", 0.5f);
    frames(1);
    swipeYaw = DeltaAngle(before, player->transform().eulerAngles().y);
  }
  {
    ControlTypeScript::activeContrType = 1;
    float before = player->transform().eulerAngles().y;
    CrossPlatformInput::SetAxis("Horizontal1", 0.5f);
    frames(1);
    CrossPlatformInput::SetAxis("Horizontal1", 0.f);
    stickYaw = DeltaAngle(before, player->transform().eulerAngles().y);
  }
  EXPECT_NEAR(stickYaw, 0.5f * 5.f, 1e-3f);  // axis x sensitivity, degrees per frame
  // The joystick turns 0.5 x 5 = 2.5 degrees in the frame, the swipe a twentieth of that, 0.125.
  EXPECT_NEAR(stickYaw / swipeYaw, 20.f, 1e-2f);
}

TEST_F(PlayerMovement, PitchStopsAtItsLimits) {
  struct Case {
    float minimum, maximum, axis;
  } cases[] = {{-90.f, 90.f, 1.f}, {-90.f, 90.f, -1.f}, {-30.f, 45.f, 1.f}, {-30.f, 45.f, -1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " axis " << c.axis);
    load();
    ControlTypeScript::activeContrType = 1;
    // The limits are set after the load, on the new player, and before the first frame with the
    // stick pushed.
    player->m_MouseLook.MinimumX = c.minimum;
    player->m_MouseLook.MaximumX = c.maximum;
    CrossPlatformInput::SetAxis("Vertical1", c.axis);
    Transform& camera = player->m_PlayerCamera->transform();
    // At the stored vertical sensitivity of 3 degrees a frame, 90 degrees take 30 frames. The
    // remaining frames push against the limit, and each one is checked.
    for (int i = 0; i < 120; ++i) {
      frames(1);
      // Euler angles may come back as 330 for a pitch of -30; DeltaAngle makes them signed so that
      // they can be compared with the limits.
      float pitch = DeltaAngle(0.f, EulerAngles(camera.localRotation()).x);
      ASSERT_GE(pitch, c.minimum - 0.01f);
      ASSERT_LE(pitch, c.maximum + 0.01f);
    }
    // Stick up looks up (the camera's forward rises) and ends at the limit.
    float pitch = DeltaAngle(0.f, EulerAngles(camera.localRotation()).x);
    // Looking up is a negative pitch, so a positive axis ends at the minimum.
    EXPECT_NEAR(pitch, c.axis > 0 ? c.minimum : c.maximum, 0.01f);
    EXPECT_EQ(camera.forward().y > 0.f, c.axis > 0);
    CrossPlatformInput::SetAxis("Vertical1", 0.f);
  }
}

TEST_F(PlayerMovement, SensitivitySliderSetsBothLookFactorsAndIsStored) {
  load();
  EXPECT_FLOAT_EQ(player->m_MouseLook.XSensitivity, 5.f);  // the stored value, read at start
  EXPECT_FLOAT_EQ(player->m_MouseLook.YSensitivity, 3.f);
  hud->sensitivitySlider->setValue(40.f);
  // Called by hand after moving the slider. The vertical factor is 0.6 of the horizontal one: 5
  // gives 3, and 40 gives 24.
  player->UpdateSensitOptions();
  EXPECT_FLOAT_EQ(player->m_MouseLook.XSensitivity, 40.f);
  EXPECT_FLOAT_EQ(player->m_MouseLook.YSensitivity, 24.f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 40.f);
  EXPECT_FLOAT_EQ(hud->sensitivitySlider->maxValue(), 40.f);
}

TEST_F(PlayerMovement, CaughtPlayerNoLongerWalksButStillFalls) {
  load("", "5", {0.f, 3.f, 0.f});
  // He is caught in mid-air, about 2 m above standing height. The stick is then pushed fully
  // ahead, so x and z staying put shows that input is ignored while gravity still acts.
  player->GameOver();
  CrossPlatformInput::SetAxis("Vertical", 1.f);
  Vec3 from = position();
  seconds(1.f);
  EXPECT_NEAR(position().x, from.x, 1e-3f);
  EXPECT_NEAR(position().z, from.z, 1e-3f);
  EXPECT_NEAR(position().y, 0.95f, 0.1f);  // down on the floor
  EXPECT_FLOAT_EQ(player->currentSpeed, 0.f);
}

}  // namespace
