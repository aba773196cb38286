// Inside of the physics module: the Bullet world and how our components map onto it. Only the
// physics sources include this; nothing outside platform/physics sees Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/layers.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"

// The libraries Debian ships under bullet.pc are single precision; a double-precision header set
// against them corrupts memory without a word.
static_assert(sizeof(btScalar) == sizeof(float), "Bullet must be the single-precision build");

namespace hh::phys {

inline btVector3 bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 hv(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion bt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat hq(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Broadphase groups. Pairs form only where each side's group is in the other's mask, so static
// geometry never pairs with static geometry or with plain trigger volumes.
enum Group : int { kStatic = 1, kDynamic = 2, kKinematic = 4, kCharacter = 8, kTrigger = 16 };

// userIndex of our collision objects says what userPointer points to.
enum Owner : int { kOwnerCollider = 1, kOwnerBody = 2 };

struct BodyEntry;

struct ColliderEntry {
  enum class Kind { None, Static, Trigger, BodyPart, Character };
  Collider* collider = nullptr;
  Kind kind = Kind::None;
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // Static, Trigger (a ghost) and Character
  ShapeDesc desc;
  Vec3 scale{1.f};
  BodyEntry* body = nullptr;  // BodyPart: the body; Trigger: the body it reports as attached
  btTransform localInBody = btTransform::getIdentity();
  std::uint64_t stamp = ~0ull;
  bool built = false;
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> parts;  // index = compound child index
  std::vector<std::unique_ptr<btCollisionShape>> standIns;  // for parts without a usable shape
  // Field values the Bullet body was built with.
  float mass = 0, drag = -1, angularDrag = -1;
  bool useGravity = true, isKinematic = false, detectCollisions = true;
  bool inWorld = false;
  bool dirty = true;
  std::uint64_t stamp = ~0ull;
};

// A CharacterJoint and the constraint made for it (null while it waits for usable bodies).
struct JointEntry {
  CharacterJoint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  const btRigidBody* a = nullptr;  // the bodies it was made between
  const btRigidBody* b = nullptr;
  // The entries of the joint's two bodies as last looked up (entries live until their body
  // leaves, which clears these).
  BodyEntry* own = nullptr;
  BodyEntry* other = nullptr;
};

struct CastFilter {
  LayerMask mask = LayerMask::all();
  bool hitTriggers = true;
  bool solidOnly = false;  // motor sweeps: skip triggers whatever the setting
  const btCollisionObject* ignore = nullptr;
  const Transform* ignoreUnder = nullptr;  // colliders on this object's descendants are skipped
  std::vector<const btCollisionObject*> ignoreList;
};

struct SweepHit {
  bool hit = false;
  float fraction = 1.f;
  Vec3 point{0.f}, normal{0.f};
  Collider* collider = nullptr;
};

}  // namespace hh::phys

namespace hh {

struct PhysicsModule::World {
  explicit World(Engine& e);
  ~World();

  Engine& engine;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghostPairs;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Vec3 gravity{0.f, -9.81f, 0.f};

  std::vector<std::unique_ptr<phys::ColliderEntry>> colliders;  // creation order keeps runs repeatable
  std::vector<std::unique_ptr<phys::BodyEntry>> bodies;
  std::vector<std::unique_ptr<phys::JointEntry>> joints;
  bool topologyDirty = true;

  struct Pair {
    Ref<Collider> trigger, other;
  };
  std::map<std::pair<std::uint64_t, std::uint64_t>, Pair> pairs;

  phys::ColliderEntry* find(const Collider* c) const;
  phys::BodyEntry* find(const Rigidbody* b) const;

  void sync(bool full);
  void assignKinds();
  void buildShape(phys::ColliderEntry& e);
  void buildCollider(phys::ColliderEntry& e);
  void teardownCollider(phys::ColliderEntry& e);
  void rebuildBody(phys::BodyEntry& b);
  void removeBodyFromWorld(phys::BodyEntry& b);
  void applyBodyState(phys::BodyEntry& b);
  void syncPose(phys::ColliderEntry& e);
  void teleportBody(phys::BodyEntry& b);
  // Constraints go before either of their bodies leaves the world.
  void dropConstraint(phys::JointEntry& j);
  void dropConstraintsOf(const btRigidBody* body);
  // A body's entry is about to go: no joint may keep pointing at it.
  void forgetBody(const phys::BodyEntry& b);
  void syncJoints();
  // Keeps bodies with a maxAngularVelocity under it: their torque before a step, their spin after.
  void limitSpin(float dt, bool beforeStep);
  btTransform colliderPose(const phys::ColliderEntry& e) const;

  void step(float dt);
  void updateTriggers();
  void dispatchPair(const Pair& p, bool enter);

  // Which collider a Bullet object (and compound child index, -1 if unknown) stands for.
  Collider* resolve(const btCollisionObject* o, int child) const;
  bool accepts(const btCollisionObject* o, const phys::CastFilter& f) const;
  bool acceptsCollider(const Collider* c, const phys::CastFilter& f) const;
  // Objects overlapping a sphere (what casts starting inside them must not hit).
  std::vector<const btCollisionObject*> overlapping(const Vec3& centre, float radius, bool solidOnly) const;

  bool raycast(const Vec3& from, const Vec3& dir, float maxDistance, const phys::CastFilter& f, RaycastHit& hit);
  std::vector<RaycastHit> raycastAll(const Vec3& from, const Vec3& dir, float maxDistance, const phys::CastFilter& f);
  phys::SweepHit sweep(const btConvexShape* shape, const Vec3& from, const Vec3& to, const phys::CastFilter& f);
  void fillHit(Collider* c, const Vec3& point, const Vec3& normal, float distance, RaycastHit& hit) const;
};

}  // namespace hh
