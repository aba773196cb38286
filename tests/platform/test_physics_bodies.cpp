/*
 * Checks how rigid bodies respond to gravity, forces, drag, mass changes and mode switches, and
 * which colliders count as static. The Bodies tests build their own Engine, place boxes through
 * the scene helpers, advance time with Simulate or e.step, then read the result back from the
 * Rigidbody, the transform or a raycast. Impulses and velocity changes are read at once, while
 * plain forces need a following step before they show. Physics advances in fixed 0.02 s steps, on
 * which the expected numbers rest. A separate registry test checks component and field names
 * without running a simulation.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/reflect.h"
#include "tests/platform/physics_scene.h"

namespace hh::test {
namespace {

TEST(Bodies, FallsOntoTheFloorAndComesToRest) {
  Engine e;
  MakeFloor(e);
  Rigidbody* rb = MakeBody(e, "Crate", Vec3(0.f, 3.f, 0.f), Vec3(1.f));
  // Half a second of free fall covers about 1.2 m of the 2.5 m between the crate's underside and
  // the floor, so it is still in the air when the speed is read.
  Simulate(e, 0.5f);
  EXPECT_LT(rb->velocity().y, -3.f);  // falling freely: about g × 0.5 s
  EXPECT_GT(rb->velocity().y, -5.5f);
  Simulate(e, 3.f);
  // A 1 m cube at rest has its centre half an edge above the floor, at 0.5. The transform and the
  // body's own position are checked apart because both must agree.
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
  EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);
}

TEST(Bodies, ImpulseAtTheCentreGivesVelocityImpulseOverMass) {
  const float masses[] = {0.5f, 1.f, 4.f};
  for (float m : masses) {
    Engine e;
    Rigidbody* rb = MakeBody(e, "Ball", Vec3(0.f), Vec3(0.5f), m);
    rb->useGravity = false;
    e.step(1.0 / 60.0);
    rb->AddForce(Vec3(2.f, 0.f, -1.f), ForceMode::Impulse);
    // No step runs between the impulse and this read, so AddForce itself has to change the
    // velocity. With 0.5 kg, 2 / 0.5 gives 4 m/s; with 4 kg it gives 0.5 m/s.
    EXPECT_NEAR(rb->velocity().x, 2.f / m, 1e-4f) << "mass " << m;
    EXPECT_NEAR(rb->velocity().z, -1.f / m, 1e-4f) << "mass " << m;
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.f, 1e-5f);
    // A velocity change ignores the mass.
    rb->setVelocity(Vec3(0.f));
    rb->AddForce(Vec3(0.f, 3.f, 0.f), ForceMode::VelocityChange);
    // As an impulse, the same vector would give 6, 3 and 0.75 m/s for the three masses.
    EXPECT_NEAR(rb->velocity().y, 3.f, 1e-4f) << "mass " << m;
  }
}

TEST(Bodies, ForceActsOverTheNextStep) {
  Engine e;
  Rigidbody* rb = MakeBody(e, "Ball", Vec3(0.f), Vec3(0.5f), 2.f);
  rb->useGravity = false;
  e.step(1.0 / 60.0);
  rb->AddForce(Vec3(100.f, 0.f, 0.f));  // 100 N on 2 kg for one 0.02 s step
  // Several steps pass, but the force may count in just one of them: 100 / 2 × 0.02 = 1 m/s. A
  // force that stayed on would give about 5 m/s.
  Simulate(e, 0.1f);
  EXPECT_NEAR(rb->velocity().x, 1.f, 1e-3f);
}

TEST(Bodies, ForceOffTheCentreAlsoTurnsTheBody) {
  Engine e;
  Rigidbody* rb = MakeBody(e, "Limb", Vec3(0.f), Vec3(1.f));
  rb->useGravity = false;
  e.step(1.0 / 60.0);
  // The torque is the lever arm crossed with the impulse: (0.5, 0, 0) × (0, 0, 1) = (0, -0.5, 0),
  // hence a negative spin about Y. The linear part is not reduced by the offset.
  rb->AddForceAtPosition(Vec3(0.f, 0.f, 1.f), Vec3(0.5f, 0.f, 0.f), ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 1.f, 1e-4f);
  EXPECT_LT(rb->angularVelocity().y, -0.1f);  // pushed forward at its right side: turns left
}

TEST(Bodies, CarriedBodyIsWeightlessAndHeavilyDamped) {
  Engine e;
  Rigidbody* rb = MakeBody(e, "Cup", Vec3(0.f, 5.f, 0.f), Vec3(0.2f));
  Simulate(e, 0.2f);
  // What the player does when picking an object up.
  rb->angularDrag = 10.f;
  rb->drag = 10.f;
  rb->useGravity = false;
  // Bullet itself treats zero mass as static, so the body has to be given some small mass of its
  // own: the impulse further down must still move it.
  rb->mass = 0.f;
  rb->setVelocity(Vec3(0.f));
  // The cup has already been falling for 0.2 s, so the height to hold is read here and is no
  // longer 5.
  const float y = rb->transform().position().y;
  Simulate(e, 1.f);
  EXPECT_NEAR(rb->transform().position().y, y, 1e-3f);
  EXPECT_FALSE(rb->isKinematic);
  // Still a dynamic body: an impulse moves it, and the drag eats the speed quickly.
  rb->AddForce(Vec3(0.001f, 0.f, 0.f), ForceMode::Impulse);
  EXPECT_GT(rb->velocity().x, 0.5f);
  // At drag 10 a step keeps 1 / 1.2 of the speed, so 25 steps leave about 1 % of it.
  Simulate(e, 0.5f);
  EXPECT_LT(rb->velocity().x, 0.1f);
  // Thrown: gravity back on, mass 1, light drag.
  rb->useGravity = true;
  rb->mass = 1.f;
  rb->drag = 0.05f;
  rb->angularDrag = 0.f;
  rb->AddForce(Vec3(0.f, 0.f, 10.f), ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 10.f, 0.05f);
  // Light drag keeps 1 / 1.001 of the speed per step, about 9.75 m/s after 25 steps, while gravity
  // adds nearly 4.9 m/s downward.
  Simulate(e, 0.5f);
  EXPECT_LT(rb->velocity().y, -4.f);
  EXPECT_GT(rb->velocity().z, 9.5f);
}

TEST(Bodies, DragSlowsAsExpected) {
  const float drags[] = {0.f, 1.f, 10.f};
  for (float d : drags) {
    Engine e;
    Rigidbody* rb = MakeBody(e, "Puck", Vec3(0.f), Vec3(0.5f));
    rb->useGravity = false;
    rb->drag = d;
    e.step(1.0 / 60.0);
    rb->setVelocity(Vec3(1.f, 0.f, 0.f));
    Simulate(e, 0.5f);  // 25 steps of 0.02 s
    // A step divides the speed by 1 + d × 0.02. Over 25 steps that leaves 1 of the starting speed
    // for drag 0, about 0.61 for drag 1 and about 0.01 for drag 10.
    EXPECT_NEAR(rb->velocity().x, std::pow(1.f / (1.f + d * 0.02f), 25.f), 0.01f) << "drag " << d;
  }
}

TEST(Bodies, KinematicBodiesHoldStillUntilReleased) {
  Engine e;
  MakeFloor(e);
  Rigidbody* lock = MakeBody(e, "Lock", Vec3(0.f, 2.f, 0.f), Vec3(0.3f));
  lock->isKinematic = true;
  Simulate(e, 1.f);
  EXPECT_NEAR(lock->transform().position().y, 2.f, 1e-5f);
  lock->AddForce(Vec3(0.f, 0.f, 5.f), ForceMode::Impulse);  // ignored while kinematic
  lock->isKinematic = false;
  Simulate(e, 2.f);
  EXPECT_NEAR(lock->transform().position().y, 0.15f, 0.02f);
  // An impulse stored up until the release would have carried the lock away along +Z; it has to be
  // dropped, so the fall is straight down.
  EXPECT_NEAR(lock->transform().position().z, 0.f, 0.01f);
}

TEST(Bodies, KinematicBodyPushesDynamicOnes) {
  Engine e;
  MakeFloor(e);
  Rigidbody* crate = MakeBody(e, "Crate", Vec3(0.f, 0.5f, 2.f), Vec3(1.f));
  Rigidbody* door = MakeBody(e, "Door", Vec3(0.f, 1.f, 0.f), Vec3(2.f, 2.f, 0.2f));
  door->isKinematic = true;
  Simulate(e, 0.3f);
  for (int i = 0; i < 60; ++i) {
    door->transform().setPosition(Vec3(0.f, 1.f, i * 0.03f));
    e.step(1.0 / 60.0);
  }
  // The door's last position is 59 × 0.03 = 1.77, which puts its front face at 1.87. The crate's
  // near face began at 1.5, so it must be shoved about 0.37 m to make room.
  EXPECT_GT(crate->transform().position().z, 2.f + 0.3f);
}

TEST(Bodies, RagdollSwitchTurnsCollisionsBackOn) {
  Engine e;
  MakeFloor(e);
  Rigidbody* limb = MakeBody(e, "Limb", Vec3(0.f, 1.f, 0.f), Vec3(0.5f));
  limb->isKinematic = true;
  limb->detectCollisions = false;
  Rigidbody* ball = MakeBody(e, "Ball", Vec3(0.f, 3.f, 0.f), Vec3(0.3f));
  Simulate(e, 1.5f);
  EXPECT_NEAR(ball->transform().position().y, 0.15f, 0.02f);  // fell through the limb
  // The ray runs through the limb's centre, and the ball now lies well below it. A miss therefore
  // shows that switching collisions off hides the limb from casts as well as from bodies.
  EXPECT_FALSE(Physics::Raycast(Vec3(2.f, 1.f, 0.f), vec3::left, 4.f, LayerMask::all()));
  limb->isKinematic = false;
  limb->detectCollisions = true;
  limb->drag = 1.f;
  // No step separates the switch to dynamic from this force, so it must not be dropped as it would
  // be on a kinematic body. One 0.02 s step of 2000 N is an impulse of 40 N·s.
  limb->AddForceAtPosition(Vec3(0.f, 2000.f, 0.f), Vec3(0.f, 0.f, 0.f));
  Simulate(e, 0.05f);
  EXPECT_GT(limb->velocity().y, 10.f);
  RaycastHit hit;
  // The limb is flying upward by now, so the ray is aimed at its current height.
  EXPECT_TRUE(Physics::Raycast(Vec3(0.f, limb->transform().position().y, -5.f), vec3::forward, hit, 10.f));
  EXPECT_EQ(hit.rigidbody, limb);
}

TEST(Bodies, StaticTrianglesLeaveOutBodiesTriggersAndExcludedLayers) {
  Engine e;
  MakeFloor(e, 0.f, Vec3(10.f, 1.f, 10.f));
  GameObject* leaf = MakeBox(e, "Leaf", Vec3(0.f, 1.f, 3.f), Vec3(1.f, 2.f, 0.1f));
  leaf->setLayer(layers::DoorMainLayer);
  MakeBody(e, "Crate", Vec3(2.f, 0.5f, 0.f), Vec3(1.f));
  GameObject* zone = MakeBox(e, "Zone", Vec3(0.f, 1.f, 0.f), Vec3(2.f));
  zone->getComponent<BoxCollider>()->isTrigger = true;
  GameObject* ramp = e.createGameObject("Ramp");
  ramp->addComponent<MeshCollider>()->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, {0, 1, 2});
  // The mesh is given in local coordinates; this offset shows that the collected vertices are in
  // world space.
  ramp->transform().setPosition(Vec3(5.f, 0.f, 0.f));
  Simulate(e, 0.05f);

  std::vector<Vec3> v;
  std::vector<int> ix;
  e.module<PhysicsModule>()->collectStaticTriangles(v, ix, LayerMask::GetMask({"DoorMainLayer"}));
  // The mask names layers to leave out, which drops the leaf. The crate is dropped for having a
  // body and the zone for being a trigger.
  EXPECT_EQ(ix.size(), (12u + 1u) * 3u);  // the floor box and the ramp's triangle
  // The bounds start inside out, so the first vertex replaces both.
  Vec3 lo(1e9f), hi(-1e9f);
  for (int i : ix) {
    ASSERT_GE(i, 0);
    ASSERT_LT(i, static_cast<int>(v.size()));
    lo = glm::min(lo, v[i]);
    hi = glm::max(hi, v[i]);
  }
  EXPECT_NEAR(lo.x, -5.f, 1e-4f);
  EXPECT_NEAR(hi.x, 6.f, 1e-4f);  // ramp vertex at x = 5 + 1
  EXPECT_NEAR(hi.y, 1.f, 1e-4f);  // nothing from the door leaf (top at 2)
  v.clear();
  ix.clear();
  e.module<PhysicsModule>()->collectStaticTriangles(v, ix, LayerMask::none());
  // With nothing excluded the leaf's 12 triangles come back, but the crate and the zone stay out:
  // the mask has no say over bodies and triggers.
  EXPECT_EQ(ix.size(), (12u + 12u + 1u) * 3u);
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST(PhysicsRegistry, SceneFilesCanNameEveryPhysicsComponentAndField) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  } cases[] = {
      {"BoxCollider", {"isTrigger", "center", "size"}},
      {"SphereCollider", {"isTrigger", "center", "radius"}},
      {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
      {"MeshCollider", {"isTrigger", "center", "vertices", "indices", "primitive"}},
      {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "detectCollisions", "maxAngularVelocity"}},
      {"CharacterJoint", {"connectedBody", "anchor", "swingLimit", "twistLimit"}},
      {"CharacterController",
       {"center", "radius", "height", "stepOffset", "slopeLimit", "skinWidth", "minMoveDistance"}},
  };
  // Names are checked in one direction only: a listed field that is gone fails here, while a new
  // field goes unnoticed until it is added to the table.
  for (const Case& c : cases) {
    const ComponentType* t = ComponentRegistry::find(c.type);
    // Stops the test on an unknown type, since t is dereferenced right after.
    ASSERT_NE(t, nullptr) << c.type;
    for (const char* f : c.fields) EXPECT_NE(t->field(f), nullptr) << c.type << "." << f;
    auto made = t->create();
    EXPECT_EQ(made->typeName(), c.type);
  }
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST(Bodies, ColliderMovedUnderABodyJoinsIt) {
  Engine e;
  Rigidbody* rb = MakeBody(e, "Cart", Vec3(0.f, 5.f, 0.f), Vec3(1.f));
  rb->useGravity = false;
  GameObject* load = MakeBox(e, "Load", Vec3(3.f, 5.f, 0.f), Vec3(0.5f));
  Simulate(e, 0.1f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(3.f, 8.f, 0.f), vec3::down, hit, 5.f));
  EXPECT_EQ(hit.rigidbody, nullptr);
  // Until now the load was a static collider of its own, which is why the first cast found no
  // body. Changing the parent alone must hand its shape to the cart's body.
  load->transform().setParent(&rb->transform());
  Simulate(e, 0.1f);
  rb->setVelocity(Vec3(0.f, 0.f, 2.f));
  Simulate(e, 1.f);
  // The load rides along with the cart now, and casts name the cart's body.
  EXPECT_NEAR(load->transform().position().z, 2.f, 0.1f);
  ASSERT_TRUE(Physics::Raycast(load->transform().position() + Vec3(0.f, 3.f, 0.f), vec3::down, hit, 5.f));
  EXPECT_EQ(hit.rigidbody, rb);
  // The collider remains the load's own box even though the body is the cart's.
  EXPECT_EQ(hit.collider, load->getComponent<BoxCollider>());
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST(Bodies, BodiesUnderBodiesMoveOnTheirOwn) {
  // A two-limb chain, child created first so its write would come before its parent's.
  Engine e;
  MakeFloor(e);
  GameObject* upper = e.createGameObject("Upper");
  GameObject* lower = e.createGameObject("Lower");
  lower->transform().setParent(&upper->transform(), false);
  lower->transform().setLocalPosition(Vec3(3.f, 0.f, 0.f));
  lower->addComponent<BoxCollider>()->size = Vec3(0.5f);
  Rigidbody* lowerBody = lower->addComponent<Rigidbody>();
  upper->transform().setPosition(Vec3(0.f, 4.f, 0.f));
  upper->addComponent<BoxCollider>()->size = Vec3(0.5f);
  Rigidbody* upperBody = upper->addComponent<Rigidbody>();
  lowerBody->useGravity = false;  // the lower limb floats while the upper one falls
  Simulate(e, 2.f);
  EXPECT_NEAR(upper->transform().position().y, 0.25f, 0.02f);
  // The upper limb has dropped 3.75 m by now. Carried along like an ordinary child, the lower one
  // would have dropped as far, so its own simulated pose has to win over the parent's movement.
  EXPECT_NEAR(lower->transform().position().y, 4.f, 0.02f);
  EXPECT_NEAR(lowerBody->position().y, 4.f, 0.02f);
  EXPECT_LT(upperBody->velocity().y, 0.1f);
}

}  // namespace
}  // namespace hh::test
