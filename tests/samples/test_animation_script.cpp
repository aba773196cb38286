// The prop animator: the master switch, and the float's legs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "samples/animation_script.h"

using namespace hh;

namespace {

AnimationScript* Prop(Engine& e, bool animated) {
  GameObject* go = e.createGameObject("Prop");
  go->transform().setPosition({1.f, 2.f, 3.f});
  auto* s = go->addComponent<AnimationScript>();
  s->isAnimated = animated;
  s->isRotating = s->isFloating = s->isScaling = true;
  s->rotationAngle = {0.f, 90.f, 0.f};
  s->rotationSpeed = 2.f;
  s->floatSpeed = 0.05f;
  s->floatRate = 0.5f;
  s->startScale = Vec3(1.f);
  s->endScale = Vec3(2.f);
  s->scaleSpeed = 1.f;
  s->scaleRate = 1.f;
  return s;
}

// Headless frames are a fixed length; these tests pick theirs.
EngineOptions FramesOf(double seconds) {
  EngineOptions o;
  o.fixedRealDelta = seconds;
  return o;
}

}  // namespace

TEST(AnimationScript, DoesNothingWhileNotAnimatedAndEverythingOnceItIs) {
  Engine e;
  AnimationScript* still = Prop(e, false);
  AnimationScript* moving = Prop(e, true);
  for (int i = 0; i < 30; ++i) e.step(1.0 / 60.0);

  Transform& s = still->transform();
  EXPECT_EQ(s.position(), Vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(s.localRotation(), QuatIdentity());
  EXPECT_EQ(s.localScale(), Vec3(1.f));
  EXPECT_EQ(still->floatTimer, 0.f);
  EXPECT_EQ(still->scaleTimer, 0.f);
  EXPECT_EQ(still->floatSpeed, 0.05f);

  // The same settings with the switch on: 0.5 s at 180 deg/s about its own up, half a second of
  // float, half a second of growth.
  Transform& m = moving->transform();
  EXPECT_NEAR(m.eulerAngles().y, 90.f, 0.5f);
  EXPECT_GT(glm::distance(m.position(), Vec3(1.f, 2.f, 3.f)), 0.5f);
  EXPECT_GT(m.localScale().x, 1.2f);
  EXPECT_LT(m.localScale().x, 2.f);
}

TEST(AnimationScript, FloatLegsRunWithAgainstAgainstWithAndSwingAboutTheStart) {
  Engine e(FramesOf(0.125));
  GameObject* go = e.createGameObject("Prop");
  go->transform().setRotation(AngleAxis(90.f, vec3::up));  // its forward is the world's +X
  auto* s = go->addComponent<AnimationScript>();
  s->isAnimated = s->isFloating = true;
  s->floatSpeed = 0.1f;
  s->floatRate = 0.5f;  // four frames of 0.125 s a leg

  std::vector<int> legs;  // sign of each frame's step along +X, one entry per leg
  float lo = 0.f, hi = 0.f;
  for (int leg = 0; leg < 8; ++leg) {
    int sign = 0;
    for (int f = 0; f < 4; ++f) {
      float before = go->transform().position().x;
      e.step(0.125);
      float step = go->transform().position().x - before;
      EXPECT_NEAR(std::abs(step), 0.1f, 1e-5f) << "a fixed distance per frame";
      int sg = step > 0 ? 1 : -1;
      if (f == 0) sign = sg;
      EXPECT_EQ(sg, sign) << "leg " << leg << " frame " << f;
      lo = std::min(lo, go->transform().position().x);
      hi = std::max(hi, go->transform().position().x);
    }
    legs.push_back(sign);
    EXPECT_NEAR(go->transform().position().z, 0.f, 1e-5f);
  }
  EXPECT_EQ(legs, (std::vector<int>{1, -1, -1, 1, 1, -1, -1, 1}));
  EXPECT_NEAR(hi, 0.4f, 1e-4f);
  EXPECT_NEAR(lo, -0.4f, 1e-4f);
}

TEST(AnimationScript, AFloatLegCoversMoreGroundAtAHigherFrameRate) {
  // One leg lasts a fixed time, a step is a fixed distance per frame.
  float reach[2] = {};
  const double frames[2] = {1.0 / 30.0, 1.0 / 120.0};
  for (int k = 0; k < 2; ++k) {
    Engine e(FramesOf(frames[k]));
    GameObject* go = e.createGameObject("Prop");
    auto* s = go->addComponent<AnimationScript>();
    s->isAnimated = s->isFloating = true;
    s->floatSpeed = 0.01f;
    s->floatRate = 1.f;
    while (s->floatGoingUp) {
      e.step(frames[k]);
      reach[k] = std::max(reach[k], go->transform().position().z);
    }
  }
  EXPECT_NEAR(reach[1] / reach[0], 4.f, 0.2f);
}

TEST(AnimationScript, PulseBlendsTowardsEachEndAndTurnsAtTheRate) {
  Engine e(FramesOf(0.25));
  GameObject* go = e.createGameObject("Prop");
  auto* s = go->addComponent<AnimationScript>();
  s->isAnimated = s->isScaling = true;
  s->startScale = Vec3(1.f);
  s->endScale = Vec3(3.f);
  s->scaleSpeed = 2.f;
  s->scaleRate = 1.f;
  e.step(0.25);
  // Half of the way to the end scale in one step of 0.25 s.
  EXPECT_NEAR(go->transform().localScale().x, 2.f, 1e-5f);
  for (int i = 0; i < 3; ++i) e.step(0.25);
  EXPECT_FALSE(s->scalingUp);
  float top = go->transform().localScale().x;
  e.step(0.25);
  EXPECT_LT(go->transform().localScale().x, top) << "the shrinking leg";
}
