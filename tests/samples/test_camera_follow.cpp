// The follow camera: the shorter arc, its placement behind the target, and the space key.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "samples/camera_follow.h"

using namespace hh;

namespace {

// The frame length is fixed when the engine is built, so a test passes the same number to `step`.
EngineOptions FramesOf(double seconds) {
  EngineOptions o;
  o.fixedRealDelta = seconds;
  return o;
}

// One camera and `count` targets, 20 units apart along X. The list is filled before the first
// step, which the tests run before they read `cam->target`.
struct Rig {
  Engine e;
  CameraFollow* cam = nullptr;
  std::vector<GameObject*> targets;

  explicit Rig(int count, double frame = 1.0 / 60.0) : e(FramesOf(frame)) {
    for (int i = 0; i < count; ++i) {
      GameObject* t = e.createGameObject("Target" + std::to_string(i));
      t->transform().setPosition({float(i) * 20.f, 0.f, 0.f});
      targets.push_back(t);
    }
    GameObject* go = e.createGameObject("Camera");
    cam = go->addComponent<CameraFollow>();
    for (auto* t : targets) cam->targets.emplace_back(t);
  }
};

}  // namespace

struct ArcCase {
  float from, to;
};

class CameraArc : public ::testing::TestWithParam<ArcCase> {};

// Adds up the signed heading change of each frame. The end heading alone would not tell a turn of
// +20 degrees from one of -340.
TEST_P(CameraArc, TurnsAlongTheShorterArc) {
  const ArcCase c = GetParam();
  Rig r(1);
  r.targets[0]->transform().setRotation(AngleAxis(c.to, vec3::up));
  r.cam->transform().setRotation(AngleAxis(c.from, vec3::up));
  // The signed short way: 350 to 10 is +20, 10 to 350 is -20, and 90 to 0 is -90.
  float total = DeltaAngle(c.from, c.to);
  float prev = c.from;
  float turned = 0.f;
  for (int i = 0; i < 240; ++i) {
    r.e.step(1.0 / 60.0);
    float heading = r.cam->transform().eulerAngles().y;
    float step = DeltaAngle(prev, heading);
    // The product is negative only when a step goes against the expected turn; a step of zero,
    // once settled, passes.
    EXPECT_GE(step * total, 0.f) << "always the same way round, frame " << i;
    EXPECT_LT(std::abs(step), 5.f);
    turned += step;
    prev = heading;
  }
  EXPECT_NEAR(turned, total, 0.1f);
  EXPECT_NEAR(DeltaAngle(prev, c.to), 0.f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Samples, CameraArc,
                         ::testing::Values(ArcCase{350.f, 10.f}, ArcCase{10.f, 350.f}, ArcCase{170.f, 190.f},
                                           ArcCase{90.f, 0.f}));

TEST(CameraFollow, SettlesBehindAndAboveTheTargetLookingAtIt) {
  Rig r(1);
  Transform& t = r.targets[0]->transform();
  t.setPosition({3.f, 1.f, -2.f});
  t.setRotation(AngleAxis(30.f, vec3::up));
  // Ten simulated seconds give the damped position and heading time to settle.
  for (int i = 0; i < 600; ++i) r.e.step(1.0 / 60.0);
  // Ten units behind a target turned by 30 degrees is about (-5, 0, -8.66), so the camera belongs
  // near x = -2, z = -10.66. Its height is the target's 1 plus 5.
  Vec3 back = AngleAxis(30.f, vec3::up) * vec3::forward * -10.f;
  Vec3 p = r.cam->transform().position();
  EXPECT_NEAR(p.x, 3.f + back.x, 0.01f);
  EXPECT_NEAR(p.z, -2.f + back.z, 0.01f);
  EXPECT_NEAR(p.y, 6.f, 0.01f);
  Vec3 toTarget = glm::normalize(t.position() - p);
  // A dot product above 0.9999 keeps the view within about 0.8 degrees of the target.
  EXPECT_GT(glm::dot(r.cam->transform().forward(), toTarget), 0.9999f);
}

TEST(CameraFollow, HeightFollowsWithItsDamping) {
  Rig r(1, 0.25);
  // First frame at 1/4 s: a quarter second at 2/s blends half of the way up to 5.
  r.e.step(0.25);
  EXPECT_NEAR(r.cam->transform().position().y, 2.5f, 1e-4f);
}

TEST(CameraFollow, SpaceGoesToTheNextTargetAndWraps) {
  Rig r(3);
  r.e.step(1.0 / 60.0);
  EXPECT_EQ(r.cam->target.get(), r.targets[0]);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    // One press for each step. The third goes from index 2 back to 0, and the fourth shows that
    // the cycle carries on.
    Input::SimulateKeyDown("space");
    r.e.step(1.0 / 60.0);
    seen.push_back(r.cam->targetIndex);
    EXPECT_EQ(r.cam->target.get(), r.targets[static_cast<std::size_t>(r.cam->targetIndex)]);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

// With a single entry the next index wraps straight back to 0.
TEST(CameraFollow, SpaceWithOneTargetKeepsIt) {
  Rig r(1);
  r.e.step(1.0 / 60.0);
  Input::SimulateKeyDown("space");
  r.e.step(1.0 / 60.0);
  EXPECT_EQ(r.cam->targetIndex, 0);
  EXPECT_EQ(r.cam->target.get(), r.targets[0]);
}

// Built without the Rig so that the target list stays empty. The key press makes the switching
// code meet the empty list as well.
TEST(CameraFollow, NothingHappensWithoutATarget) {
  Engine e;
  GameObject* go = e.createGameObject("Camera");
  go->transform().setPosition({1.f, 2.f, 3.f});
  go->addComponent<CameraFollow>();
  Input::SimulateKeyDown("space");
  e.step(1.0 / 60.0);
  EXPECT_EQ(go->transform().position(), Vec3(1.f, 2.f, 3.f));
}
