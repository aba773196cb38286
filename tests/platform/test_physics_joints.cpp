// Joints between bodies and the spin limit, through the real Bullet world.
#include <gtest/gtest.h>

#include "platform/physics/character_joint.h"
#include "tests/platform/physics_scene.h"

namespace hh::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A kinematic anchor block and a limb hanging under it, jointed at the block's underside.
struct Pendulum {
  Engine e;
  Rigidbody* top = nullptr;
  Rigidbody* limb = nullptr;
  CharacterJoint* joint = nullptr;
  Vec3 pivot{0.f, 3.f, 0.f};

  Pendulum() {
    top = MakeBody(e, "Top", pivot + Vec3(0.f, 0.1f, 0.f), Vec3(0.2f), 5.f);
    top->isKinematic = true;
    limb = MakeBody(e, "Limb", pivot, Vec3(0.1f, 0.6f, 0.1f), 2.f);
    limb->gameObject()->getComponent<BoxCollider>()->center = {0.f, -0.3f, 0.f};
    joint = limb->gameObject()->addComponent<CharacterJoint>();
    joint->connectedBody = top;
    joint->swingLimit = 90.f;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) e.step(kFrame);
  }
};

TEST(Joints, AJointedLimbHangsFromItsPivotInsteadOfFalling) {
  Pendulum p;
  p.run(2);
  p.limb->AddForce({300.f, 0.f, 0.f});
  float lowest = 10.f;
  for (int i = 0; i < 120; ++i) {
    p.e.step(kFrame);
    lowest = std::min(lowest, p.limb->position().y);
    EXPECT_LT(glm::distance(p.limb->position(), p.pivot), 0.05f) << "frame " << i;
  }
  EXPECT_GT(lowest, 2.9f);
  // The push swung it: its bottom is off to the side of the pivot for a while, within the cone.
  Vec3 down = p.limb->transform().rotation() * Vec3(0.f, -1.f, 0.f);
  EXPECT_LT(Angle(down, Vec3(0.f, -1.f, 0.f)), 95.f);
}

TEST(Joints, WithoutAConnectedBodyTheLimbFalls) {
  Pendulum p;
  p.joint->connectedBody = nullptr;
  p.run(60);
  EXPECT_LT(p.limb->position().y, 0.f);
}

TEST(Joints, SwitchingTheBodiesKindRemakesTheJointWhereTheyAre) {
  Pendulum p;
  p.run(10);
  // Both kinematic: nothing to hold; move the pair, let the limb go again.
  p.limb->isKinematic = true;
  p.run(2);
  p.top->transform().setPosition({2.f, 5.1f, 0.f});
  p.limb->transform().setPosition({2.f, 5.f, 0.f});
  p.run(2);
  p.limb->isKinematic = false;
  p.run(60);
  EXPECT_LT(glm::distance(p.limb->position(), Vec3(2.f, 5.f, 0.f)), 0.05f);
  // Taking the joint away lets it drop.
  p.joint->setEnabled(false);
  p.run(30);
  EXPECT_LT(p.limb->position().y, 4.f);
}

TEST(Joints, DestroyingEitherBodyLeavesTheOtherSimulatingSafely) {
  Pendulum p;
  p.run(5);
  p.e.destroy(p.top->gameObject());
  p.run(30);
  EXPECT_LT(p.limb->position().y, 3.f);
}

struct SpinCase {
  float limit;
  float atLeast, atMost;  // the fastest spin seen, rad/s
};

class SpinLimit : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinLimit, AHardPushFarFromTheCentreSpinsNoFasterThanTheLimit) {
  Engine e;
  Rigidbody* rb = MakeBody(e, "Stick", {0.f, 10.f, 0.f}, Vec3(0.1f, 0.4f, 0.1f), 1.f);
  rb->useGravity = false;
  rb->maxAngularVelocity = GetParam().limit;
  e.step(kFrame);
  rb->AddForceAtPosition({3000.f, 0.f, 0.f}, {0.f, 8.f, 0.f});
  float fastest = 0.f;
  for (int i = 0; i < 20; ++i) {
    e.step(kFrame);
    fastest = std::max(fastest, glm::length(rb->angularVelocity()));
  }
  EXPECT_LE(fastest, GetParam().atMost);
  EXPECT_GE(fastest, GetParam().atLeast);
  // The push itself is not cut: the body flies off as fast either way.
  EXPECT_NEAR(rb->velocity().x, 3000.f * 0.02f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, SpinLimit,
                         ::testing::Values(SpinCase{7.f, 6.9f, 7.001f}, SpinCase{20.f, 19.9f, 20.001f},
                                           SpinCase{0.f, 100.f, 1e9f}));

}  // namespace
}  // namespace hh::test
