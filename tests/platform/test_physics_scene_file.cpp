// Physics components written in a scene file and loaded by the real loader.
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "tests/platform/physics_scene.h"

namespace hh::test {
namespace {

// Each object in the scene text is checked through a result that depends on its fields, so a field
// that was ignored on loading would show as a wrong distance, height or speed.
TEST(PhysicsSceneFile, FieldsFromTheFileShapeTheWorld) {
  Engine e;
  std::string err;
  ASSERT_TRUE(SceneManager::LoadSceneTextNow(R"(
objects:
  - name: Floor
    position: [0, -0.5, 0]
    components:
      - type: BoxCollider
        size: [20, 1, 20]
  - name: Door
    layer: DoorMainLayer
    position: [0, 1, 4]
    components:
      - type: BoxCollider
        size: [2, 2, 0.2]
  - name: Key
    position: [3, 0.5, 0]
    components:
      - type: SphereCollider
        isTrigger: true
        radius: 0.6
  - name: Crate
    tag: Pick
    position: [-3, 2, 0]
    components:
      - type: BoxCollider
        size: [0.5, 0.5, 0.5]
      - type: Rigidbody
        mass: 2
        drag: 0.05
  - name: Player
    position: [0, 1.1, 0]
    components:
      - type: CharacterController
        radius: 0.4
        height: 1.8
        stepOffset: 0.25
        slopeLimit: 40
  - name: Ramp
    position: [6, 0.5, 0]
    components:
      - type: MeshCollider
        primitive: plane
)",
                                             err, "PhysicsRoom"))
      << err;
  // The crate drops 1.75 from y = 2, which takes about 0.6 s; the rest of the time lets it settle.
  Simulate(e, 1.5f);
  auto* cc = GameObject::find("Player")->getComponent<CharacterController>();
  ASSERT_NE(cc, nullptr);
  EXPECT_EQ(cc->radius, 0.4f);
  EXPECT_EQ(cc->slopeLimit, 40.f);
  auto* crate = GameObject::find("Crate")->getComponent<Rigidbody>();
  ASSERT_NE(crate, nullptr);
  // The floor's top is at -0.5 + 0.5 = 0, and half the crate's height is 0.25.
  EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.02f);  // fell and rests on the floor
  crate->AddForce(Vec3(1.f, 0.f, 0.f), ForceMode::Impulse);
  // An impulse of 1 on the mass of 2 from the file changes the speed by 1 / 2 = 0.5.
  EXPECT_NEAR(crate->velocity().x, 0.5f, 1e-3f);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0.f, 1.f, 1.f), vec3::forward, hit, 5.f, LayerMask::GetMask({"DoorMainLayer"})));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Door");
  // The door's near face is at 4 - 0.1 = 3.9, and the ray starts at z = 1.
  EXPECT_NEAR(hit.distance, 2.9f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(Vec3(3.f, 3.f, 0.f), vec3::down, hit, 5.f));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Key");
  // The sphere's top is at 0.5 + 0.6 = 1.1, so the ray from y = 3 travels 1.9. The key is a
  // trigger, so the hit also shows that a query with no trigger argument includes triggers.
  EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
  // The floor reaches x = 10 and lies under this ray as well. Hitting the ramp means that its
  // plane extends at least 2 from its centre at x = 6 and faces up.
  ASSERT_TRUE(Physics::Raycast(Vec3(8.f, 3.f, 0.f), vec3::down, hit, 5.f));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Ramp");
}

}  // namespace
}  // namespace hh::test
