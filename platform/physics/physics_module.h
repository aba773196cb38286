// The physics world of one engine. It runs first among the modules in each fixed step:
//   1. bring the world up to date with the colliders' and bodies' fields and transforms,
//   2. one simulation step of the fixed step length,
//   3. write the dynamic bodies' placements to their transforms,
//   4. trigger notices: OnTriggerEnter/OnTriggerExit for pairs that began or ended overlapping.
// Leave notices are also sent at once when a collider inside a trigger is switched off, its object
// deactivated or destroyed. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/layers.h"
#include "platform/math.h"

namespace hh {

class Collider;
class Rigidbody;
class CharacterController;
class CharacterJoint;

class PhysicsModule : public EngineModule {
 public:
  explicit PhysicsModule(Engine& engine);
  ~PhysicsModule() override;

  int order() const override { return -100; }
  void fixedStep(float dt) override;
  void render() override;

  // Overlay of every collider's wireframe (triggers included) in the debug lines, drawn each
  // rendered frame while on. Off by default; nothing is drawn headless.
  void setDebugDraw(bool on) { debugDraw_ = on; }
  bool debugDraw() const { return debugDraw_; }

  Vec3 gravity() const;
  void setGravity(const Vec3& g);

  // World-space triangles of every enabled, solid collider that has no body, leaving out colliders
  // whose object's layer is in excludeLayers. Appends to the vectors (indices refer to `vertices`).
  // Spheres and capsules give their bounding boxes.
  void collectStaticTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices, LayerMask excludeLayers) const;

  // Brings the world up to date with fields and transforms now (steps and casts do it themselves).
  void syncTransforms();

  // Number of (trigger, collider) pairs overlapping after the last step.
  std::size_t triggerPairCount() const;

  // The engine's physics module (null when none is running).
  static PhysicsModule* current();

  // Internals shared by the physics sources.
  struct World;
  World& world() { return *world_; }
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void addBody(Rigidbody* b);
  void removeBody(Rigidbody* b);
  void addJoint(CharacterJoint* j);
  void removeJoint(CharacterJoint* j);

 private:
  std::unique_ptr<World> world_;
  Engine& engine_;
  bool debugDraw_ = false;
};

}  // namespace hh
