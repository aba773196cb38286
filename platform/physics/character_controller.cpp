#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/reflect.h"
#include "platform/time.h"

namespace hh {

using namespace phys;

namespace {

constexpr int kMaxSlides = 10;
constexpr int kMaxDepenetrations = 4;

struct Touch {
  Collider* collider;
  Vec3 point, normal;
};

// One move of the capsule through the world. Positions are capsule centres.
class MotorMove {
 public:
  MotorMove(PhysicsModule::World& w, const ColliderEntry& self, const CharacterController& cc)
      : w_(w), self_(self), cc_(cc) {
    shape_ = static_cast<const btConvexShape*>(self.shape.get());
    filter_.solidOnly = true;
    filter_.ignore = self.object.get();
    // What the character carries rides in its own hierarchy and must not block its moves.
    filter_.ignoreUnder = &cc.transform();
    gap_ = std::clamp(cc.skinWidth, 0.001f, 0.1f);
    cosLimit_ = std::cos(std::clamp(cc.slopeLimit, 0.f, 90.f) * kDeg2Rad);
    halfHeight_ = std::max(cc.height, 2.f * cc.radius) * 0.5f;
  }

  bool walkable(const Vec3& n) const { return n.y >= cosLimit_ - 1e-4f; }
  static bool facesDown(const Vec3& n) { return n.y < -0.1f; }

  // (1) A sweep never leaves an overlap, so push the capsule out along the contact normals first.
  Vec3 depenetrate(Vec3 pos) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(shape_));
    for (int i = 0; i < kMaxDepenetrations; ++i) {
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(pos)));
      struct Cb : btCollisionWorld::ContactResultCallback {
        const btCollisionObject *probe, *self;
        const PhysicsModule::World* w;
        const Transform* under;
        float depth = 0.f;
        Vec3 push{0.f};
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
          bool probeIs0 = w0->getCollisionObject() == probe;
          const btCollisionObject* o = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
          if (o == self || !o->hasContactResponse()) return 0;
          if (Collider* c = w->resolve(o, -1); c && c->transform().isChildOf(under)) return 0;
          // Dynamic bodies bounce off the motor; they never shove it.
          if (!o->isStaticOrKinematicObject()) return 0;
          float d = -cp.getDistance();
          if (d <= depth) return 0;
          // The normal points from the second object to the first.
          Vec3 n = hv(cp.m_normalWorldOnB);
          depth = d;
          push = probeIs0 ? n : -n;
          return 0;
        }
      } cb;
      cb.probe = &probe;
      cb.self = self_.object.get();
      cb.w = &w_;
      cb.under = &cc_.transform();
      w_.world.contactTest(&probe, cb);
      if (cb.depth <= 1e-4f) break;
      pos += cb.push * (cb.depth + gap_ * 0.5f);
    }
    return pos;
  }

  enum class Pass { Up, Side, Down };

  // (3) Moves along `disp`, projecting what is left onto each surface hit, until it is used up, it
  // would turn against the original direction (corners), or the pass ends on walkable ground.
  Vec3 slide(Vec3 pos, Vec3 disp, Pass pass, bool& landed, Vec3& groundNormal) {
    const Vec3 original = disp;
    landed = false;
    for (int i = 0; i < kMaxSlides; ++i) {
      float len = glm::length(disp);
      if (len < 1e-5f) break;
      Vec3 dir = disp / len;
      SweepHit h = w_.sweep(shape_, pos, pos + dir * (len + gap_), filter_);
      if (!h.hit) {
        pos += disp;
        break;
      }
      float dist = h.fraction * (len + gap_) - gap_;
      float moved = std::clamp(dist, 0.f, len);
      pos += dir * moved;
      touches.push_back({h.collider, h.point, h.normal});
      if (pass == Pass::Down && !walkable(h.normal) && standsOnEdge(pos, h)) {
        flags |= CollisionFlags::Below;
        landed = true;
        groundNormal = vec3::up;
        break;
      }
      classify(h.normal, pass);
      if (pass == Pass::Up) break;
      if (pass == Pass::Down && walkable(h.normal)) {
        landed = true;
        groundNormal = h.normal;
        break;
      }
      Vec3 n = h.normal;
      // Sideways, steep ground and undersides act as walls: sliding along them must not lift or
      // press the capsule; the up and down passes own vertical motion.
      if (pass == Pass::Side && (!walkable(n) || facesDown(n))) {
        n.y = 0.f;
        float nl = glm::length(n);
        n = nl > 1e-4f ? n / nl : -dir;
      }
      Vec3 left = dir * (len - moved);
      disp = left - n * glm::dot(left, n);
      if (glm::dot(disp, original) <= 0.f) break;
    }
    return pos;
  }

  // The rounded bottom resting on the edge of a step meets it at a steep angle although there is
  // flat ground just past the edge. Probe for that ground: found, and no higher than a step above
  // where the move began, the capsule stands on the step.
  bool standsOnEdge(const Vec3& centre, const SweepHit& h) {
    if (facesDown(h.normal)) return false;
    Vec3 away(h.point.x - centre.x, 0.f, h.point.z - centre.z);
    float len = glm::length(away);
    if (len < 1e-4f) return false;
    Vec3 from = h.point + away / len * 0.02f + Vec3(0.f, 0.05f, 0.f);
    RaycastHit g;
    if (!w_.raycast(from, vec3::down, 0.1f, filter_, g)) return false;
    return walkable(g.normal) && g.point.y <= maxGroundY;
  }

  void classify(const Vec3& n, Pass pass) {
    if (pass == Pass::Up) {
      if (facesDown(n) && countAbove) flags |= CollisionFlags::Above;
    } else if (facesDown(n)) {
      flags |= CollisionFlags::Above;
    } else if (pass == Pass::Down) {
      flags |= walkable(n) ? CollisionFlags::Below : CollisionFlags::Sides;
    } else if (!walkable(n)) {
      flags |= CollisionFlags::Sides;
    }
  }

  float sweepDistance(Vec3 pos, Vec3 dir, float len) {
    SweepHit h = w_.sweep(shape_, pos, pos + dir * (len + gap_), filter_);
    if (!h.hit) return len;
    touches.push_back({h.collider, h.point, h.normal});
    classify(h.normal, Pass::Up);
    return std::clamp(h.fraction * (len + gap_) - gap_, 0.f, len);
  }

  // (2)-(4): step up, slide, step down. Returns the end centre.
  Vec3 run(Vec3 start, const Vec3& disp, float step) {
    flags = CollisionFlags::None;
    maxGroundY = start.y - halfHeight_ + step + 1e-3f;
    grounded = false;
    Vec3 pos = depenetrate(start);
    Vec3 horizontal(disp.x, 0.f, disp.z);
    float rise = std::max(disp.y, 0.f);
    float lift = glm::dot(horizontal, horizontal) > 1e-12f ? step : 0.f;

    countAbove = rise > 0.f;
    float up = lift + rise;
    float climbed = up > 0.f ? sweepDistance(pos, vec3::up, up) : 0.f;
    pos.y += climbed;
    float liftDone = std::min(climbed, lift);

    bool landed = false;
    Vec3 groundNormal(0.f);
    pos = slide(pos, horizontal, Pass::Side, landed, groundNormal);
    // (4) Down: undo the lift, make the wanted descent, and while walking on the ground reach a
    // further step down for ground to settle on (downhill, stairs down) rather than float off it.
    float drop = liftDone + std::max(-disp.y, 0.f);
    float reach = step > 0.f && disp.y <= 0.f ? step : 0.f;
    bool settled = false;
    if (reach > 0.f) {
      float len = drop + reach;
      SweepHit h = w_.sweep(shape_, pos, pos - vec3::up * (len + gap_), filter_);
      if (h.hit && (walkable(h.normal) || standsOnEdge(pos, h))) {
        pos.y -= std::clamp(h.fraction * (len + gap_) - gap_, 0.f, len);
        touches.push_back({h.collider, h.point, h.normal});
        flags |= CollisionFlags::Below;
        landed = settled = true;
      }
    }
    if (!settled && drop > 0.f) pos = slide(pos, Vec3(0.f, -drop, 0.f), Pass::Down, landed, groundNormal);
    grounded = landed;
    return pos;
  }

  CollisionFlags flags = CollisionFlags::None;
  bool grounded = false;
  bool countAbove = false;
  float maxGroundY = 0.f;
  std::vector<Touch> touches;

 private:
  PhysicsModule::World& w_;
  const ColliderEntry& self_;
  const CharacterController& cc_;
  const btConvexShape* shape_ = nullptr;
  CastFilter filter_;
  float gap_ = 0.01f;
  float cosLimit_ = 0.7f;
  float halfHeight_ = 1.f;
};

}  // namespace

ShapeDesc CharacterController::shape() const {
  ShapeDesc d;
  d.type = ShapeDesc::Type::Capsule;
  d.radius = radius;
  d.height = std::max(height, 2.f * radius);
  d.direction = 1;
  return d;
}

CollisionFlags CharacterController::Move(const Vec3& displacement) {
  PhysicsModule* pm = PhysicsModule::current();
  if (!pm || !isActiveAndEnabled()) return CollisionFlags::None;
  if (!(glm::length(displacement) >= std::max(minMoveDistance, 0.f)) || glm::length(displacement) < 1e-7f) {
    velocity_ = Vec3(0.f);
    return flags_;
  }
  pm->syncTransforms();
  auto& w = pm->world();
  ColliderEntry* self = w.find(this);
  if (!self || !self->object || !self->shape) return CollisionFlags::None;

  const Vec3 start = transform().position() + center;
  MotorMove m(w, *self, *this);
  const float step = grounded_ ? std::max(stepOffset, 0.f) : 0.f;
  Vec3 end = m.run(start, displacement, step);
  // Stepping must not carry the capsule higher than a step, nor up ground too steep to stand on:
  // do the move again without the step.
  bool steepFoot = !m.grounded && Any(m.flags & CollisionFlags::Sides) && end.y > start.y + 1e-3f;
  bool retry = step > 0.f && (end.y - start.y > step + std::max(displacement.y, 0.f) + 1e-3f || steepFoot);
  auto across = [&start](const Vec3& p) { return glm::length(Vec2(p.x - start.x, p.z - start.z)); };
  const float wanted = glm::length(Vec2(displacement.x, displacement.z));
  if (retry || (step > 0.f && across(end) < wanted * 0.99f)) {
    // Also when the lifted capsule was stopped: under a low lintel the lift itself is what
    // blocks the way, and the plain move gets through.
    MotorMove again(w, *self, *this);
    Vec3 flatEnd = again.run(start, displacement, 0.f);
    if (retry || across(flatEnd) > across(end) + 1e-4f) {
      end = flatEnd;
      m.flags = again.flags;
      m.grounded = again.grounded;
      m.touches = std::move(again.touches);
    }
  }

  transform().setPosition(end - center);
  self->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(end)));
  w.world.updateSingleAabb(self->object.get());
  self->stamp = transform().changeStamp();

  flags_ = m.flags;
  grounded_ = m.grounded;
  float dt = Time::deltaTime();
  const Vec3 made = dt > 0.f ? (end - start) / dt : Vec3(0.f);

  // Contact notices, once per collider touched, after the move is complete.
  if (!m.touches.empty()) {
    ControllerColliderHit hit;
    hit.controller = this;
    hit.moveDirection = glm::normalize(displacement);
    hit.moveLength = glm::length(end - start);
    std::vector<Ref<Collider>> seen;
    std::vector<Ref<Component>> targets;
    for (auto& c : gameObject()->components()) targets.emplace_back(c.get());
    Ref<CharacterController> keep(this);
    for (const Touch& t : m.touches) {
      Ref<Collider> other(t.collider);
      if (!other || std::find(seen.begin(), seen.end(), other) != seen.end()) continue;
      seen.push_back(other);
      hit.collider = other.get();
      hit.rigidbody = other->attachedRigidbody();
      hit.point = t.point;
      hit.normal = t.normal;
      for (auto& r : targets) {
        if (!keep || !other) break;
        if (Component* c = r.get()) c->OnControllerColliderHit(hit);
      }
    }
  }
  // Set after the notices: a body pushed from a notice gets the speed the motor came in with, not
  // the near-zero speed of a move the body itself blocked.
  if (alive()) velocity_ = made;
  return flags_;
}

}  // namespace hh

using hh::CharacterController;

HH_COMPONENT(CharacterController) {
  r.field("center", static_cast<hh::Vec3 CharacterController::*>(&hh::Collider::center));
  r.field("radius", &CharacterController::radius);
  r.field("height", &CharacterController::height);
  r.field("stepOffset", &CharacterController::stepOffset);
  r.field("slopeLimit", &CharacterController::slopeLimit);
  r.field("skinWidth", &CharacterController::skinWidth);
  r.field("minMoveDistance", &CharacterController::minMoveDistance);
}
