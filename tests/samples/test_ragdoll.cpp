// The ragdoll switch on a real box rig with real limb bodies: R lets the limbs go with a push,
// R again gives the character back to its animation, navigation and wandering.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "samples/limb_bodies.h"
#include "samples/ragdoll_toggle.h"
#include "tests/samples/humanoid_fixture.h"

using namespace hh;
using namespace hh::test;

namespace {

class Ragdoll : public Courtyard {
 protected:
  void SetUp() override {
    Courtyard::SetUp();
    character = humanoid({0.f, 0.f, 0.f});
    character->addComponent<LimbBodies>();
    toggle = character->addComponent<RagdollToggle>();
    run(2);
    bodies = character->getComponentsInChildren<Rigidbody>(true);
  }

  void pressR() {
    Input::SimulateKeyDown("r");
    engine.step(kFrame);
  }

  void expectAnimated() {
    EXPECT_FALSE(toggle->isRagdoll);
    for (Rigidbody* b : bodies) {
      EXPECT_TRUE(b->isKinematic) << b->gameObject()->name();
      EXPECT_FALSE(b->detectCollisions) << b->gameObject()->name();
    }
    EXPECT_TRUE(character->getComponent<Animator>()->enabled());
    EXPECT_TRUE(character->getComponent<NavMeshAgent>()->enabled());
    EXPECT_TRUE(character->getComponent<Agent>()->enabled());
  }

  std::vector<Vec3> bonePlaces() {
    std::vector<Vec3> out;
    auto* anim = character->getComponent<Animator>();
    for (int i = 1; i < kHumanBoneCount; ++i)
      out.push_back(anim->GetBoneTransform(static_cast<HumanBodyBones>(i))->localPosition());
    return out;
  }

  GameObject* character = nullptr;
  RagdollToggle* toggle = nullptr;
  std::vector<Rigidbody*> bodies;
};

}  // namespace

TEST_F(Ragdoll, LimbBodiesSitOnTheLimbBonesAndStartKinematic) {
  ASSERT_EQ(bodies.size(), 11u);
  float mass = 0.f;
  for (Rigidbody* b : bodies) {
    mass += b->mass;
    EXPECT_NE(b->gameObject(), character) << "the character's own object stays free of a body";
    EXPECT_NE(b->gameObject()->getComponent<BoxCollider>(), nullptr) << b->gameObject()->name();
  }
  EXPECT_NEAR(mass, 70.f, 0.01f);
  expectAnimated();
  EXPECT_FALSE(toggle->bodyParts.empty());
}

TEST_F(Ragdoll, RTwiceThrowsTheLimbsUpAndThenRestoresTheAnimatedCharacter) {
  std::vector<Vec3> joints = bonePlaces();
  Vec3 root = character->transform().position();
  auto* anim = character->getComponent<Animator>();
  Transform* hips = anim->GetBoneTransform(HumanBodyBones::Hips);
  Transform* head = anim->GetBoneTransform(HumanBodyBones::Head);
  float hipsHeight = hips->position().y;

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pressR();
    ASSERT_TRUE(toggle->isRagdoll);
    for (Rigidbody* b : bodies) {
      EXPECT_FALSE(b->isKinematic);
      EXPECT_TRUE(b->detectCollisions);
      EXPECT_EQ(b->drag, 1.f);
    }
    EXPECT_FALSE(anim->enabled());
    EXPECT_FALSE(character->getComponent<NavMeshAgent>()->enabled());
    EXPECT_FALSE(character->getComponent<Agent>()->enabled());
    run(6);
    // Every push has an upward share: the limbs are moving up on average.
    float up = 0.f;
    for (Rigidbody* b : bodies) up += b->velocity().y;
    EXPECT_GT(up / float(bodies.size()), 1.f);
    EXPECT_GT(hips->position().y, hipsHeight + 0.05f);
    // The floor stops the fall and the joints hold the body together: the lightest limbs may
    // stretch theirs in the first steps of a hard push, but they come back.
    run(120);
    for (Rigidbody* b : bodies) EXPECT_LT(glm::distance(b->position(), hips->position()), 0.8f) << b->gameObject()->name();
    for (Rigidbody* b : bodies) EXPECT_GT(b->position().y, -0.1f) << b->gameObject()->name();

    pressR();
    expectAnimated();
    EXPECT_EQ(bonePlaces(), joints) << "every limb is back at its joint";
    EXPECT_NEAR(glm::distance(Vec2(head->position().x, head->position().z), Vec2(root.x, root.z)), 0.f, 0.5f);
    EXPECT_GT(head->position().y, 1.4f);
    run(30);
    expectAnimated();
  }
}

TEST_F(Ragdoll, TheRestoredCharacterWandersAgain) {
  pressR();
  run(30);
  pressR();
  Vec3 p = character->transform().position();
  float farthest = 0.f;
  for (int i = 0; i < 30 * 60; ++i) {
    engine.step(kFrame);
    farthest = std::max(farthest, glm::distance(character->transform().position(), p));
  }
  EXPECT_GT(farthest, 2.f);
}
