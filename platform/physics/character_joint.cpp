/*
 * Keeps one Bullet cone-twist constraint per enabled joint in step with the two bodies it ties.
 * Enabling or disabling the component adds or removes an entry in the world's list; the constraint
 * itself is made in syncJoints, which has to run after the bodies are built and before the
 * simulation step. Entries cache raw pointers to bodies, so dropConstraintsOf must run before a
 * Bullet body is freed, and forgetBody before a body entry is erased.
 */
#include "platform/physics/character_joint.h"

#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/reflect.h"

namespace hh {

using namespace phys;

void CharacterJoint::OnEnable() {
  if (auto* pm = PhysicsModule::current()) pm->addJoint(this);
}

void CharacterJoint::OnDisable() {
  if (auto* pm = PhysicsModule::current()) pm->removeJoint(this);
}

void PhysicsModule::addJoint(CharacterJoint* j) {
  auto& list = world_->joints;
  if (std::any_of(list.begin(), list.end(), [j](auto& e) { return e->joint == j; })) return;
  auto e = std::make_unique<JointEntry>();
  e->joint = j;
  list.push_back(std::move(e));
}

void PhysicsModule::removeJoint(CharacterJoint* j) {
  auto& list = world_->joints;
  auto it = std::find_if(list.begin(), list.end(), [j](auto& e) { return e->joint == j; });
  if (it == list.end()) return;
  // The Bullet world holds a raw pointer to the constraint, so it must let go before the entry
  // that owns it is erased.
  world_->dropConstraint(**it);
  list.erase(it);
}

void PhysicsModule::World::dropConstraint(JointEntry& j) {
  if (j.constraint) world.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.a = j.b = nullptr;
}

void PhysicsModule::World::forgetBody(const BodyEntry& b) {
  dropConstraintsOf(b.body.get());
  // Cached entries are cleared even on joints without a constraint, since syncJoints reads
  // j.own->rb and would follow a pointer to an erased entry.
  for (auto& j : joints) {
    if (j->own == &b) j->own = nullptr;
    if (j->other == &b) j->other = nullptr;
  }
}

void PhysicsModule::World::dropConstraintsOf(const btRigidBody* body) {
  if (!body) return;
  for (auto& j : joints)
    if (j->constraint && (j->a == body || j->b == body)) dropConstraint(*j);
}

void PhysicsModule::World::syncJoints() {
  for (auto& jp : joints) {
    JointEntry& j = *jp;
    CharacterJoint& cj = *j.joint;
    // Looking bodies up is a walk over every body; a ragdoll crowd has thousands of joints.
    Rigidbody* connected = cj.connectedBody.get();
    if (!j.own || j.own->rb->gameObject() != cj.gameObject()) j.own = find(cj.getComponent<Rigidbody>());
    if (!j.other || j.other->rb != connected) j.other = connected ? find(connected) : nullptr;
    BodyEntry* own = j.own;
    BodyEntry* other = j.other;
    bool usable = own && other && own != other && own->body && other->body && own->inWorld && other->inWorld &&
                  !(own->isKinematic && other->isKinematic);
    // A rebuilt body has a new btRigidBody address, which is why the Bullet pointers are compared
    // and not just the entries.
    if (j.constraint && (!usable || j.a != own->body.get() || j.b != other->body.get())) dropConstraint(j);
    if (j.constraint || !usable) continue;

    // The joint frame: its X axis (the twist axis of a cone-twist joint) along the limb, -Y.
    const Transform& t = cj.transform();
    btTransform frame(bt(t.rotation() * AngleAxis(-90.f, vec3::forward)), bt(t.transformPoint(cj.anchor)));
    // Both local frames come from one world frame, so the pose at this moment is the joint's zero
    // for swing and twist.
    btTransform inA = own->body->getWorldTransform().inverse() * frame;
    btTransform inB = other->body->getWorldTransform().inverse() * frame;
    auto c = std::make_unique<btConeTwistConstraint>(*own->body, *other->body, inA, inB);
    float swing = std::clamp(cj.swingLimit, 0.f, 180.f) * kDeg2Rad;
    float twist = std::clamp(cj.twistLimit, 0.f, 180.f) * kDeg2Rad;
    c->setLimit(swing, swing, twist);
    // The second argument turns off collision between the two linked bodies.
    world.addConstraint(c.get(), true);
    j.a = own->body.get();
    j.b = other->body.get();
    j.constraint = std::move(c);
  }
}

HH_COMPONENT(CharacterJoint) {
  r.field("connectedBody", &CharacterJoint::connectedBody);
  r.field("anchor", &CharacterJoint::anchor);
  r.field("swingLimit", &CharacterJoint::swingLimit);
  r.field("twistLimit", &CharacterJoint::twistLimit);
}

}  // namespace hh
