// Capsule character motor. It moves only when told (Move), sliding along walls, climbing steps up
// to stepOffset and slopes up to slopeLimit, and reports what it touched. The capsule stands
// upright whatever the object's rotation; its size ignores the object's scale.
//
// The capsule is a solid collider to everything else: casts hit it, it enters triggers (raising
// OnTriggerEnter/Exit on its object) and dynamic bodies bounce off it. It does not push bodies by
// itself, and bodies never shove it: after each move it calls OnControllerColliderHit on its
// object's components, once per collider touched, and game code decides what to push. Colliders on
// the motor's own object and its descendants (what the character carries) never block it.
// Main thread only.
#pragma once

#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace hh {

class CharacterController : public Collider {
 public:
  float radius = 0.5f;        // m
  float height = 2.f;         // m, total; never less than 2 × radius
  float stepOffset = 0.3f;    // m: highest ledge climbed without jumping
  float slopeLimit = 45.f;    // degrees: steeper ground acts as a wall and does not ground the motor
  float skinWidth = 0.08f;    // m: gap kept to surfaces (clamped to 0.001..0.1)
  float minMoveDistance = 0.001f;  // m: shorter moves do nothing
  // `center` (from Collider) is the capsule centre relative to the object's position, world axes.

  // Moves by `displacement` (metres, world). Returns and stores what the move touched.
  CollisionFlags Move(const Vec3& displacement);
  // True when the last move ended on ground no steeper than slopeLimit.
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  // Displacement actually made by the last move divided by the step length of that move, m/s.
  // Inside OnControllerColliderHit it is still the velocity of the move before.
  Vec3 velocity() const { return velocity_; }

  ShapeDesc shape() const override;

 private:
  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  Vec3 velocity_{0.f};
};

}  // namespace hh
