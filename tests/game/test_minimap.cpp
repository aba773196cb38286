// The minimap camera above the player and the frame-rate label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "flow/fps_display.h"
#include "flow/minimap_camera_script.h"
#include "game_scene.h"

namespace hh::gametest {
namespace {

// Checks the minimap camera inside a loaded game scene and the frame-rate label without one. The
// camera test compares offset and rotation after each stepped frame, through a fall and then a
// jump in position. The label tests ask for the layout directly, then step an engine to feed the
// smoothed frame time behind the text.
class Minimap : public GameScene {};

TEST_F(Minimap, CameraStaysAtItsHeightAboveAPlayerWhoFallsAndClimbs) {
  // A ledge 1.5 m high to the north, and the player dropped from above the ground.
  load("  - {name: Ledge, position: [0, 0.75, 6], scale: [4, 1.5, 4], components: [{type: BoxCollider}]}\n", "5",
       {0.f, 6.f, 0.f});
  GameObject* cam = FindObjectByPath("Canvas/MinimapCamera");
  ASSERT_NE(cam, nullptr);
  const Quat turn = cam->transform().rotation();
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const Vec3 d = cam->transform().position() - position();
    EXPECT_NEAR(d.x, 0.f, 1e-3f);
    EXPECT_NEAR(d.y, 110.f, 1e-3f);
    EXPECT_NEAR(d.z, 0.f, 1e-3f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(cam->transform().rotation(), turn)), 1.f, 1e-5f);
  };
  float lowest = position().y;
  for (int i = 0; i < 90; ++i) {
    frames(1);
    check("falling");
    lowest = std::min(lowest, position().y);
  }
  EXPECT_LT(lowest, 1.2f);  // landed on the ground
  // The ledge's top is at 0.75 + 1.5 / 2 = 1.5 m, so he starts 0.95 m above it; still being over 2
  // m at the end shows that it carries him.
  player->transform().setPosition(Vec3(0.f, 2.45f, 6.f));  // up on the ledge
  for (int i = 0; i < 30; ++i) {
    frames(1);
    check("on the ledge");
  }
  EXPECT_GT(position().y, 2.f);
}

TEST(FrameRateDisplay, LabelIsTwoHundredthsOfTheScreenHigh) {
  // The pixel size is cut off, not rounded: 2% of 1080 is 21.6 and gives 21, 2% of 480 is 9.6 and
  // gives 9.
  struct Case {
    int w, h, px;
  } cases[] = {{1920, 1080, 21}, {1280, 720, 14}, {800, 480, 9}};
  FPSDisplay fps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    const Rect r = fps.labelRect(c.w, c.h);
    EXPECT_EQ(r.x, 0.f);
    EXPECT_EQ(r.y, 0.f);
    EXPECT_EQ(r.width, static_cast<float>(c.w));
    EXPECT_EQ(r.height, static_cast<float>(c.px));
    const GUIStyle s = fps.labelStyle(c.h);
    EXPECT_EQ(s.fontSize, c.px);
    EXPECT_EQ(s.alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(s.color, Vec4(1.f, 1.f, 1.f, 1.f));
  }
}

TEST(FrameRateDisplay, SteadySixtyFramesASecondReadsSixteenPointSevenMilliseconds) {
  Engine engine;
  auto* fps = engine.createGameObject("FPS")->addComponent<FPSDisplay>();
  engine.step(1.0 / 60.0);
  EXPECT_NE(fps->labelText(), "16.7 ms (60 fps)");  // still climbing from 0
  // Five seconds of equal frames let the smoothed value settle at 1/60 s, 16.67 ms, which prints
  // as 16.7.
  for (int i = 0; i < 300; ++i) engine.step(1.0 / 60.0);
  EXPECT_EQ(fps->labelText(), "16.7 ms (60 fps)");
  EXPECT_NEAR(fps->smoothedDeltaTime, 1.f / 60.f, 1e-5f);
}

}  // namespace
}  // namespace hh::gametest
