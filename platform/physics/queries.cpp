/*
 * Answers ray, sphere-overlap and convex-sweep questions against the Bullet world and turns the
 * answers into colliders. A public cast first brings the world up to date, builds a filter from
 * mask and trigger setting, lists the objects already overlapping the start so they can be
 * skipped, then runs the Bullet test. Filtering happens twice: per Bullet object before the narrow
 * test, and per collider when a hit comes in, because one body can hold several colliders with
 * different layers. Distances come from hit fractions multiplied by the cast length, so directions
 * are normalised first.
 */
#include <algorithm>
#include <cmath>

#include "platform/gameobject.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"

namespace hh {

using namespace phys;

// Read at the time of each cast, and only when the caller asks for UseGlobal.
bool Physics::queriesHitTriggers = true;

GameObject* ControllerColliderHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* ControllerColliderHit::transform() const { return collider ? &collider->transform() : nullptr; }

// ---------------------------------------------------------------------------------------
// Filters

Collider* PhysicsModule::World::resolve(const btCollisionObject* o, int child) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kOwnerCollider) return static_cast<const ColliderEntry*>(o->getUserPointer())->collider;
  if (o->getUserIndex() == kOwnerBody) {
    auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
    // The child index doubles as the index into parts, so the two lists must stay in the same
    // order. With three parts, child 2 gives parts[2]; -1 or 3 falls through to the first part.
    if (child >= 0 && child < static_cast<int>(b->parts.size())) return b->parts[child]->collider;
    return b->parts.empty() ? nullptr : b->parts.front()->collider;
  }
  return nullptr;
}

bool PhysicsModule::World::acceptsCollider(const Collider* c, const CastFilter& f) const {
  if (!c || !c->isActiveAndEnabled()) return false;
  // One-sided: only the target's layer is tested against the caster's mask.
  if (!f.mask.contains(c->gameObject()->layer())) return false;
  // solidOnly wins over hitTriggers: with both set, triggers are still skipped.
  if (c->isTrigger && (f.solidOnly || !f.hitTriggers)) return false;
  if (f.ignoreUnder && c->transform().isChildOf(f.ignoreUnder)) return false;
  return true;
}

// Coarse test on a whole Bullet object. A body passes as soon as one part is acceptable, so a hit
// may still land on a part that is not; the callbacks therefore test the resolved collider again.
bool PhysicsModule::World::accepts(const btCollisionObject* o, const CastFilter& f) const {
  if (!o || o == f.ignore) return false;
  if (std::find(f.ignoreList.begin(), f.ignoreList.end(), o) != f.ignoreList.end()) return false;
  if (o->getUserIndex() == kOwnerBody) {
    auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
    if (!b->detectCollisions) return false;
    for (ColliderEntry* p : b->parts)
      if (acceptsCollider(p->collider, f)) return true;
    return false;
  }
  return acceptsCollider(resolve(o, -1), f);
}

std::vector<const btCollisionObject*> PhysicsModule::World::overlapping(const Vec3& centre, float radius,
                                                                        bool solidOnly) const {
  // A radius of 0 is raised to 0.0001, so the probe always has some volume to overlap with.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
  struct Cb : btCollisionWorld::ContactResultCallback {
    std::vector<const btCollisionObject*> found;
    const btCollisionObject* self;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      // Bullet also reports near contacts with a positive distance; only a negative distance is
      // real penetration. Surfaces that merely touch are not counted.
      if (cp.getDistance() >= 0.f) return 0;
      // The probe can arrive on either side of the pair, so the other object is picked by
      // comparing with self, which has to be set before the test runs.
      const btCollisionObject* o = w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
      // One object can yield many contact points, but is listed once.
      if (std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
      return 0;
    }
  } cb;
  cb.self = &probe;
  // Every kind of collider counts (statics and motors too), whatever their own collision masks.
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = -1;
  // contactTest is not a const method in Bullet, hence the cast. The probe is a local that is
  // never added to the world.
  const_cast<btDiscreteDynamicsWorld&>(world).contactTest(&probe, cb);
  if (solidOnly)
    cb.found.erase(std::remove_if(cb.found.begin(), cb.found.end(), [](auto* o) { return !o->hasContactResponse(); }),
                   cb.found.end());
  return cb.found;
}

void PhysicsModule::World::fillHit(Collider* c, const Vec3& point, const Vec3& normal, float distance,
                                   RaycastHit& hit) const {
  hit.point = point;
  float len = glm::length(normal);
  // A zero normal stays zero instead of being divided by its length.
  hit.normal = len > 0.f ? normal / len : Vec3(0.f);
  hit.distance = distance;
  hit.collider = c;
  hit.rigidbody = c ? c->attachedRigidbody() : nullptr;
  // For a collider attached to a body this is the body's transform, not the collider's own;
  // hit.collider still names the exact collider.
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : (c ? &c->transform() : nullptr);
}

// ---------------------------------------------------------------------------------------
// Rays

namespace {
// For a compound child Bullet sets the part to -1 and puts the child's index in m_triangleIndex.
// With any other part the number is a mesh triangle, which must not be used as a child index.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) {
  return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  const PhysicsModule::World* w;
  const CastFilter* f;
  Collider* collider = nullptr;
  RayCallback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
  // Replaces Bullet's own group and mask test, so broadphase groups play no role in which objects
  // a ray can hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return w->accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = w->resolve(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
    // Returning the current fraction leaves the ray's reach as it was, so a rejected part does not
    // hide what lies behind it.
    if (!w->acceptsCollider(c, *f)) return m_closestHitFraction;
    collider = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
};

struct AllRayCallback : btCollisionWorld::RayResultCallback {
  const PhysicsModule::World* w;
  const CastFilter* f;
  btVector3 from, to;
  std::vector<RaycastHit> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return w->accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = w->resolve(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
    if (!w->acceptsCollider(c, *f)) return m_closestHitFraction;
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btVector3 p;
    // A fraction of 0.25 on a ray 40 long gives the point, and below the distance, 10 from the
    // start.
    p.setInterpolate3(from, to, r.m_hitFraction);
    RaycastHit h;
    w->fillHit(c, hv(p), hv(n), r.m_hitFraction * (to - from).length(), h);
    hits.push_back(h);
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep looking further along
  }
};
}  // namespace

bool PhysicsModule::World::raycast(const Vec3& from, const Vec3& dirIn, float maxDistance, const CastFilter& fIn,
                                   RaycastHit& hit) {
  float len = glm::length(dirIn);
  // Written as a negated comparison so that a NaN distance is refused as well. On any false return
  // hit is left as it was.
  if (len < 1e-8f || !(maxDistance > 0.f)) return false;
  Vec3 dir = dirIn / len;
  // Caps an infinite distance, which would otherwise make the end point infinite or NaN.
  maxDistance = std::min(maxDistance, 1e6f);
  CastFilter f = fIn;
  // Objects around the origin, triggers included, are left out of the cast. The list holds Bullet
  // objects, so starting inside one part of a body skips all its parts. Any list passed in by the
  // caller is replaced.
  f.ignoreList = overlapping(from, 1e-3f, false);
  Vec3 to = from + dir * maxDistance;
  RayCallback cb(bt(from), bt(to));
  cb.w = this;
  cb.f = &f;
  world.rayTest(bt(from), bt(to), cb);
  if (!cb.hasHit() || !cb.collider) return false;
  fillHit(cb.collider, hv(cb.m_hitPointWorld), hv(cb.m_hitNormalWorld), cb.m_closestHitFraction * maxDistance, hit);
  return true;
}

std::vector<RaycastHit> PhysicsModule::World::raycastAll(const Vec3& from, const Vec3& dirIn, float maxDistance,
                                                         const CastFilter& fIn) {
  float len = glm::length(dirIn);
  if (len < 1e-8f || !(maxDistance > 0.f)) return {};
  Vec3 dir = dirIn / len;
  maxDistance = std::min(maxDistance, 1e6f);
  CastFilter f = fIn;
  f.ignoreList = overlapping(from, 1e-3f, false);
  AllRayCallback cb;
  cb.w = this;
  cb.f = &f;
  cb.from = bt(from);
  cb.to = bt(from + dir * maxDistance);
  world.rayTest(cb.from, cb.to, cb);
  // Bullet reports hits in no useful order; callers get the nearest first. The order of equal
  // distances is not fixed.
  std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
  return cb.hits;
}

// ---------------------------------------------------------------------------------------
// Sweeps

namespace {
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  const PhysicsModule::World* w;
  const CastFilter* f;
  // Unit direction of travel in world space; must be set before the sweep, since each hit is
  // tested against it.
  btVector3 dir;
  Collider* collider = nullptr;
  SweepCallback(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return w->accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    Collider* c = w->resolve(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
    if (!w->acceptsCollider(c, *f)) return m_closestHitFraction;
    // The normal has to be in world space to compare with dir. Sliding along (1,0,0) over a floor
    // with normal (0,1,0) gives 0 and passes on; moving straight down gives -1 and stops.
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces the sweep moves away from or along do not stop it (touching contacts at fraction 0).
    if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
    // Set only after every rejection, so it belongs to the same hit as the fraction, point and
    // normal stored by the base class.
    collider = c;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
};
}  // namespace

// Moves the shape unrotated between the two points. Nothing is added to the ignore list here:
// callers that may start inside something fill it themselves.
SweepHit PhysicsModule::World::sweep(const btConvexShape* shape, const Vec3& from, const Vec3& to, const CastFilter& f) {
  SweepHit out;
  Vec3 d = to - from;
  float len = glm::length(d);
  // Too short a move has no direction to divide out; it counts as no hit, with fraction 1.
  if (len < 1e-7f) return out;
  SweepCallback cb(bt(from), bt(to));
  cb.w = this;
  cb.f = &f;
  cb.dir = bt(d / len);
  btTransform a(btQuaternion::getIdentity(), bt(from)), b(btQuaternion::getIdentity(), bt(to));
  // No allowed penetration: touching contacts must not read as hits at fraction 0.
  world.convexSweepTest(shape, a, b, cb, 0.f);
  if (!cb.hasHit() || !cb.collider) return out;
  out.hit = true;
  out.fraction = cb.m_closestHitFraction;
  out.point = hv(cb.m_hitPointWorld);
  out.normal = hv(cb.m_hitNormalWorld);
  float nl = glm::length(out.normal);
  // Without a usable normal, the hit faces straight back against the motion.
  out.normal = nl > 0.f ? out.normal / nl : -d / len;
  out.collider = cb.collider;
  return out;
}

// ---------------------------------------------------------------------------------------
// Public facade

namespace {
CastFilter MakeFilter(LayerMask mask, QueryTriggerInteraction q) {
  CastFilter f;
  f.mask = mask;
  f.hitTriggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
  return f;
}

// Makes the world ready for a query, so a transform moved since the last step is seen where it is
// now. Null when no module is running, which callers answer with no hit.
PhysicsModule::World* Ready() {
  PhysicsModule* pm = PhysicsModule::current();
  if (!pm) return nullptr;
  pm->syncTransforms();
  return &pm->world();
}
}  // namespace

Vec3 Physics::gravity() {
  PhysicsModule* pm = PhysicsModule::current();
  return pm ? pm->gravity() : Vec3(0.f, -9.81f, 0.f);
}

void Physics::setGravity(const Vec3& g) {
  // With no module running the value is dropped, and gravity() keeps giving the default.
  if (PhysicsModule* pm = PhysicsModule::current()) pm->setGravity(g);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, LayerMask mask, QueryTriggerInteraction q) {
  auto* w = Ready();
  return w && w->raycast(ray.origin, ray.direction, maxDistance, MakeFilter(mask, q), hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
  auto* w = Ready();
  return w && w->raycast(origin, direction, maxDistance, MakeFilter(mask, q), hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
  RaycastHit hit;
  auto* w = Ready();
  return w && w->raycast(origin, direction, maxDistance, MakeFilter(mask, q), hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction q) {
  auto* w = Ready();
  return w ? w->raycastAll(ray.origin, ray.direction, maxDistance, MakeFilter(mask, q)) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         LayerMask mask, QueryTriggerInteraction q) {
  auto* w = Ready();
  float len = glm::length(direction);
  if (!w || len < 1e-8f || !(maxDistance > 0.f) || !(radius > 0.f)) return false;
  Vec3 dir = direction / len;
  maxDistance = std::min(maxDistance, 1e6f);
  CastFilter f = MakeFilter(mask, q);
  // Uses the full radius: a sphere of 0.5 whose centre starts 0.3 above a floor ignores that floor
  // for the whole cast.
  f.ignoreList = w->overlapping(origin, radius, false);
  btSphereShape sphere(radius);
  SweepHit s = w->sweep(&sphere, origin, origin + dir * maxDistance, f);
  if (!s.hit) return false;
  // The distance is how far the centre travelled, not how far away the contact point is. A sphere
  // of radius 0.5 cast 100 towards a wall 10 away stops at fraction 0.095, so the distance is 9.5.
  w->fillHit(s.collider, s.point, s.normal, s.fraction * maxDistance, hit);
  return true;
}

}  // namespace hh
