#include <gtest/gtest.h>

#include "platform/math.h"

using namespace hh;

TEST(Math, FrameConventions) {
  // A positive yaw turns forward toward right; a positive pitch turns forward downward.
  Vec3 f = AngleAxis(90.f, vec3::up) * vec3::forward;
  EXPECT_NEAR(f.x, 1.f, 1e-5f);
  Vec3 d = AngleAxis(90.f, vec3::right) * vec3::forward;
  EXPECT_NEAR(d.y, -1.f, 1e-5f);
  // Euler round trip.
  Vec3 e = EulerAngles(Euler(10.f, 200.f, 30.f));
  EXPECT_NEAR(e.x, 10.f, 1e-3f);
  EXPECT_NEAR(e.y, 200.f, 1e-3f);
  EXPECT_NEAR(e.z, 30.f, 1e-3f);
}

TEST(Math, AngleAndDeltaAngle) {
  EXPECT_NEAR(Angle(vec3::forward, vec3::right), 90.f, 1e-4f);
  EXPECT_EQ(Angle(vec3::zero, vec3::right), 0.f);
  EXPECT_NEAR(DeltaAngle(350.f, 10.f), 20.f, 1e-4f);
  EXPECT_NEAR(DeltaAngle(10.f, 350.f), -20.f, 1e-4f);
}
