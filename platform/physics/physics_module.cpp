/*
 * Mirrors the scene's colliders and bodies into a Bullet world, steps it and writes the results
 * back to the transforms. Adding a component just stores an entry and sets topologyDirty; sync
 * later gives colliders their kinds, builds shapes and bodies, and copies in transforms that
 * moved. A fixed step runs sync, joints, spin limits, simulation, write-back and trigger notices
 * in that order, while syncTransforms is the lighter pass for use between steps. Change stamps
 * record which transform state was last copied, so write-back refreshes them; otherwise the
 * simulation's own moves would look like teleports.
 */
#include "platform/physics/physics_module.h"

#include <algorithm>
#include <cmath>

#include "platform/debug_draw.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"

namespace hh {

using namespace phys;

HH_ENGINE_MODULE(PhysicsModule);

namespace {

// Bullet treats a mass of zero as immovable, so dynamic bodies are kept at or above this floor.
constexpr float kMinMass = 0.001f;

// Drag as the engine's game code expects it (v /= 1 + drag·dt each step) in Bullet's terms
// (v *= (1 − d)^dt).
float DampingFromDrag(float drag, float dt) {
  if (drag <= 0.f || dt <= 0.f) return 0.f;
  // Solving (1 − d)^dt = 1 / (1 + drag·dt) for d gives the next two lines. With drag 1 and dt
  // 0.02, perStep is about 0.980 and d = 1 − 0.980^50, about 0.63.
  float perStep = 1.f / (1.f + drag * dt);
  return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
}

// The floor keeps an object flattened to zero on one axis from producing a shape of no thickness.
Vec3 AbsScale(const Transform& t) {
  Vec3 s = glm::abs(t.lossyScale());
  return glm::max(s, Vec3(1e-4f));
}

// The tolerance absorbs rounding in the computed world scale, which would otherwise cause needless
// rebuilds of objects that merely turn.
bool ScaleChanged(const ColliderEntry& e) {
  return glm::any(glm::greaterThan(glm::abs(AbsScale(e.collider->transform()) - e.scale), Vec3(1e-5f)));
}

}  // namespace

PhysicsModule::World::World(Engine& e) : engine(e) {
  // This callback is what fills the pair caches of ghost objects. Without it updateTriggers would
  // find no overlaps.
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
  world.setGravity(bt(gravity));
  // Only moving bodies need their bounds refreshed each step; everything we move by hand
  // refreshes its own.
  world.setForceUpdateAllAabbs(false);
}

// The world holds raw pointers to what the entries own, so everything is taken out before the
// entries are destroyed. Constraints go first because they refer to the bodies.
PhysicsModule::World::~World() {
  for (auto& j : joints) dropConstraint(*j);
  for (auto& b : bodies) removeBodyFromWorld(*b);
  for (auto& c : colliders)
    if (c->object) world.removeCollisionObject(c->object.get());
}

ColliderEntry* PhysicsModule::World::find(const Collider* c) const {
  for (auto& e : colliders)
    if (e->collider == c) return e.get();
  return nullptr;
}

BodyEntry* PhysicsModule::World::find(const Rigidbody* b) const {
  for (auto& e : bodies)
    if (e->rb == b) return e.get();
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Building

void PhysicsModule::World::buildShape(ColliderEntry& e) {
  // The triangle shape points into the mesh without owning it, so the shape is freed first. If no
  // usable shape can be made, e.shape stays null and callers must cope with that.
  e.shape.reset();
  e.mesh.reset();
  e.desc = e.collider->shape();
  e.scale = AbsScale(e.collider->transform());
  const ShapeDesc& d = e.desc;
  const Vec3 s = e.kind == ColliderEntry::Kind::Character ? Vec3(1.f) : e.scale;
  switch (d.type) {
    case ShapeDesc::Type::Box: {
      Vec3 half = glm::max(glm::abs(d.size * s) * 0.5f, Vec3(1e-3f));
      auto box = std::make_unique<btBoxShape>(bt(half));
      // The margin is capped for thin boxes: one 0.02 m thick has a half extent of 0.01 and gets a
      // margin of 0.005 instead of 0.04.
      box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
      e.shape = std::move(box);
      break;
    }
    case ShapeDesc::Type::Sphere:
      e.shape = std::make_unique<btSphereShape>(std::max(1e-3f, std::abs(d.radius) * std::max({s.x, s.y, s.z})));
      break;
    case ShapeDesc::Type::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      // The radius follows the larger of the two scales across the axis. For a Y capsule of radius
      // 0.5 and height 2 at scale (2, 3, 1), r is 1, h is 6 and cyl is 4, because Bullet's capsule
      // height leaves out the caps.
      float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      float r = std::max(1e-3f, std::abs(d.radius) * across);
      float h = std::abs(d.height) * s[axis];
      float cyl = std::max(0.f, h - 2.f * r);
      if (axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (axis == 2) e.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else e.shape = std::make_unique<btCapsuleShape>(r, cyl);
      break;
    }
    case ShapeDesc::Type::Mesh: {
      if (!d.vertices || !d.indices || d.indices->size() < 3) break;
      const auto& v = *d.vertices;
      const auto& ix = *d.indices;
      if (e.kind == ColliderEntry::Kind::BodyPart) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which is then done once after the loop instead
        // of for each point.
        for (const Vec3& p : v) hull->addPoint(bt(p * s), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        e.shape = std::move(hull);
      } else {
        auto mesh = std::make_unique<btTriangleMesh>();
        // The i + 2 test drops one or two leftover indices at the end that do not make a full
        // triangle.
        for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
          int a = ix[i], b = ix[i + 1], c = ix[i + 2];
          int n = static_cast<int>(v.size());
          if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // bad index: skip the triangle
          mesh->addTriangle(bt(v[a] * s), bt(v[b] * s), bt(v[c] * s), false);
        }
        // When every triangle was rejected the shape stays null, and buildCollider then adds
        // nothing to the world.
        if (mesh->getNumTriangles() == 0) break;
        e.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        e.mesh = std::move(mesh);
      }
      break;
    }
  }
}

// Bullet poses carry no scale: the size is already baked into the shape, while transformPoint
// applies the scale to the centre offset. A character's centre is added in world axes, with no
// rotation or scale.
btTransform PhysicsModule::World::colliderPose(const ColliderEntry& e) const {
  const Transform& t = e.collider->transform();
  if (e.kind == ColliderEntry::Kind::Character)
    return btTransform(btQuaternion::getIdentity(), bt(t.position() + e.collider->center));
  return btTransform(bt(t.rotation()), bt(t.transformPoint(e.collider->center)));
}

void PhysicsModule::World::buildCollider(ColliderEntry& e) {
  buildShape(e);
  // Set even when no shape results, so assignKinds does not try again on each pass. A later change
  // of shape or scale still leads to a new attempt through sync.
  e.built = true;
  e.stamp = e.collider->transform().changeStamp();
  if (!e.shape) return;
  using K = ColliderEntry::Kind;
  if (e.kind == K::BodyPart) return;  // lives in its body's compound
  std::unique_ptr<btCollisionObject> o;
  // Bullet forms a pair only if each side's mask accepts the other's group. Static colliders
  // accept neither static nor kinematic ones, which saves pairs that could not move anyway.
  int group = kStatic, mask = kDynamic | kTrigger;
  if (e.kind == K::Trigger) {
    o = std::make_unique<btPairCachingGhostObject>();
    o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    group = kTrigger;
    // A trigger carried by a body also senses static colliders; one without a body leaves them
    // out, as then neither side would have a body.
    mask = kDynamic | kKinematic | kCharacter | (e.body ? kStatic : 0);
  } else if (e.kind == K::Character) {
    o = std::make_unique<btCollisionObject>();
    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    // With forced bounds updates off, the world refreshes just active objects, so the motor's
    // collider has to stay awake.
    o->setActivationState(DISABLE_DEACTIVATION);
    group = kCharacter;
    mask = kDynamic | kTrigger;
  } else {
    o = std::make_unique<btCollisionObject>();
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Asleep, the world leaves its bounds alone each step; moving it refreshes them by hand.
    o->setActivationState(ISLAND_SLEEPING);
  }
  o->setCollisionShape(e.shape.get());
  o->setWorldTransform(colliderPose(e));
  // The index says which entry type the pointer leads to, and readers must check it before
  // casting. Entries are held by unique_ptr, so their addresses survive growth of the list.
  o->setUserPointer(&e);
  o->setUserIndex(kOwnerCollider);
  o->setFriction(0.6f);
  world.addCollisionObject(o.get(), group, mask);
  e.object = std::move(o);
}

// Takes the collider out of the world, or out of its body's compound, and leaves the entry at kind
// None with no body. A caller that wants to build it again must save both values first, as sync
// does.
void PhysicsModule::World::teardownCollider(ColliderEntry& e) {
  if (e.object) {
    world.removeCollisionObject(e.object.get());
    e.object.reset();
  }
  if (e.kind == ColliderEntry::Kind::BodyPart && e.body) {
    BodyEntry* b = e.body;
    b->parts.erase(std::remove(b->parts.begin(), b->parts.end(), &e), b->parts.end());
    // The compound still points at this shape: rebuild it before the shape goes.
    rebuildBody(*b);
  }
  e.shape.reset();
  e.mesh.reset();
  e.body = nullptr;
  e.kind = ColliderEntry::Kind::None;
  e.built = false;
}

// Constraints refer to the body and must leave the world before it does. The inWorld flag makes a
// second call harmless.
void PhysicsModule::World::removeBodyFromWorld(BodyEntry& b) {
  dropConstraintsOf(b.body.get());
  if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

// Makes a fresh btRigidBody and compound from the current parts, placed at the object's transform.
// Linear and angular velocity are carried over for a dynamic body. Joint constraints on the old
// body are dropped here and come back in the next syncJoints.
void PhysicsModule::World::rebuildBody(BodyEntry& b) {
  btVector3 lin(0, 0, 0), ang(0, 0, 0);
  if (b.body) {
    lin = b.body->getLinearVelocity();
    ang = b.body->getAngularVelocity();
  }
  removeBodyFromWorld(b);
  // The body goes before the compound it uses as its shape.
  b.body.reset();
  b.compound.reset();

  Rigidbody& rb = *b.rb;
  const Transform& t = rb.transform();
  btTransform pose(bt(t.rotation()), bt(t.position()));
  btTransform inv = pose.inverse();
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
  b.standIns.clear();
  for (ColliderEntry* p : b.parts) {
    if (!p->shape) {
      // Keep child indices equal to part indices with an empty stand-in.
      p->localInBody = btTransform::getIdentity();
      b.standIns.push_back(std::make_unique<btEmptyShape>());
      b.compound->addChildShape(p->localInBody, b.standIns.back().get());
      continue;
    }
    // The part's pose is expressed relative to the body. syncing later compares against this value
    // to see whether a child object has moved.
    p->localInBody = inv * colliderPose(*p);
    b.compound->addChildShape(p->localInBody, p->shape.get());
  }

  b.isKinematic = rb.isKinematic;
  b.mass = rb.mass;
  b.detectCollisions = rb.detectCollisions;
  float mass = b.isKinematic ? 0.f : std::max(kMinMass, rb.mass);
  btVector3 inertia(0, 0, 0);
  if (!b.isKinematic) {
    // An empty compound has no extent to compute inertia from, so a tenth of the mass is used
    // about each axis: 10 kg gives 1 kg·m², and torque can still turn the body.
    if (b.parts.empty()) inertia = btVector3(mass, mass, mass) * 0.1f;
    else b.compound->calculateLocalInertia(mass, inertia);
  }
  if (!b.motion) b.motion = std::make_unique<btDefaultMotionState>(pose);
  // The motion state outlives rebuilds, and a new Bullet body takes its starting pose from it, so
  // an old pose must be overwritten before construction.
  b.motion->m_graphicsWorldTrans = pose;
  btRigidBody::btRigidBodyConstructionInfo ci(mass, b.motion.get(), b.compound.get(), inertia);
  ci.m_friction = 0.6f;
  b.body = std::make_unique<btRigidBody>(ci);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kOwnerBody);
  int group = kDynamic;
  int mask = kStatic | kDynamic | kKinematic | kCharacter | kTrigger;
  if (b.isKinematic) {
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    group = kKinematic;
    mask = kDynamic | kTrigger;
  } else {
    b.body->setLinearVelocity(lin);
    b.body->setAngularVelocity(ang);
  }
  if (b.parts.empty() || !rb.detectCollisions) {
    // Still simulated (it falls, it can be pushed by forces), but touches nothing; casts skip it.
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    mask = 0;
  }
  b.drag = -1;  // applyBodyState sets damping and gravity
  world.addRigidBody(b.body.get(), group, mask);
  b.inWorld = true;
  // Cleared before applyBodyState, which calls back into this method for a dirty body and would
  // recurse without end.
  b.dirty = false;
  b.stamp = t.changeStamp();
  applyBodyState(b);
}

// Brings the Bullet body in line with the Rigidbody's plain fields by the cheapest route: in place
// where possible, by rebuildBody when the kind, collision setting or parts changed or no body
// exists yet.
void PhysicsModule::World::applyBodyState(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  // Masses are compared after the floor is applied, so going from 0 to 0.0005 kg still simulates
  // 0.001 kg and changes nothing.
  if (b.dirty || !b.body || rb.isKinematic != b.isKinematic || rb.detectCollisions != b.detectCollisions ||
      (!rb.isKinematic && std::max(kMinMass, rb.mass) != std::max(kMinMass, b.mass))) {
    if (!b.dirty && b.body && rb.mass != b.mass && rb.isKinematic == b.isKinematic &&
        rb.detectCollisions == b.detectCollisions) {
      // Mass alone: change it in place so contacts and velocity carry on.
      float m = std::max(kMinMass, rb.mass);
      btVector3 inertia(m * 0.1f, m * 0.1f, m * 0.1f);
      if (!b.parts.empty()) b.compound->calculateLocalInertia(m, inertia);
      b.body->setMassProps(m, inertia);
      // The world-space inverse inertia is derived from the values just set and would otherwise
      // stay at the old mass until Bullet next updates it.
      b.body->updateInertiaTensor();
      b.mass = rb.mass;
    } else {
      rebuildBody(b);
      // rebuildBody ends by calling this method on the new body, so the rest has already been
      // applied.
      return;
    }
  }
  b.mass = rb.mass;
  const float dt = engine.time().fixedDeltaTime;
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    b.body->setDamping(DampingFromDrag(rb.drag, dt), DampingFromDrag(rb.angularDrag, dt));
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
  }
  // World gravity is written into every body when it joins the world; a weightless body must
  // say so with the flag or it falls again after the next add.
  int flags = b.body->getFlags();
  flags = rb.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
  b.body->setFlags(flags);
  b.body->setGravity(rb.useGravity ? bt(gravity) : btVector3(0, 0, 0));
  // A sleeping body would hang where it is after gravity is switched on, so the change wakes it.
  if (rb.useGravity != b.useGravity) b.body->activate(true);
  b.useGravity = rb.useGravity;
}

// Picks each collider's kind by precedence: character motor, trigger, part of a body, static.
// Entries whose kind and body still match are left alone, which keeps their Bullet objects and
// contacts.
void PhysicsModule::World::assignKinds() {
  using K = ColliderEntry::Kind;
  for (auto& up : colliders) {
    ColliderEntry& e = *up;
    Collider* c = e.collider;
    K want = K::Static;
    BodyEntry* body = nullptr;
    if (Rigidbody* rb = c->attachedRigidbody()) body = find(rb);
    // A motor stands alone even under a Rigidbody, so its body is cleared. A trigger keeps its
    // body, which widens its mask, but does not join the compound.
    if (dynamic_cast<CharacterController*>(c)) want = K::Character, body = nullptr;
    else if (c->isTrigger) want = K::Trigger;
    else if (body) want = K::BodyPart;
    if (e.built && e.kind == want && e.body == body) continue;
    teardownCollider(e);
    e.kind = want;
    e.body = body;
    buildCollider(e);
    if (want == K::BodyPart) {
      body->parts.push_back(&e);
      // The compound is rebuilt later in sync, so a body gaining ten colliders in one pass is not
      // rebuilt for each addition.
      body->dirty = true;
    }
  }
  topologyDirty = false;
}

void PhysicsModule::World::syncPose(ColliderEntry& e) {
  std::uint64_t s = e.collider->transform().changeStamp();
  // A body part has no Bullet object of its own; its stamp is brought up to date and its body
  // carries it.
  if (s == e.stamp || !e.object) {
    e.stamp = s;
    return;
  }
  e.stamp = s;
  e.object->setWorldTransform(colliderPose(e));
  // Static objects sleep and the world skips their bounds, so without this casts and pairs would
  // still find the collider at its old place.
  world.updateSingleAabb(e.object.get());
}

// A stamp that differs from the stored one means something other than the simulation moved the
// transform. The body jumps there, and a dynamic one keeps its velocity and wakes.
void PhysicsModule::World::teleportBody(BodyEntry& b) {
  const Transform& t = b.rb->transform();
  std::uint64_t s = t.changeStamp();
  if (s == b.stamp || !b.body) return;
  b.stamp = s;
  btTransform pose(bt(t.rotation()), bt(t.position()));
  b.motion->m_graphicsWorldTrans = pose;
  if (!b.isKinematic) {
    b.body->setWorldTransform(pose);
    // Set for dynamic bodies, so Bullet does not report a pose from the old place. Bullet derives
    // a kinematic body's velocity from the gap between this transform and the new pose, so setting
    // it there would lose the motion.
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
  } else {
    // Kinematic bodies read their motion state each step and get a velocity from the change.
    b.body->setWorldTransform(pose);
  }
  if (b.inWorld) world.updateSingleAabb(b.body.get());
}

// Runs in a fixed order: kinds, shapes, bodies, placements, each relying on the one before. With
// `full` set, shape fields and body settings are all compared; without it, work is limited to what
// moved, is dirty or changed kind.
void PhysicsModule::World::sync(bool full) {
  using K = ColliderEntry::Kind;
  for (auto& e : colliders) {
    if (e->kind == K::Character || e->kind == K::None) continue;
    // isTrigger is a plain field that can change without notice, so it is compared here on each
    // pass.
    if ((e->kind == K::Trigger) != e->collider->isTrigger) topologyDirty = true;
    // A collider that moved may have been given a new parent, and with it a body.
    if (full && !topologyDirty && e->collider->transform().changeStamp() != e->stamp) {
      Rigidbody* rb = e->collider->attachedRigidbody();
      // Most moved colliders still sit on their body: skip the walk over every body for them.
      if (e->body && e->body->rb == rb) continue;
      BodyEntry* want = rb ? find(rb) : nullptr;
      if (want != e->body) topologyDirty = true;
    }
  }
  if (topologyDirty) assignKinds();
  // Shape fields are looked at once per step; casts between steps only need placements (and the
  // scale of what moved).
  for (auto& e : colliders) {
    bool changed;
    if (full) {
      changed = !(e->collider->shape() == e->desc) || ScaleChanged(*e);
    } else {
      changed = e->collider->transform().changeStamp() != e->stamp && ScaleChanged(*e);
    }
    if (!changed) continue;
    if (e->kind == K::BodyPart) {
      buildShape(*e);
      // The compound still points at the shape just freed. Marking the body dirty makes
      // applyBodyState replace the compound further down in this same pass.
      if (e->body) e->body->dirty = true;
    } else {
      // teardownCollider clears both fields, and buildCollider needs them.
      K k = e->kind;
      BodyEntry* body = e->body;
      teardownCollider(*e);
      e->kind = k;
      e->body = body;
      buildCollider(*e);
    }
  }
  for (auto& b : bodies) {
    if (!b->dirty && full) {
      // A solid child moved relative to its body: move its part of the compound.
      const Transform& t = b->rb->transform();
      btTransform inv = btTransform(bt(t.rotation()), bt(t.position())).inverse();
      for (std::size_t i = 0; i < b->parts.size(); ++i) {
        ColliderEntry* p = b->parts[i];
        if (!p->shape || p->collider->gameObject() == b->rb->gameObject()) continue;
        btTransform local = inv * colliderPose(*p);
        // The limits are about 0.1 mm of movement and about half a degree of turn. The absolute
        // value is needed because a quaternion and its negative are the same rotation.
        if ((local.getOrigin() - p->localInBody.getOrigin()).length2() > 1e-8f ||
            std::abs(local.getRotation().dot(p->localInBody.getRotation())) < 0.99999f) {
          p->localInBody = local;
          // Part i is child i of the compound, which holds because rebuildBody adds an empty child
          // for parts without a shape.
          b->compound->updateChildTransform(static_cast<int>(i), local);
        }
      }
    }
    if (full || b->dirty) applyBodyState(*b);
  }
  // Stamps are refreshed last, because the passes above use an outdated stamp to recognise what
  // moved.
  for (auto& e : colliders) syncPose(*e);
  for (auto& b : bodies) teleportBody(*b);
}

// ---------------------------------------------------------------------------------------
// Stepping and triggers

void PhysicsModule::World::limitSpin(float dt, bool beforeStep) {
  // Called on both sides of the simulation step: first to trim torque that would overshoot, then
  // to cut spin gained in the step itself, such as from contacts. A limit of zero, below zero or
  // NaN means no limit.
  for (auto& b : bodies) {
    float limit = b->rb->maxAngularVelocity;
    if (!(limit > 0.f) || !b->body || !b->inWorld || b->isKinematic) continue;
    btRigidBody& body = *b->body;
    btVector3 w = body.getAngularVelocity();
    if (beforeStep) {
      // Scale this step's torque down so that it cannot spin the body past the limit.
      btVector3 torque = body.getTotalTorque();
      if (torque.fuzzyZero()) continue;
      btVector3 next = w + body.getInvInertiaTensorWorld() * torque * dt;
      float len = next.length();
      if (len <= limit) continue;
      btVector3 force = body.getTotalForce();
      // With a limit of 7 rad/s, a spin of 5 and torque adding 4 about the same axis, room is 2
      // and grow is 4, so half the torque is applied and the spin ends at 7.
      float room = std::max(0.f, limit - w.length());
      float grow = (next - w).length();
      float k = grow > 0.f ? std::min(1.f, room / grow) : 0.f;
      // This clears force as well as torque, so the force read above is put back unchanged.
      body.clearForces();
      body.applyCentralForce(force);
      body.applyTorque(torque * k);
    } else if (w.length() > limit) {
      // Scaling the whole vector lowers the speed and keeps the axis.
      body.setAngularVelocity(w * (limit / w.length()));
    }
  }
}

void PhysicsModule::World::step(float dt) {
  sync(true);
  // Joints need bodies that are built and in the world, so they follow sync, which may have
  // dropped constraints by rebuilding bodies.
  syncJoints();
  limitSpin(dt, true);
  // One sub-step of exactly the fixed length: the engine already runs fixed steps.
  world.stepSimulation(dt, 1, dt);
  limitSpin(dt, false);
  // Parents first: writing a parent body moves its children's transforms, which their own
  // writes then put right (limbs of a ragdoll are bodies under bodies).
  std::vector<std::pair<int, BodyEntry*>> moved;
  for (auto& b : bodies) {
    // Kinematic bodies are driven by their transforms and sleeping ones have not moved, so neither
    // is written back.
    if (!b->body || !b->inWorld || b->isKinematic || !b->body->isActive()) continue;
    int depth = 0;
    for (const Transform* p = b->rb->transform().parent(); p; p = p->parent()) ++depth;
    moved.emplace_back(depth, b.get());
  }
  std::stable_sort(moved.begin(), moved.end(), [](auto& x, auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : moved) {
    Transform& t = b->rb->transform();
    const btTransform& w = b->body->getWorldTransform();
    t.setPosition(hv(w.getOrigin()));
    t.setRotation(hq(w.getRotation()));
  }
  // Taken after the writes, so the next teleportBody does not mistake them for moves by game code.
  // A kinematic body under a moved parent keeps its old stamp and follows at the next sync.
  for (auto& [depth, b] : moved) b->stamp = b->rb->transform().changeStamp();
  // Triggers carried by moving bodies follow them before overlaps are judged.
  for (auto& e : colliders) syncPose(*e);
  updateTriggers();
}

namespace {
// Records whether two objects really penetrate and which children of the other object's compound
// are involved, each child once.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  std::vector<int> children;
  bool any = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet also reports points that are merely close; a distance of zero or more is not an
    // overlap.
    if (cp.getDistance() >= 0.f) return 0;
    any = true;
    // Bullet may hand over the two objects in either order, so the side is found by comparing with
    // `self`.
    bool selfIs0 = w0->getCollisionObject() == self;
    int idx = selfIs0 ? i1 : i0;
    // For a compound's child the contact index can be -1, and the number is then taken from the
    // wrapper.
    if (idx < 0) idx = selfIs0 ? w1->m_index : w0->m_index;
    if (std::find(children.begin(), children.end(), idx) == children.end()) children.push_back(idx);
    return 0;
  }
};
}  // namespace

// Builds the set of pairs that overlap now and compares it with the set from the last step: pairs
// that vanished get an exit notice, new ones an enter notice.
void PhysicsModule::World::updateTriggers() {
  using K = ColliderEntry::Kind;
  // Broadphase pairs as of the placements after this step, not before it.
  world.updateAabbs();
  broadphase.calculateOverlappingPairs(&dispatcher);

  std::map<std::pair<std::uint64_t, std::uint64_t>, Pair> now;
  for (auto& up : colliders) {
    ColliderEntry& t = *up;
    if (t.kind != K::Trigger || !t.object) continue;
    auto* ghost = static_cast<btPairCachingGhostObject*>(t.object.get());
    auto& arr = ghost->getOverlappingPairCache()->getOverlappingPairArray();
    std::vector<const btCollisionObject*> others;
    for (int i = 0; i < arr.size(); ++i) {
      auto* a = static_cast<const btCollisionObject*>(arr[i].m_pProxy0->m_clientObject);
      auto* b = static_cast<const btCollisionObject*>(arr[i].m_pProxy1->m_clientObject);
      // The ghost can be on either side of a cached pair.
      others.push_back(a == ghost ? b : a);
    }
    for (const btCollisionObject* o : others) {
      if (o->getUserIndex() == kOwnerCollider) {
        auto* oe = static_cast<const ColliderEntry*>(o->getUserPointer());
        if (oe->kind == K::Trigger) continue;  // trigger volumes do not sense each other
      }
      OverlapCallback cb;
      cb.self = ghost;
      // The cached pairs merely have overlapping bounding boxes, so the actual shapes are tested
      // here.
      world.contactPairTest(ghost, const_cast<btCollisionObject*>(o), cb);
      if (!cb.any) continue;
      std::vector<Collider*> hit;
      if (o->getUserIndex() == kOwnerBody) {
        auto* be = static_cast<const BodyEntry*>(o->getUserPointer());
        for (int idx : cb.children)
          if (idx >= 0 && idx < static_cast<int>(be->parts.size())) hit.push_back(be->parts[idx]->collider);
        // If no child number was usable, the body's first part is reported rather than losing the
        // overlap.
        if (hit.empty() && !be->parts.empty()) hit.push_back(be->parts.front()->collider);
      } else {
        hit.push_back(resolve(o, -1));
      }
      for (Collider* oc : hit) {
        if (!oc || oc->gameObject() == t.collider->gameObject()) continue;
        Rigidbody* tb = t.collider->attachedRigidbody();
        if (tb && tb == oc->attachedRigidbody()) continue;  // a body does not trigger itself
        // Keying by instance ids folds repeated finds of the same two colliders into one pair and
        // lets the sets be compared without touching the colliders.
        now[{t.collider->instanceId(), oc->instanceId()}] = Pair{t.collider, oc};
      }
    }
  }

  std::vector<Pair> left, entered;
  for (auto& [k, p] : pairs)
    if (!now.count(k)) left.push_back(p);
  for (auto& [k, p] : now)
    if (!pairs.count(k)) entered.push_back(p);
  // Stored before any callback runs. A callback that disables a collider reaches removeCollider,
  // which edits `pairs`, and the enter loop below looks there to see whether its pair still
  // stands.
  pairs = std::move(now);
  for (const Pair& p : left) dispatchPair(p, false);
  for (const Pair& p : entered) {
    // An earlier notice may have switched one of them off already.
    if (!p.trigger || !p.other) continue;
    if (!pairs.count({p.trigger->instanceId(), p.other->instanceId()})) continue;
    dispatchPair(p, true);
  }
}

namespace {
void Notify(GameObject* go, bool enter, Collider* other) {
  if (!go || !go->alive() || !other) return;
  // Callbacks may add or destroy components, so the list is copied first and each reference is
  // checked again just before its call.
  std::vector<Ref<Component>> targets;
  for (auto& c : go->components()) targets.emplace_back(c.get());
  Ref<Collider> keep(other);
  for (auto& r : targets) {
    Component* c = r.get();
    if (!c || !keep) continue;
    if (enter) c->OnTriggerEnter(keep.get());
    else c->OnTriggerExit(keep.get());
  }
}

void NotifySide(Collider* self, bool enter, Collider* other) {
  if (!self) return;
  GameObject* go = self->gameObject();
  // The body is looked up before the first notice, because a callback may change the hierarchy.
  // When collider and body share an object, it is told once.
  Rigidbody* rb = self->attachedRigidbody();
  GameObject* bodyGo = rb ? rb->gameObject() : nullptr;
  Notify(go, enter, other);
  if (bodyGo && bodyGo != go) Notify(bodyGo, enter, other);
}
}  // namespace

void PhysicsModule::World::dispatchPair(const Pair& p, bool enter) {
  Ref<Collider> t = p.trigger, o = p.other;
  if (!t && !o) return;
  // Both sides hear of it: the volume learns who came, the visitor learns where it is.
  if (t && o) NotifySide(t.get(), enter, o.get());
  // Both references are tested again, since the first side's callbacks may have destroyed either
  // collider.
  if (t && o) NotifySide(o.get(), enter, t.get());
}

// ---------------------------------------------------------------------------------------
// Module

PhysicsModule::PhysicsModule(Engine& engine) : world_(std::make_unique<World>(engine)), engine_(engine) {}

namespace {
// Passes Bullet's wireframe lines and warnings to the engine's own drawing and log; contact points
// and text are dropped.
class LineSink : public btIDebugDraw {
 public:
  void drawLine(const btVector3& a, const btVector3& b, const btVector3& c) override {
    DebugDraw::Line(hv(a), hv(b), Vec4(c.x(), c.y(), c.z(), 1.f));
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char* text) override { Debug::LogWarning(text); }
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int) override {}
  int getDebugMode() const override { return DBG_DrawWireframe; }
};
}  // namespace

void PhysicsModule::render() {
  if (!debugDraw_ || engine_.headless()) return;
  LineSink sink;
  world_->world.setDebugDrawer(&sink);
  world_->world.debugDrawWorld();
  // The sink lives on this stack frame, so the world must not keep its address after the return.
  world_->world.setDebugDrawer(nullptr);
}
PhysicsModule::~PhysicsModule() = default;

// Returns null when there is no engine, and the components' enable and disable hooks test for
// that.
PhysicsModule* PhysicsModule::current() {
  Engine* e = Engine::currentOrNull();
  return e ? e->module<PhysicsModule>() : nullptr;
}

void PhysicsModule::fixedStep(float dt) { world_->step(dt); }

Vec3 PhysicsModule::gravity() const { return world_->gravity; }

void PhysicsModule::setGravity(const Vec3& g) {
  world_->gravity = g;
  world_->world.setGravity(bt(g));
  // The flipped flag also makes applyBodyState wake the body, so one at rest reacts to the new
  // gravity.
  for (auto& b : world_->bodies) {
    b->useGravity = !b->rb->useGravity;  // forces applyBodyState to rewrite the body's gravity
    if (b->body) world_->applyBodyState(*b);
  }
}

void PhysicsModule::syncTransforms() { world_->sync(false); }

std::size_t PhysicsModule::triggerPairCount() const { return world_->pairs.size(); }

// A second call for the same collider does nothing. No Bullet object exists until the next sync
// assigns a kind.
void PhysicsModule::addCollider(Collider* c) {
  if (world_->find(c)) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = c;
  world_->colliders.push_back(std::move(e));
  world_->topologyDirty = true;
}

void PhysicsModule::removeCollider(Collider* c) {
  auto& list = world_->colliders;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& e) { return e->collider == c; });
  if (it == list.end()) return;
  // Teardown comes before the erase, because the Bullet world or a body's compound still points at
  // what the entry owns.
  world_->teardownCollider(**it);
  list.erase(it);
  // Whatever it was inside of, or whatever was inside of it, hears that it left.
  std::vector<World::Pair> left;
  std::uint64_t id = c->instanceId();
  // Pairs are erased and copied aside before any notice goes out, since a callback may remove
  // further colliders and change this map under the loop.
  for (auto p = world_->pairs.begin(); p != world_->pairs.end();) {
    if (p->first.first == id || p->first.second == id) {
      left.push_back(p->second);
      p = world_->pairs.erase(p);
    } else {
      ++p;
    }
  }
  // The collider is going away but still readable: its own object may be mid-destruction.
  for (auto& pr : left) world_->dispatchPair(pr, false);
}

void PhysicsModule::addBody(Rigidbody* b) {
  if (world_->find(b)) return;
  auto e = std::make_unique<BodyEntry>();
  e->rb = b;
  world_->bodies.push_back(std::move(e));
  // Colliders already in the world may now belong to this body.
  world_->topologyDirty = true;
}

void PhysicsModule::removeBody(Rigidbody* b) {
  auto& list = world_->bodies;
  auto it = std::find_if(list.begin(), list.end(), [b](auto& e) { return e->rb == b; });
  if (it == list.end()) return;
  BodyEntry& be = **it;
  // Joints cache pointers to this entry and to its Bullet body, so they are cleared while both
  // still exist.
  world_->forgetBody(be);
  world_->removeBodyFromWorld(be);
  be.body.reset();
  be.compound.reset();
  for (ColliderEntry* p : be.parts) {
    // The parts lose their pointer to the entry about to be erased; kind None makes the next
    // assignKinds find them a new place, perhaps under a body higher up.
    p->body = nullptr;
    p->kind = ColliderEntry::Kind::None;
    p->built = false;
  }
  // Triggers carried by the body are not among its parts but point at it too. With the pointer
  // cleared, their later teardown cannot touch the erased entry.
  for (auto& c : world_->colliders)
    if (c->body == &be) c->body = nullptr, c->built = false;
  be.parts.clear();
  list.erase(it);
  world_->topologyDirty = true;
}

// ---------------------------------------------------------------------------------------
// Triangles for the navigation mesh

namespace {
void AddBox(const Mat4& m, const Vec3& c, const Vec3& half, std::vector<Vec3>& v, std::vector<int>& ix) {
  // Indices are offset by the vertices already in the list, so boxes can be appended one after
  // another.
  int base = static_cast<int>(v.size());
  for (int i = 0; i < 8; ++i) {
    Vec3 p(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    v.push_back(Vec3(m * Vec4(c + p, 1.f)));
  }
  // Faces wound counter-clockwise seen from outside (+Y up frame).
  static const int f[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                               {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (auto& t : f)
    for (int k = 0; k < 3; ++k) ix.push_back(base + t[k]);
}
}  // namespace

// Appends to both lists without clearing them. It reads the components directly, so it needs no
// sync first, and it takes solid, active colliders that have no body and are not on an excluded
// layer.
void PhysicsModule::collectStaticTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices,
                                           LayerMask excludeLayers) const {
  for (auto& up : world_->colliders) {
    const Collider* c = up->collider;
    if (c->isTrigger || dynamic_cast<const CharacterController*>(c) || c->attachedRigidbody()) continue;
    if (!c->isActiveAndEnabled() || excludeLayers.contains(c->gameObject()->layer())) continue;
    const Transform& t = c->transform();
    Mat4 m = t.localToWorldMatrix();
    ShapeDesc d = c->shape();
    switch (d.type) {
      case ShapeDesc::Type::Box:
        AddBox(m, c->center, d.size * 0.5f, vertices, indices);
        break;
      // Spheres and capsules are replaced by their enclosing boxes, which slightly enlarges the
      // obstacle at the corners.
      case ShapeDesc::Type::Sphere:
        AddBox(m, c->center, Vec3(d.radius), vertices, indices);
        break;
      case ShapeDesc::Type::Capsule: {
        Vec3 half(d.radius);
        // A Y capsule of radius 0.5 and height 2 gives half extents (0.5, 1, 0.5); the max keeps
        // the long axis from falling below the radius.
        half[std::clamp(d.direction, 0, 2)] = std::max(d.radius, d.height * 0.5f);
        AddBox(m, c->center, half, vertices, indices);
        break;
      }
      case ShapeDesc::Type::Mesh: {
        if (!d.vertices || !d.indices) break;
        int base = static_cast<int>(vertices.size());
        int n = static_cast<int>(d.vertices->size());
        for (const Vec3& p : *d.vertices) vertices.push_back(Vec3(m * Vec4(p, 1.f)));
        for (std::size_t i = 0; i + 2 < d.indices->size(); i += 3) {
          int a = (*d.indices)[i], b = (*d.indices)[i + 1], cc = (*d.indices)[i + 2];
          // Indices are checked against this mesh's own vertex count before the offset is added,
          // otherwise a bad one could land in another collider's vertices.
          if (a < 0 || b < 0 || cc < 0 || a >= n || b >= n || cc >= n) continue;
          indices.push_back(base + a);
          indices.push_back(base + b);
          indices.push_back(base + cc);
        }
        break;
      }
    }
  }
}

}  // namespace hh
