// Physics queries and shared physics types. Main thread only.
//
// Casts see the world as it was brought up to date at the start of the call: colliders whose
// transforms moved since the last physics step are moved first. Disabled colliders and colliders
// on inactive objects are not in the world, so casts never hit them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/layers.h"
#include "platform/math.h"

namespace hh {

class Collider;
class Rigidbody;
class Transform;
class CharacterController;

// How a cast treats trigger volumes. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// How AddForce interprets its vector.
//   Force: newtons, applied over the next physics step (mass matters).
//   Acceleration: m/s², applied over the next physics step (mass ignored).
//   Impulse: N·s, changes the velocity at once by impulse / mass.
//   VelocityChange: m/s, changes the velocity at once (mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// What a character motor's move touched, as a bit mask.
enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return CollisionFlags(std::uint32_t(a) | std::uint32_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return CollisionFlags(std::uint32_t(a) & std::uint32_t(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool Any(CollisionFlags f) { return std::uint32_t(f) != 0; }

struct RaycastHit {
  Vec3 point{0.f};     // world point of the hit
  Vec3 normal{0.f};    // unit surface normal at the hit, facing the caster
  float distance = 0;  // metres from the cast origin along its direction
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, null for a collider without one
  // The body's object's transform when the collider belongs to a body, else the collider's own.
  Transform* transform = nullptr;
};

// Contact notice of a character motor (OnControllerColliderHit). The pointers live until the end
// of the callback; keep Refs to hold on to them.
struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // null when the touched collider has no body
  Vec3 point{0.f};
  Vec3 normal{0.f};
  Vec3 moveDirection{0.f};  // unit direction of the move that touched it
  float moveLength = 0.f;   // metres the motor actually travelled in that move
  GameObject* gameObject() const;
  Transform* transform() const;
};

class Physics {
 public:
  // Whether casts with QueryTriggerInteraction::UseGlobal hit trigger volumes (default: they do).
  static bool queriesHitTriggers;

  // World gravity in m/s² (default (0, -9.81, 0)).
  static Vec3 gravity();
  static void setGravity(const Vec3& g);

  // Closest hit along the ray within maxDistance metres on a layer in `mask`. Colliders that
  // contain the ray's origin are not hit. False (and `hit` untouched) when nothing is hit.
  static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, LayerMask mask = LayerMask::all(),
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask = LayerMask::all(),
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                      LayerMask mask = LayerMask::all(),
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask = LayerMask::all(),
                                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Sweeps a sphere of `radius` from origin along direction. Colliders the sphere already overlaps
  // at its start are not hit. hit.point is the contact point, hit.distance how far the sphere's
  // centre travelled.
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask = LayerMask::all(),
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
};

}  // namespace hh
