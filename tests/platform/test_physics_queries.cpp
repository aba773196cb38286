/*
 * Casts rays and spheres into small scenes and checks which collider is reported and what the hit
 * record holds. The CastScene tests share three boxes in a row along +Z, so the name of the
 * nearest hit shows which filter was applied; the Casts tests build their own scene in a local
 * Engine. Queries go through static Physics calls with no engine passed in. Several tests move or
 * switch a collider and cast again without stepping the engine, so a query has to see the present
 * state of the scene.
 */
#include <gtest/gtest.h>

#include "platform/layers.h"
#include "tests/platform/physics_scene.h"

namespace hh::test {
namespace {

// Along +Z from the origin: a trigger at z = 2, a door leaf on "DoorMainLayer" at z = 5, a plain
// wall at z = 10.
class CastScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The box is 2 deep around z = 2, so the ray enters it at z = 1, ahead of the door and the
    // wall.
    trigger = MakeBox(e, "Zone", Vec3(0.f, 0.f, 2.f), Vec3(2.f));
    trigger->getComponent<BoxCollider>()->isTrigger = true;
    // Depth 1 around z = 5.5 puts the near face at z = 5; the wall's 10.5 gives 10 in the same
    // way. The distances expected below count on these faces.
    door = MakeBox(e, "Door", Vec3(0.f, 0.f, 5.5f), Vec3(3.f, 3.f, 1.f));
    door->setLayer(layers::DoorMainLayer);
    wall = MakeBox(e, "Wall", Vec3(0.f, 0.f, 10.5f), Vec3(3.f, 3.f, 1.f));
  }
  // The switch is static and outlives the fixture's engine, so a test that turns it off would
  // change the results of the tests after it.
  void TearDown() override { Physics::queriesHitTriggers = true; }

  // Casts from the origin along +Z and returns the name of the nearest object hit, or an empty
  // string on a miss, so that a miss can stand in a table of expected names.
  std::string first(LayerMask mask, QueryTriggerInteraction q, float reach = 20.f) {
    RaycastHit hit;
    if (!Physics::Raycast(Ray{Vec3(0.f), vec3::forward}, reach, hit, mask, q)) return "";
    return hit.collider->gameObject()->name();
  }

  Engine e;
  GameObject *trigger, *door, *wall;
};

TEST_F(CastScene, LayerMaskSelectsWhatTheRayHits) {
  using Q = QueryTriggerInteraction;
  const LayerMask doors = LayerMask::GetMask({"DoorMainLayer"});
  const LayerMask locks = LayerMask::GetMask({"LockLayer"});
  // Mask, trigger mode and reach are varied together. With ~doors the ray goes through the door
  // and reaches the wall at z = 10; with reach 4 it ends before the door's face at z = 5.
  struct Case {
    LayerMask mask;
    Q q;
    float reach;
    const char* expect;
  } cases[] = {
      {LayerMask::all(), Q::Ignore, 20.f, "Door"},
      {doors, Q::Ignore, 20.f, "Door"},
      {locks, Q::Ignore, 20.f, ""},
      {~doors, Q::Ignore, 20.f, "Wall"},
      {LayerMask::all(), Q::Ignore, 4.f, ""},  // the door is out of reach
      {LayerMask::all(), Q::Collide, 20.f, "Zone"},
      {doors, Q::Collide, 20.f, "Door"},  // the trigger's own layer is not in the mask
      {LayerMask::none(), Q::Collide, 20.f, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(first(c.mask, c.q, c.reach), c.expect) << "mask " << c.mask.value << " reach " << c.reach;
}

TEST_F(CastScene, GlobalTriggerSwitchDecidesForUseGlobal) {
  EXPECT_EQ(first(LayerMask::all(), QueryTriggerInteraction::UseGlobal), "Zone");
  // UseGlobal follows this switch, so the ray now skips the zone and meets the door. An explicit
  // Collide in the last check still finds the zone with the switch off.
  Physics::queriesHitTriggers = false;
  EXPECT_EQ(first(LayerMask::all(), QueryTriggerInteraction::UseGlobal), "Door");
  EXPECT_EQ(first(LayerMask::all(), QueryTriggerInteraction::Collide), "Zone");
}

TEST_F(CastScene, HitRecordsPointNormalAndDistance) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0.f), vec3::forward, hit, 20.f, LayerMask::all(), QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 5.f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 5.f, 1e-3f);
  // The normal points back against the ray, out of the face that was struck.
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
  // The door has no Rigidbody, so the transform is that of the collider's own object. With a body
  // it is the body's object, as the Enemy test below shows.
  EXPECT_EQ(hit.transform, &door->transform());
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(CastScene, SwitchedOffAndInactiveCollidersAreNotHit) {
  // No step runs between the switch and the cast: disabling a collider, enabling it and
  // deactivating its object must each count at once.
  door->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(first(LayerMask::all(), QueryTriggerInteraction::Ignore), "Wall");
  door->getComponent<BoxCollider>()->setEnabled(true);
  EXPECT_EQ(first(LayerMask::all(), QueryTriggerInteraction::Ignore), "Door");
  door->setActive(false);
  EXPECT_EQ(first(LayerMask::all(), QueryTriggerInteraction::Ignore), "Wall");
}

TEST_F(CastScene, MovedCollidersAreCastAgainstWhereTheyAreNow) {
  // The near face is now at 7.5 - 0.5 = 7. Scaling the depth from 1 to 3 further down moves it to
  // 7.5 - 1.5 = 6.
  door->transform().setPosition(Vec3(0.f, 0.f, 7.5f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0.f), vec3::forward, hit, 20.f, LayerMask::all(), QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 7.f, 1e-3f);
  // Scale applies to the shape.
  door->transform().setLocalScale(Vec3(1.f, 1.f, 3.f));
  ASSERT_TRUE(Physics::Raycast(Vec3(0.f), vec3::forward, hit, 20.f, LayerMask::all(), QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 6.f, 1e-3f);
}

TEST_F(CastScene, RayStartingInsideAColliderPassesOutOfIt) {
  RaycastHit hit;
  // The ray starts at the centre of the door, and the door is not reported; the next collider
  // ahead is.
  ASSERT_TRUE(Physics::Raycast(Vec3(0.f, 0.f, 5.5f), vec3::forward, hit, 20.f, LayerMask::all(),
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject(), wall);
}

TEST_F(CastScene, RaycastAllListsEveryHitNearestFirst) {
  auto hits = Physics::RaycastAll(Ray{Vec3(0.f), vec3::forward}, 20.f, LayerMask::all(), QueryTriggerInteraction::Collide);
  // An ASSERT, because the lines below index three entries and must not run on a shorter list.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject(), trigger);
  EXPECT_EQ(hits[1].collider->gameObject(), door);
  EXPECT_EQ(hits[2].collider->gameObject(), wall);
}

TEST(Casts, HitOnABodysChildColliderNamesTheBodysObject) {
  Engine e;
  GameObject* root = e.createGameObject("Enemy");
  root->transform().setPosition(Vec3(0.f, 0.f, 5.f));
  Rigidbody* rb = root->addComponent<Rigidbody>();
  rb->isKinematic = true;
  GameObject* limb = e.createGameObject("Arm");
  // The arm is placed relative to the root, so it ends up at (0, 1, 5), which is why the ray runs
  // at height 1.
  limb->transform().setParent(&root->transform(), false);
  limb->transform().setLocalPosition(Vec3(0.f, 1.f, 0.f));
  auto* col = limb->addComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0.f, 1.f, 0.f), vec3::forward, hit, 20.f));
  EXPECT_EQ(hit.collider, col);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, &root->transform());
  // The sphere's front is 0.5 before its centre: 5 - 0.5 = 4.5, and 8 - 0.5 = 7.5 after the move.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // The body carries its child along when its object moves.
  root->transform().setPosition(Vec3(0.f, 0.f, 8.f));
  ASSERT_TRUE(Physics::Raycast(Vec3(0.f, 1.f, 0.f), vec3::forward, hit, 20.f));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST(Casts, SphereCastFindsGroundAndItsSlope) {
  Engine e;
  MakeFloor(e);
  MakeBox(e, "Slope", Vec3(10.f, 0.f, 0.f), Vec3(4.f, 1.f, 4.f), AngleAxis(30.f, vec3::forward));
  GameObject* zone = MakeBox(e, "Zone", Vec3(0.f, 1.f, 0.f), Vec3(4.f, 0.2f, 4.f));
  zone->getComponent<BoxCollider>()->isTrigger = true;
  RaycastHit hit;
  // The ground probe of a player: radius 0.5 from 2 m up, straight down, triggers ignored.
  ASSERT_TRUE(Physics::SphereCast(Vec3(0.f, 2.f, 0.f), 0.5f, vec3::down, hit, 3.f, LayerMask::all(),
                                  QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Floor");
  // The distance is how far the sphere's centre travels, not the gap to the contact point: from y
  // = 2 down to 0.5 above the floor is 1.5.
  EXPECT_NEAR(hit.distance, 1.5f, 0.01f);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.f, 0.01f);
  ASSERT_TRUE(Physics::SphereCast(Vec3(0.f, 2.f, 0.f), 0.5f, vec3::down, hit, 3.f, LayerMask::all(),
                                  QueryTriggerInteraction::Collide));
  // The zone's top is at y = 1.1, above the floor, so it is met first once triggers count.
  EXPECT_EQ(hit.collider->gameObject(), zone);
  ASSERT_TRUE(Physics::SphereCast(Vec3(10.f, 3.f, 0.f), 0.5f, vec3::down, hit, 5.f));
  EXPECT_NEAR(Angle(hit.normal, vec3::up), 30.f, 0.5f);
  // Too short to reach.
  EXPECT_FALSE(Physics::SphereCast(Vec3(0.f, 2.f, 0.f), 0.5f, vec3::down, hit, 1.f, LayerMask::all(),
                                   QueryTriggerInteraction::Ignore));
}

TEST(Casts, SphereCastFromInsideTheCastersOwnCapsuleIgnoresIt) {
  Engine e;
  MakeFloor(e);
  Player p = MakePlayer(e, Vec3(0.f, 0.02f, 0.f));
  Simulate(e, 0.1f);
  RaycastHit hit;
  const Vec3 body = p.go->transform().position();
  // The sphere has the controller's own radius and starts at the player's position. A hit on the
  // player itself would hide the floor from a ground probe.
  ASSERT_TRUE(Physics::SphereCast(body, p.cc->radius, vec3::down, hit, p.cc->height * 0.5f, LayerMask::all(),
                                  QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Floor");
}

TEST(Casts, GravityIsTheWorldsAndCanBeChanged) {
  Engine e;
  EXPECT_EQ(Physics::gravity(), Vec3(0.f, -9.81f, 0.f));
  Rigidbody* rb = MakeBody(e, "Ball", Vec3(0.f, 10.f, 0.f), Vec3(0.5f));
  Physics::setGravity(Vec3(0.f, -2.f, 0.f));
  Simulate(e, 1.f);
  // One second at -2 gives a speed of -2; the tolerance allows for stepping.
  EXPECT_NEAR(rb->velocity().y, -2.f, 0.05f);
}

}  // namespace
}  // namespace hh::test
