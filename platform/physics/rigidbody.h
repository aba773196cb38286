// A physics body: moves its object by simulation (dynamic) or follows its transform (kinematic).
// Its shape is made of the solid colliders on its object and on children without a body of their
// own. The body's origin is its object's position (that is also where forces "at the centre" act).
//
// Fields are plain values so scene files can set them; they take effect at the next physics step,
// or at once when a velocity, force or position call needs them. Main thread only.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/physics.h"

namespace hh {

class Rigidbody : public Component {
 public:
  // kg. Zero or less on a dynamic body gives a feather-light body (0.001 kg) that still moves and
  // collides; the game zeroes the mass of a carried object, whose gravity it also switches off.
  float mass = 1.f;
  // Linear and angular drag, 1/s: each step the velocity is divided by (1 + drag × step).
  float drag = 0.f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Kinematic: not moved by forces or contacts; follows its transform and pushes dynamic bodies.
  bool isKinematic = false;
  // Off: the body and its colliders leave the world (no contacts, no casts, no triggers).
  bool detectCollisions = true;
  // rad/s; 0: no limit. A hard push far from the centre of a small body (a ragdoll's limb) would
  // otherwise spin it hundreds of turns a second and tear its joints.
  float maxAngularVelocity = 0.f;

  // m/s and rad/s in world axes.
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  // The body's world position (its object's position after the last step or teleport).
  Vec3 position() const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // Force at a world point: also turns the body by (point − position) × force.
  void AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode = ForceMode::Force);
  // Wakes a sleeping body.
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hh
