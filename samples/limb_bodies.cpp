#include "samples/limb_bodies.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect.h"

namespace hh {

namespace {

using B = HumanBodyBones;

// The classic ragdoll set: pelvis, chest, head and the two segments of each arm and leg. The
// bones in between (spine, neck, shoulders, hands, feet) ride on their parent's body.
constexpr B kLimbs[] = {B::Hips,          B::Chest,         B::Head,         B::LeftUpperArm,
                        B::LeftLowerArm,  B::RightUpperArm, B::RightLowerArm, B::LeftUpperLeg,
                        B::LeftLowerLeg,  B::RightUpperLeg, B::RightLowerLeg};

// The box child the rig gives every bone ("<Bone>Box").
Transform* BoxOf(Transform& bone) {
  return bone.find(std::string(bone.gameObject()->name()) + "Box");
}

}  // namespace

int LimbBodies::Build(Animator& animator, float totalMass) {
  struct Limb {
    Transform* bone;
    Vec3 center;
    Vec3 size;
  };
  std::vector<Limb> limbs;
  float volume = 0.f;
  for (B b : kLimbs) {
    Transform* bone = animator.GetBoneTransform(b);
    if (!bone || bone->gameObject()->getComponent<Rigidbody>()) continue;
    Limb l{bone, Vec3(0.f), Vec3(0.1f)};
    if (Transform* box = BoxOf(*bone)) {
      l.center = box->localPosition();
      l.size = box->localScale();
    }
    volume += l.size.x * l.size.y * l.size.z;
    limbs.push_back(l);
  }
  for (const Limb& l : limbs) {
    GameObject* go = l.bone->gameObject();
    auto* body = go->addComponent<Rigidbody>();
    body->isKinematic = true;
    body->detectCollisions = false;
    body->maxAngularVelocity = 7.f;
    body->mass = volume > 0.f ? totalMass * (l.size.x * l.size.y * l.size.z) / volume : 1.f;
    auto* box = go->addComponent<BoxCollider>();
    box->center = l.center;
    box->size = l.size;
  }
  // Each limb hangs from the nearest limb above it, at its own joint.
  for (const Limb& l : limbs) {
    Rigidbody* parent = nullptr;
    for (Transform* p = l.bone->parent(); p && !parent; p = p->parent()) parent = p->gameObject()->getComponent<Rigidbody>();
    if (!parent) continue;
    auto* joint = l.bone->gameObject()->addComponent<CharacterJoint>();
    joint->connectedBody = parent;
    bool knee = l.bone->gameObject()->name().find("Lower") != std::string::npos;
    joint->swingLimit = knee ? 70.f : 50.f;
    joint->twistLimit = knee ? 10.f : 30.f;
  }
  return static_cast<int>(limbs.size());
}

void LimbBodies::rememberJoints(Animator& animator) {
  joints_.clear();
  for (int i = 0; i < kHumanBoneCount; ++i) {
    // The hips' offset is the animation's; the other joints are fixed.
    if (static_cast<B>(i) == B::Hips) continue;
    if (Transform* bone = animator.GetBoneTransform(static_cast<B>(i)))
      joints_.push_back({Ref<GameObject>(bone->gameObject()), bone->localPosition()});
  }
}

void LimbBodies::Awake() {
  auto* animator = getComponent<Animator>();
  if (!animator) return;
  Build(*animator, totalMass);
  rememberJoints(*animator);
  bodies_.clear();
  for (auto* body : gameObject()->getComponentsInChildren<Rigidbody>(true)) bodies_.emplace_back(body);
}

void LimbBodies::LateUpdate() {
  bool loose = false;
  for (auto& b : bodies_)
    if (b && !b->isKinematic) loose = true;
  if (loose_ && !loose) {
    for (auto& j : joints_)
      if (j.bone) j.bone->transform().setLocalPosition(j.rest);
  }
  loose_ = loose;
}

HH_COMPONENT(LimbBodies) { r.field("totalMass", &LimbBodies::totalMass); }

}  // namespace hh
