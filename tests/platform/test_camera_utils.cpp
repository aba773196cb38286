/*
 * Checks the animation curve, how curves and bob settings are read from YAML, and three camera
 * effects built for movement. Curves are evaluated directly at chosen times. HeadBob is called
 * once per sample with a speed and time step and returns a position, while LandingBob and FovKick
 * hand out routines that move only when started on an Engine and stepped. The effect tests
 * therefore count samples or frames and compare them with the expected period or duration.
 */
#include <gtest/gtest.h>

#include <yaml-cpp/yaml.h>

#include "platform/camera_utils.h"
#include "platform/engine.h"

using namespace hh;

namespace {

// Curve and bob fields hold plain values, so neither hook has anything to do.
struct NoContext : LoadContext {
  void deferReference(const FieldNode&, std::string, std::function<void(GameObject*)>) override {}
  std::shared_ptr<const Prefab> prefab(const FieldNode&, const std::string&) override { return nullptr; }
};

// Wraps a YAML snippet as if it came from a scene file; the file name is made up.
FieldNode Node(const std::string& yaml) {
  return FieldNode(YAML::Load(yaml), std::make_shared<const std::string>("test.scene"));
}

TEST(AnimationCurve, PassesThroughKeysAndWraps) {
  AnimationCurve loop = HeadBob::DefaultCurve();
  EXPECT_FLOAT_EQ(loop.evaluate(0.f), 0.f);
  EXPECT_FLOAT_EQ(loop.evaluate(0.25f), 1.f);
  EXPECT_FLOAT_EQ(loop.evaluate(0.75f), -1.f);
  for (float t : {0.1f, 0.37f, 0.9f}) {
    EXPECT_NEAR(loop.evaluate(t), loop.evaluate(t + 3.f), 1e-5f) << t;
    // A time before the start wraps upwards: 0.1 - 1 = -0.9 must give the same value as 0.1.
    EXPECT_NEAR(loop.evaluate(t), loop.evaluate(t - 1.f), 1e-5f) << t;
  }
  // Smooth across the seam: the slope just before the end matches the slope just after the start.
  const float e = 1e-3f;
  // Each slope is measured on its own side of the seam, so a kink there would show up as a
  // difference between the two.
  float before = (loop.evaluate(1.f) - loop.evaluate(1.f - e)) / e;
  float after = (loop.evaluate(e) - loop.evaluate(0.f)) / e;
  EXPECT_NEAR(before, after, 0.05f);

  AnimationCurve ease = AnimationCurve::EaseInOut(0.f, 0.f, 2.f, 10.f);
  EXPECT_FLOAT_EQ(ease.evaluate(-1.f), 0.f);  // clamped ends
  EXPECT_FLOAT_EQ(ease.evaluate(5.f), 10.f);
  EXPECT_NEAR(ease.evaluate(1.f), 5.f, 1e-5f);
  // A straight line would already be at 0.1 here, so staying under 0.01 proves the flat start.
  EXPECT_LT(ease.evaluate(0.02f), 0.01f);  // eases out of the start
  // A curve without keys gives 0.
  EXPECT_EQ(AnimationCurve().evaluate(1.f), 0.f);
}

TEST(AnimationCurve, SceneFiles) {
  NoContext ctx;
  AnimationCurve c;
  FieldTraits<AnimationCurve>::read(Node("{wrap: loop, keys: [[0, 0], [0.5, 2, 0, 0], [1, 0]]}"), c, ctx);
  EXPECT_EQ(c.wrap(), AnimationCurve::Wrap::Loop);
  ASSERT_EQ(c.keys().size(), 3u);
  // The curve is one unit long and loops, so 1.5 lands on 0.5, the middle key with value 2.
  EXPECT_FLOAT_EQ(c.evaluate(1.5f), 2.f);
  // A bare list is short for a clamped curve. Reusing c shows that reading replaces both the old
  // keys and the old wrap mode.
  FieldTraits<AnimationCurve>::read(Node("[[0, 1], [2, 3]]"), c, ctx);
  EXPECT_EQ(c.wrap(), AnimationCurve::Wrap::Clamp);
  EXPECT_FLOAT_EQ(c.evaluate(1.f), 2.f);  // two smooth keys: a straight line

  // In order: two keys at one time, times running backwards, a key of three numbers, no keys, an
  // unknown wrap mode, an unknown field, a map without keys, a value that is not a number, and no
  // list at all.
  for (const char* bad : {"[[0, 1], [0, 2]]", "[[1, 1], [0, 2]]", "[[0, 1, 2]]", "[]", "{wrap: bounce, keys: [[0, 1]]}",
                          "{keys: [[0, 1]], extra: 1}", "{wrap: loop}", "[[0, .nan]]", "7"}) {
    AnimationCurve out;
    EXPECT_THROW(FieldTraits<AnimationCurve>::read(Node(bad), out, ctx), ContentError) << bad;
  }

  // The bob's tuning reads as a map of its fields.
  HeadBob bob;
  FieldTraits<HeadBob>::read(Node("{verticalRange: 0.1, bobCurve: {wrap: loop, keys: [[0, 0], [0.5, 1], [1, 0]]}}"), bob, ctx);
  EXPECT_FLOAT_EQ(bob.verticalRange, 0.1f);
  EXPECT_FLOAT_EQ(bob.bobCurve.evaluate(0.5f), 1.f);
}

TEST(HeadBob, RestsWhenIdleAndRepeatsEveryStep) {
  Engine e;
  Transform& cam = e.createGameObject("Camera")->transform();
  // Placed before setup() because the bob swings around this position, so standing still must
  // return it unchanged.
  cam.setLocalPosition({0.f, 1.6f, 0.f});
  HeadBob bob;
  const float interval = 2.f, speed = 5.f, dt = 0.02f;  // one step every 0.4 s = 20 samples
  bob.setup(&cam, interval);
  EXPECT_EQ(bob.doHeadBob(0.f, dt), Vec3(0.f, 1.6f, 0.f));
  EXPECT_EQ(bob.doHeadBob(0.f, dt), Vec3(0.f, 1.6f, 0.f));  // standing still never starts it

  std::vector<Vec3> p;
  // 120 samples of 0.02 s are 2.4 s, or six steps. The first is still the rest position, so
  // setting off does not make the view jump.
  for (int i = 0; i < 120; ++i) p.push_back(bob.doHeadBob(speed, dt));
  EXPECT_EQ(p[0], Vec3(0.f, 1.6f, 0.f));
  float maxY = 0.f, maxX = 0.f;
  bool swayDiffers = false;
  for (int i = 0; i < 60; ++i) {
    EXPECT_NEAR(p[i].y, p[i + 20].y, 1e-4f) << i;  // vertical: period interval / speed
    EXPECT_NEAR(p[i].x, p[i + 40].x, 1e-4f) << i;  // sideways: over two steps
    // Repeating every 20 samples would also satisfy the 40-sample check. Some sample has to differ
    // from the one a step later to prove that the sway really takes two steps.
    swayDiffers |= std::abs(p[i].x - p[i + 20].x) > 1e-3f;
    EXPECT_EQ(p[i].z, 0.f);
    maxY = std::max(maxY, std::abs(p[i].y - 1.6f));
    maxX = std::max(maxX, std::abs(p[i].x));
  }
  EXPECT_TRUE(swayDiffers);
  EXPECT_NEAR(maxY, bob.verticalRange, bob.verticalRange * 0.05f);
  EXPECT_NEAR(maxX, bob.horizontalRange, bob.horizontalRange * 0.05f);
  bob.reset();
  EXPECT_EQ(bob.doHeadBob(0.f, dt), Vec3(0.f, 1.6f, 0.f));
}

TEST(LandingBob, DipsAndReturnsToZero) {
  Engine e;  // 60 frames a second
  LandingBob bob;
  EXPECT_EQ(bob.offset(), 0.f);
  e.routines().start(bob.doBobCycle(), nullptr);
  float deepest = 0.f;
  int frames = 0;
  // The frame limit turns a routine that never finishes into a failed check instead of an endless
  // loop.
  while (e.routines().count() > 0 && frames < 120) {
    e.step(1.0 / 60.0);
    ++frames;
    deepest = std::max(deepest, bob.offset());
    EXPECT_GE(bob.offset(), 0.f);
    EXPECT_LE(bob.offset(), bob.bobAmount + 1e-6f);
  }
  EXPECT_NEAR(deepest, bob.bobAmount, bob.bobAmount * 0.1f);
  EXPECT_EQ(bob.offset(), 0.f);
  EXPECT_NEAR(frames, bob.bobDuration * 60.f, 2.f);

  // A landing during a dip restarts it; the older routine steps aside.
  e.routines().start(bob.doBobCycle(), nullptr);
  for (int i = 0; i < 5; ++i) e.step(1.0 / 60.0);
  e.routines().start(bob.doBobCycle(), nullptr);
  // Both routines would write the same offset, so after one more step only the newer may be left.
  e.step(1.0 / 60.0);
  EXPECT_EQ(e.routines().count(), 1u);
  for (int i = 0; i < 60; ++i) e.step(1.0 / 60.0);
  EXPECT_EQ(bob.offset(), 0.f);
  EXPECT_EQ(e.routines().count(), 0u);
}

TEST(FovKick, KicksUpAndBackToTheOriginal) {
  Engine e;
  float fov = 60.f;
  FovKick kick;
  // FovKick reaches the camera only through this getter and setter. The starting value of 60 is
  // remembered as the original to return to.
  kick.setup([&] { return fov; }, [&](float v) { fov = v; });
  EXPECT_EQ(kick.originalFov(), 60.f);
  e.routines().start(kick.fovKickUp(), nullptr);
  for (int i = 0; i < 60; ++i) e.step(1.0 / 60.0);
  EXPECT_FLOAT_EQ(fov, 60.f + kick.fovIncrease);

  // Down, interrupted half-way by up: the view moves on from where it is, never jumps.
  e.routines().start(kick.fovKickDown(), nullptr);
  for (int i = 0; i < 15; ++i) e.step(1.0 / 60.0);
  float mid = fov;
  EXPECT_GT(mid, 60.f);
  EXPECT_LT(mid, 60.f + kick.fovIncrease);
  e.routines().start(kick.fovKickUp(), nullptr);
  // No frame has been stepped since the start, but starting may already apply a first small
  // change, so less than one degree is allowed.
  EXPECT_GE(fov, mid);
  EXPECT_LT(fov - mid, 1.f);
  e.routines().start(kick.fovKickDown(), nullptr);
  for (int i = 0; i < 60; ++i) e.step(1.0 / 60.0);
  // Even after two interruptions the view returns to the original, not to the value at which a
  // kick was cut short.
  EXPECT_FLOAT_EQ(fov, 60.f);
  EXPECT_EQ(e.routines().count(), 0u);
}

}  // namespace
