/*
 * Drives the character controller through small box-built scenes: ramps, steps, walls, a doorway,
 * a ceiling and loose bodies. The player's walker supplies the wanted walk, jump and gravity,
 * Simulate runs the steps, and the tests then compare feet height, position, contact flags and
 * velocity with values worked out from the scene. Contacts are also delivered as notices, which
 * one test reads from a recorder and another uses to push a crate. The walker's airborne flag
 * keeps its value between checks, so tests that rely on it clear it once the player has settled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics_scene.h"

namespace hh::test {
namespace {

// Ramp rising toward +Z whose top surface leaves the floor (top at 0) at z = 2.
GameObject* MakeRamp(Engine& e, float degrees) {
  // The negative angle about the right axis tips the box's +Z end upward.
  Quat r = AngleAxis(-degrees, vec3::right);
  Vec3 foot(0.f, 0.f, 2.f);
  // Local (0, 0.1, -10) is the near edge of the top face of a box 0.2 thick and 20 long.
  // Subtracting the turned offset from the foot gives the centre that puts this edge on the floor
  // line. At 30 degrees the centre comes out near y = 4.91, z = 10.71.
  Vec3 c = foot - r * Vec3(0.f, 0.1f, -10.f);
  return MakeBox(e, "Ramp", c, Vec3(6.f, 0.2f, 20.f), r);
}

struct SlopeCase {
  float degrees;
  bool climbs;
};

class MotorSlope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(MotorSlope, ClimbsOnlyUpToTheSlopeLimit) {
  const SlopeCase sc = GetParam();
  Engine e;
  MakeFloor(e);
  MakeRamp(e, sc.degrees);
  Player p = MakePlayer(e, Vec3(0.f, 0.05f, 0.f));
  p.cc->slopeLimit = 45.f;
  p.walker->walk = Vec3(0.f, 0.f, 2.f);
  Simulate(e, 3.f);
  const Vec3 pos = p.go->transform().position();
  if (sc.climbs) {
    // About 4 m along the ramp: well above any step, and still standing on it.
    EXPECT_GT(Feet(p), 0.5f * 3.f * std::tan(sc.degrees * kDeg2Rad)) << "at " << sc.degrees << " degrees";
    // The ramp starts at z = 2, so this asks for more than 2 m of headway up it.
    EXPECT_GT(pos.z, 4.f);
    EXPECT_TRUE(p.cc->isGrounded());
  } else {
    // A slope that is too steep may lift the player by a step's height at most, so the step logic
    // cannot be used to creep up it.
    EXPECT_LT(Feet(p), p.cc->stepOffset + 0.05f) << "at " << sc.degrees << " degrees";
    EXPECT_LT(pos.z, 2.6f);
    // A face beyond the limit has to be reported as a wall, not as ground.
    EXPECT_TRUE(Any(p.walker->seen & CollisionFlags::Sides));
  }
}

// The cases stay 7 degrees clear of the 45 degree limit on either side (38 and 52), so behaviour
// right at the limit is not pinned down.
INSTANTIATE_TEST_SUITE_P(Angles, MotorSlope,
                         ::testing::Values(SlopeCase{10.f, true}, SlopeCase{25.f, true}, SlopeCase{38.f, true},
                                           SlopeCase{52.f, false}, SlopeCase{60.f, false}, SlopeCase{75.f, false}));

struct StepCase {
  float height;
  bool climbs;
};

class MotorStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(MotorStep, ClimbsStepsUpToStepOffset) {
  const StepCase sc = GetParam();
  Engine e;
  MakeFloor(e);
  MakeBox(e, "Step", Vec3(0.f, sc.height * 0.5f, 6.f), Vec3(6.f, sc.height, 8.f));  // front face at z = 2
  Player p = MakePlayer(e, Vec3(0.f, 0.05f, 0.f));
  p.cc->stepOffset = 0.3f;
  p.walker->walk = Vec3(0.f, 0.f, 2.f);
  Simulate(e, 2.f);
  const Vec3 pos = p.go->transform().position();
  if (sc.climbs) {
    EXPECT_NEAR(Feet(p), sc.height, 0.05f) << "step " << sc.height;
    EXPECT_GT(pos.z, 3.f);
    EXPECT_TRUE(p.cc->isGrounded());
  } else {
    // A refused step must not leave the player partly lifted.
    EXPECT_NEAR(Feet(p), 0.f, 0.05f) << "step " << sc.height;
    // The capsule's 0.5 m radius holds its centre at about z = 1.5 in front of the face; 1.55
    // allows a little slack.
    EXPECT_LT(pos.z, 2.f - 0.45f);
    EXPECT_TRUE(Any(p.walker->seen & CollisionFlags::Sides));
  }
}

// With an offset of 0.3, the highest step taken is 0.25 and the lowest refused is 0.42; exactly
// 0.3 is not tried.
INSTANTIATE_TEST_SUITE_P(Heights, MotorStep,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true}, StepCase{0.42f, false},
                                           StepCase{0.8f, false}));

TEST(Motor, ClimbsAndDescendsStairsStayingOnTheGround) {
  Engine e;
  MakeFloor(e);
  // Five 0.2 m steps, 0.5 m deep, from z = 2, then a landing.
  for (int i = 0; i < 5; ++i) {
    // The boxes stand on the floor and grow taller, so no gaps lie beneath the treads. The last
    // one is 1 m high and ends at z = 4.5, where the landing begins at the same height.
    float h = 0.2f * float(i + 1);
    MakeBox(e, "Stair", Vec3(0.f, h * 0.5f, 2.25f + 0.5f * float(i)), Vec3(4.f, h, 0.5f));
  }
  MakeBox(e, "Landing", Vec3(0.f, 0.5f, 6.5f), Vec3(4.f, 1.f, 4.f));
  Player p = MakePlayer(e, Vec3(0.f, 0.02f, 0.f));
  Simulate(e, 0.2f);
  // The player starts 0.02 m above the floor, so the flag is cleared after it has settled;
  // otherwise that first drop would count.
  p.walker->everAirborne = false;
  p.walker->walk = Vec3(0.f, 0.f, 2.f);
  Simulate(e, 3.f);
  EXPECT_NEAR(Feet(p), 1.f, 0.05f);
  EXPECT_GT(p.go->transform().position().z, 5.5f);
  EXPECT_FALSE(p.walker->everAirborne);
  // Down again: each 0.2 m drop is within a step, so the motor follows the stairs down.
  p.walker->walk = Vec3(0.f, 0.f, -2.f);
  // Four seconds at 2 m/s is 8 m, enough to take the stairs and finish on the open floor.
  Simulate(e, 4.f);
  EXPECT_NEAR(Feet(p), 0.f, 0.05f);
  EXPECT_FALSE(p.walker->everAirborne);
}

TEST(Motor, WalksDownAWalkableSlopeWithoutLeavingIt) {
  Engine e;
  MakeFloor(e);
  MakeRamp(e, 30.f);
  Player p = MakePlayer(e, Vec3(0.f, 0.02f, 0.f));
  p.walker->walk = Vec3(0.f, 0.f, 2.f);
  Simulate(e, 3.f);
  // Feet 1.5 m up a 30 degree ramp are about 2.6 m beyond its foot. The next second covers at most
  // 2 m, so the descent is spent on the slope and not on the floor.
  ASSERT_GT(Feet(p), 1.5f);
  p.walker->everAirborne = false;
  p.walker->walk = Vec3(0.f, 0.f, -2.f);
  Simulate(e, 1.f);
  EXPECT_FALSE(p.walker->everAirborne);
  EXPECT_TRUE(p.cc->isGrounded());
}

TEST(Motor, JumpLeavesTheGroundAndLandsAgain) {
  Engine e;
  MakeFloor(e);
  Player p = MakePlayer(e, Vec3(0.f, 0.02f, 0.f));
  Simulate(e, 0.2f);
  ASSERT_TRUE(p.cc->isGrounded());
  p.walker->jump = 5.f;
  p.walker->walk = Vec3(0.f, 0.f, 1.f);
  Simulate(e, 0.05f);
  EXPECT_FALSE(p.cc->isGrounded());
  EXPECT_FALSE(Any(p.cc->collisionFlags() & CollisionFlags::Above));
  float peak = 0.f;
  // A jump at 5 m/s lasts about 2 × 5 / 9.81 = 1.02 s, so two seconds of frames include the
  // landing. The peak falls between checks and has to be tracked frame by frame.
  for (int i = 0; i < 120; ++i) {
    e.step(1.0 / 60.0);
    peak = std::max(peak, Feet(p));
  }
  // 25 / 19.62 is about 1.27 m; the tolerance covers the error of moving in fixed steps.
  EXPECT_NEAR(peak, 25.f / (2.f * 9.81f), 0.15f);  // v² / 2g
  EXPECT_TRUE(p.cc->isGrounded());
  EXPECT_NEAR(Feet(p), 0.f, 0.05f);
}

TEST(Motor, SlidesAlongAWallItWalksIntoAtAnAngle) {
  Engine e;
  MakeFloor(e);
  MakeBox(e, "Wall", Vec3(1.5f, 1.5f, 0.f), Vec3(1.f, 3.f, 40.f));  // face at x = 1
  Player p = MakePlayer(e, Vec3(0.f, 0.05f, 0.f));
  p.walker->walk = Vec3(2.f, 0.f, 2.f);
  Simulate(e, 2.f);
  const Vec3 pos = p.go->transform().position();
  EXPECT_LE(pos.x, 1.f - p.cc->radius + 1e-3f);
  // The capsule may stop a little short of the wall, but no more than 0.1 m.
  EXPECT_GT(pos.x, 1.f - p.cc->radius - 0.1f);
  // Free walking would cover 4 m. If the wall stopped the whole move instead of its x part, the
  // player would stay near z = 0.5, where it first touches.
  EXPECT_GT(pos.z, 3.5f);  // the sideways part of the walk is kept
  EXPECT_TRUE(Any(p.walker->seen & CollisionFlags::Sides));
  EXPECT_TRUE(p.cc->isGrounded());
}

// A doorway lower than the capsule plus its step: lifting for a step would hit the lintel, and
// that must not stop a plain walk through.
TEST(Motor, WalksThroughADoorwayLowerThanItsHeightPlusAStep) {
  Engine e;
  MakeFloor(e);
  MakeBox(e, "WallLeft", Vec3(-5.5f, 1.4f, 2.f), Vec3(10.f, 2.8f, 0.2f));
  MakeBox(e, "WallRight", Vec3(5.5f, 1.4f, 2.f), Vec3(10.f, 2.8f, 0.2f));
  MakeBox(e, "Lintel", Vec3(0.f, 2.45f, 2.f), Vec3(1.f, 0.7f, 0.2f));  // underside at 2.1 m
  Player p = MakePlayer(e, Vec3(0.f, 0.05f, 0.f));
  p.cc->height = 1.8f;  // the player's capsule: 1.8 m + a 0.3 m step reach above the lintel
  // The opening is 1 m wide, from x = -0.5 to 0.5, so this radius leaves 0.15 m free on either
  // side.
  p.cc->radius = 0.35f;
  // Guards the scene itself: with smaller values the lifted capsule would pass under the lintel
  // and the test would prove nothing.
  ASSERT_GT(p.cc->skinWidth + p.cc->height + p.cc->stepOffset, 2.1f);
  p.walker->walk = Vec3(0.f, 0.f, 3.f);
  Simulate(e, 2.f);
  EXPECT_GT(p.go->transform().position().z, 4.f);
  EXPECT_TRUE(p.cc->isGrounded());
}

TEST(Motor, StopsInACornerWithoutJitter) {
  Engine e;
  MakeFloor(e);
  MakeBox(e, "WallX", Vec3(1.5f, 1.5f, 0.f), Vec3(1.f, 3.f, 10.f));
  MakeBox(e, "WallZ", Vec3(0.f, 1.5f, 1.5f), Vec3(10.f, 3.f, 1.f));
  Player p = MakePlayer(e, Vec3(0.f, 0.05f, 0.f));
  p.walker->walk = Vec3(2.f, 0.f, 2.f);
  Simulate(e, 1.f);
  // The walls are reached after about a quarter of a second, so by now the player should be at
  // rest. It goes on pushing for the next half second, which is when jitter would show.
  Vec3 a = p.go->transform().position();
  Simulate(e, 0.5f);
  Vec3 b = p.go->transform().position();
  EXPECT_LT(glm::length(b - a), 0.01f);
  EXPECT_LE(b.x, 0.5f + 1e-3f);
  EXPECT_LE(b.z, 0.5f + 1e-3f);
}

TEST(Motor, ReportsAboveWhenMovingIntoACeiling) {
  Engine e;
  MakeFloor(e);
  MakeBox(e, "Ceiling", Vec3(0.f, 3.f, 0.f), Vec3(10.f, 1.f, 10.f));  // underside at 2.5
  Player p = MakePlayer(e, Vec3(0.f, 0.05f, 0.f));
  // With gravity off, the walker adds no downward move of its own to the explicit one below.
  p.walker->gravity = false;
  e.step(1.0 / 60.0);
  CollisionFlags f = p.cc->Move(Vec3(0.f, 1.f, 0.f));
  EXPECT_TRUE(Any(f & CollisionFlags::Above));
  EXPECT_FALSE(Any(f & CollisionFlags::Below));
  // The capsule's top is 1 m above the transform, and the skin is counted on top of it. That sum
  // has to stay below the ceiling yet end within 5 cm of it, so a blocked move is cut short, not
  // thrown away.
  const float top = p.go->transform().position().y + 1.f + p.cc->skinWidth;
  EXPECT_LE(top, 2.5f);
  EXPECT_GT(top, 2.5f - 0.05f);
}

TEST(Motor, WalkingOffALedgeLeavesTheGroundAndFalls) {
  Engine e;
  MakeFloor(e, 0.f, Vec3(10.f, 1.f, 10.f), Vec3(0.f, 0.f, -3.f));  // edge at z = 2
  MakeFloor(e, -3.f);
  Player p = MakePlayer(e, Vec3(0.f, 0.05f, 0.f));
  Simulate(e, 0.2f);  // settle on the floor
  p.walker->everAirborne = false;
  p.walker->walk = Vec3(0.f, 0.f, 3.f);
  // Half a second at 3 m/s is 1.5 m, still short of the edge at z = 2.
  Simulate(e, 0.5f);
  EXPECT_TRUE(p.cc->isGrounded());
  EXPECT_FALSE(p.walker->everAirborne);
  Simulate(e, 0.8f);
  EXPECT_TRUE(p.walker->everAirborne);
  // Falling 3 m takes about 0.8 s, so two seconds are ample for landing on the lower floor.
  Simulate(e, 2.f);
  EXPECT_TRUE(p.cc->isGrounded());
  EXPECT_NEAR(Feet(p), -3.f, 0.05f);
}

TEST(Motor, VelocityIsTheDisplacementMadePerStep) {
  Engine e;
  MakeFloor(e);
  MakeBox(e, "Wall", Vec3(0.f, 1.5f, 3.f), Vec3(10.f, 3.f, 1.f));  // face at z = 2.5
  Player p = MakePlayer(e, Vec3(0.f, 0.05f, 0.f));
  p.walker->walk = Vec3(0.f, 0.f, 1.5f);
  Simulate(e, 0.5f);
  EXPECT_NEAR(p.cc->velocity().z, 1.5f, 0.05f);
  Simulate(e, 2.f);  // pressed against the wall
  // The walker still asks for 1.5 m/s here, so a velocity taken from the request instead of the
  // distance covered would fail.
  EXPECT_NEAR(p.cc->velocity().z, 0.f, 0.05f);
}

TEST(Motor, TouchingADynamicBoxReportsItsBodyAndCanPushIt) {
  Engine e;
  MakeFloor(e);
  Rigidbody* box = MakeBody(e, "Crate", Vec3(0.f, 0.5f, 2.f), Vec3(1.f));
  Player p = MakePlayer(e, Vec3(0.f, 0.05f, 0.f));
  Simulate(e, 0.5f);  // settle
  const Vec3 start = box->transform().position();
  p.walker->walk = Vec3(0.f, 0.f, 2.f);
  Simulate(e, 1.f);
  // The loop has no break, so this ends on the last matching entry. It points into the recorder's
  // list, so nothing may be simulated, and so recorded, before its last use.
  const ControllerColliderHit* crate = nullptr;
  for (auto& h : p.recorder->hits)
    if (h.rigidbody == box) crate = &h;
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->collider, box->getComponent<BoxCollider>());
  EXPECT_EQ(crate->controller, p.cc);
  // The normal points from the crate back toward the player, against the walk.
  EXPECT_LT(crate->normal.z, -0.5f);
  // The crate's near face is at 2 - 0.5 = 1.5.
  EXPECT_NEAR(crate->point.z, 1.5f, 0.1f);
  // The floor is touched too, and has no body.
  bool floor = false;
  for (auto& h : p.recorder->hits) floor |= h.collider->gameObject()->name() == "Floor" && !h.rigidbody;
  EXPECT_TRUE(floor);
  // The motor itself does not shove bodies: the crate only moves when someone pushes it.
  EXPECT_NEAR(box->transform().position().z, start.z, 0.05f);
}

// Turns contact notices into pushes: a touched dynamic body gets an impulse proportional to the
// controller's velocity, applied at the contact point, so an off-centre touch also turns it.
class Pusher : public Component {
 public:
  void OnControllerColliderHit(const ControllerColliderHit& h) override {
    auto* cc = h.controller;
    // Equality, not a bit test: contact with the ground alone is skipped, while ground and a side
    // together still push.
    if (cc->collisionFlags() == CollisionFlags::Below) return;
    // Static geometry arrives with no body, so that is tested before the kinematic flag is read.
    // At 2 m/s the impulse is 0.2 N·s, which adds 0.4 m/s to a 0.5 kg crate.
    if (h.rigidbody && !h.rigidbody->isKinematic)
      h.rigidbody->AddForceAtPosition(cc->velocity() * 0.1f, h.point, ForceMode::Impulse);
  }
};

TEST(Motor, ContactNoticeLetsGameCodePushABody) {
  Engine e;
  MakeFloor(e);
  Rigidbody* box = MakeBody(e, "Crate", Vec3(0.f, 0.5f, 2.f), Vec3(1.f), 0.5f);
  Player p = MakePlayer(e, Vec3(0.f, 0.05f, 0.f));
  p.go->addComponent<Pusher>();
  Simulate(e, 0.5f);
  p.walker->walk = Vec3(0.f, 0.f, 2.f);
  Simulate(e, 2.f);
  EXPECT_GT(box->transform().position().z, 2.5f);
  // An unmoved crate would hold the player at about z = 1, its near face less the radius, so going
  // further shows that the way was cleared.
  EXPECT_GT(p.go->transform().position().z, 1.f);
}

TEST(Motor, WhatItCarriesDoesNotBlockIt) {
  Engine e;
  MakeFloor(e);
  Player p = MakePlayer(e, Vec3(0.f, 0.02f, 0.f));
  GameObject* holder = e.createGameObject("Hold");
  holder->transform().setParent(&p.go->transform(), false);
  // The cup is 0.2 m wide, so its near side is at 0.62 - 0.1 = 0.52, just 0.02 m ahead of the 0.5
  // m capsule.
  holder->transform().setLocalPosition(Vec3(0.f, 0.6f, 0.62f));
  Rigidbody* cup = MakeBody(e, "Cup", Vec3(0.f), Vec3(0.2f));
  cup->useGravity = false;
  cup->mass = 0.f;
  cup->drag = 10.f;
  cup->transform().setParent(&holder->transform(), false);
  cup->transform().setLocalPosition(Vec3(0.f));
  p.walker->walk = Vec3(0.f, 0.f, 7.f);  // 0.14 m a step against a 0.02 m gap
  Simulate(e, 1.f);
  // Unhindered, 7 m/s for one second is 7 m. A cup that counted as an obstacle would stop the
  // player in the first steps, since a single one is longer than the gap.
  EXPECT_GT(p.go->transform().position().z, 6.f);
  EXPECT_NEAR(cup->transform().position().z - p.go->transform().position().z, 0.62f, 0.05f);
}

TEST(Motor, CapsuleIsSolidToCastsAndBodies) {
  Engine e;
  MakeFloor(e);
  Player p = MakePlayer(e, Vec3(0.f, 0.05f, 0.f));
  e.step(1.0 / 60.0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{Vec3(0.f, 1.f, -5.f), vec3::forward}, 10.f, hit));
  EXPECT_EQ(hit.collider, p.cc);
  EXPECT_EQ(hit.transform, &p.go->transform());
  // From z = -5 to the capsule's surface at z = -0.5.
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  // A box thrown at the player bounces off instead of passing through.
  Rigidbody* box = MakeBody(e, "Thrown", Vec3(0.f, 1.f, -3.f), Vec3(0.3f));
  box->useGravity = false;
  box->setVelocity(Vec3(0.f, 0.f, 6.f));
  // Left alone, the box would travel 6 m and end at z = 3, on the far side of the player.
  Simulate(e, 1.f);
  EXPECT_LT(box->transform().position().z, -0.5f);
}

}  // namespace
}  // namespace hh::test
