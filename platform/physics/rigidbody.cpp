/*
 * Passes calls on a Rigidbody through to its Bullet body. Reads, pushes and wake-ups first go
 * through Live, which brings the body up to date, so a field changed just before a call already
 * counts in it. Enabling and disabling add and remove the body in the current physics module.
 * Without a module or body, reads fall back to zero or the object's transform, and writes do
 * nothing.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_world.h"
#include "platform/reflect.h"

namespace hh {

using namespace phys;

namespace {
// The Bullet body of `rb`, brought up to date with its fields first; null when it has none.
btRigidBody* Live(const Rigidbody* rb) {
  // The sync comes before the lookup, since a dirty topology may mean the entry for rb is out of
  // date.
  PhysicsModule* pm = PhysicsModule::current();
  if (!pm) return nullptr;
  auto& w = pm->world();
  if (w.topologyDirty) w.sync(false);
  BodyEntry* b = w.find(rb);
  if (!b) return nullptr;
  w.applyBodyState(*b);
  w.teleportBody(*b);
  return b->body.get();
}
}  // namespace

void Rigidbody::OnEnable() {
  if (auto* pm = PhysicsModule::current()) pm->addBody(this);
}

void Rigidbody::OnDisable() {
  if (auto* pm = PhysicsModule::current()) pm->removeBody(this);
}

Vec3 Rigidbody::velocity() const {
  btRigidBody* b = Live(this);
  return b ? hv(b->getLinearVelocity()) : Vec3(0.f);
}

void Rigidbody::setVelocity(const Vec3& v) {
  if (btRigidBody* b = Live(this)) {
    b->setLinearVelocity(bt(v));
    // Setting zero velocity leaves a sleeping body asleep; any other value must wake it or it
    // would not move.
    if (glm::dot(v, v) > 0.f) b->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  btRigidBody* b = Live(this);
  return b ? hv(b->getAngularVelocity()) : Vec3(0.f);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (btRigidBody* b = Live(this)) {
    b->setAngularVelocity(bt(w));
    if (glm::dot(w, w) > 0.f) b->activate(true);
  }
}

Vec3 Rigidbody::position() const {
  btRigidBody* b = Live(this);
  return b ? hv(b->getWorldTransform().getOrigin()) : transform().position();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  btRigidBody* b = Live(this);
  if (!b || isKinematic) return;
  // A sleeping body ignores impulses until woken.
  b->activate(true);
  // Bullet stores inverse mass, and zero means immovable, so m becomes 0 rather than a division by
  // zero. The mass-scaled modes cancel the body's mass: with inverse mass 0.5, m is 2, and an
  // acceleration of 3 is applied as force 6.
  const float m = b->getInvMass() > 0.f ? 1.f / b->getInvMass() : 0.f;
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(bt(force)); break;
    case ForceMode::Acceleration: b->applyCentralForce(bt(force * m)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(bt(force)); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(bt(force * m)); break;
  }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode) {
  btRigidBody* b = Live(this);
  if (!b || isKinematic) return;
  b->activate(true);
  const float m = b->getInvMass() > 0.f ? 1.f / b->getInvMass() : 0.f;
  // Bullet wants the offset from the centre of mass in world axes, not the world point itself. A
  // force of 10 along y at 2 along x gives a torque of 20 about z.
  btVector3 rel = bt(point) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b->applyForce(bt(force), rel); break;
    case ForceMode::Acceleration: b->applyForce(bt(force * m), rel); break;
    case ForceMode::Impulse: b->applyImpulse(bt(force), rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(bt(force * m), rel); break;
  }
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Live(this)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = Live(this);
  // False also when there is no body.
  return b && !b->isActive();
}

HH_COMPONENT(Rigidbody) {
  r.field("mass", &Rigidbody::mass);
  r.field("drag", &Rigidbody::drag);
  r.field("angularDrag", &Rigidbody::angularDrag);
  r.field("useGravity", &Rigidbody::useGravity);
  r.field("isKinematic", &Rigidbody::isKinematic);
  r.field("detectCollisions", &Rigidbody::detectCollisions);
  r.field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
}

}  // namespace hh
