/*
 * Creates the bone hierarchy of a box figure from a fixed table of joints. Build walks the table
 * once, makes an object per entry, hangs it under its already created parent and, if visuals are
 * wanted, lets AddBoxVisual attach a box to it. A single scale factor derived from the requested
 * height is applied to joint offsets, box centres and box sizes alike, so proportions stay the
 * same.
 */
#include "platform/anim/humanoid_rig.h"

#include <fmt/format.h>

#include "platform/anim/pose.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/reflect_util.h"

namespace hh {

namespace {

struct BoneLayout {
  HumanBodyBones bone;
  HumanBodyBones parent;  // LastBone: the rig root
  Vec3 offset;            // joint position in the parent bone's frame, for a 1.8 m rig
  Vec3 boxCenter;         // box centre in the bone's frame
  Vec3 boxSize;
};

using B = HumanBodyBones;
constexpr B kRoot = B::LastBone;

// Proportions of a 1.8 m adult; everything scales with the height. Standing straight, the soles
// touch y = 0 and the top of the head is at the full height.
const BoneLayout kBones[] = {
    {B::Hips, kRoot, {0.f, 0.96f, 0.f}, {0.f, 0.f, 0.f}, {0.32f, 0.14f, 0.2f}},
    {B::Spine, B::Hips, {0.f, 0.07f, 0.f}, {0.f, 0.1f, 0.f}, {0.3f, 0.2f, 0.18f}},
    {B::Chest, B::Spine, {0.f, 0.2f, 0.f}, {0.f, 0.12f, 0.f}, {0.38f, 0.26f, 0.22f}},
    {B::Neck, B::Chest, {0.f, 0.26f, 0.f}, {0.f, 0.04f, 0.f}, {0.09f, 0.08f, 0.09f}},
    {B::Head, B::Neck, {0.f, 0.08f, 0.f}, {0.f, 0.11f, 0.02f}, {0.19f, 0.23f, 0.22f}},
    {B::LeftShoulder, B::Chest, {-0.1f, 0.22f, 0.f}, {-0.05f, 0.f, 0.f}, {0.1f, 0.07f, 0.1f}},
    {B::LeftUpperArm, B::LeftShoulder, {-0.11f, 0.f, 0.f}, {0.f, -0.14f, 0.f}, {0.09f, 0.3f, 0.09f}},
    {B::LeftLowerArm, B::LeftUpperArm, {0.f, -0.29f, 0.f}, {0.f, -0.13f, 0.f}, {0.08f, 0.27f, 0.08f}},
    {B::LeftHand, B::LeftLowerArm, {0.f, -0.27f, 0.f}, {0.f, -0.08f, 0.f}, {0.06f, 0.16f, 0.09f}},
    {B::RightShoulder, B::Chest, {0.1f, 0.22f, 0.f}, {0.05f, 0.f, 0.f}, {0.1f, 0.07f, 0.1f}},
    {B::RightUpperArm, B::RightShoulder, {0.11f, 0.f, 0.f}, {0.f, -0.14f, 0.f}, {0.09f, 0.3f, 0.09f}},
    {B::RightLowerArm, B::RightUpperArm, {0.f, -0.29f, 0.f}, {0.f, -0.13f, 0.f}, {0.08f, 0.27f, 0.08f}},
    {B::RightHand, B::RightLowerArm, {0.f, -0.27f, 0.f}, {0.f, -0.08f, 0.f}, {0.06f, 0.16f, 0.09f}},
    {B::LeftUpperLeg, B::Hips, {-0.1f, -0.05f, 0.f}, {0.f, -0.21f, 0.f}, {0.14f, 0.44f, 0.14f}},
    {B::LeftLowerLeg, B::LeftUpperLeg, {0.f, -0.43f, 0.f}, {0.f, -0.2f, 0.f}, {0.11f, 0.42f, 0.11f}},
    {B::LeftFoot, B::LeftLowerLeg, {0.f, -0.42f, 0.f}, {0.f, -0.03f, 0.06f}, {0.1f, 0.06f, 0.25f}},
    {B::RightUpperLeg, B::Hips, {0.1f, -0.05f, 0.f}, {0.f, -0.21f, 0.f}, {0.14f, 0.44f, 0.14f}},
    {B::RightLowerLeg, B::RightUpperLeg, {0.f, -0.43f, 0.f}, {0.f, -0.2f, 0.f}, {0.11f, 0.42f, 0.11f}},
    {B::RightFoot, B::RightLowerLeg, {0.f, -0.42f, 0.f}, {0.f, -0.03f, 0.06f}, {0.1f, 0.06f, 0.25f}},
};

// The box is a child object so that its uneven scale stays off the bone; scaling the bone itself
// would stretch the bones below it too.
void AddBoxVisual(GameObject* bone, const BoneLayout& layout, float scale, const RigOptions& o) {
  GameObject* box = Engine::current().createGameObject(std::string(BoneName(layout.bone)) + "Box");
  box->transform().setParent(&bone->transform(), false);
  box->transform().setLocalPosition(layout.boxCenter * scale);
  box->transform().setLocalScale(layout.boxSize * scale);
  box->setLayer(bone->layer());
  // The renderer lives in its own module; without it the rig still animates, just unseen.
  const ComponentType* t = ComponentRegistry::find("MeshRenderer");
  // The box object stays in place, positioned and scaled, but without a renderer.
  if (!t) return;
  std::unique_ptr<Component> c = t->create();
  SetFieldFromYaml(c.get(), "mesh", "box");
  // Quoted so that YAML reads the name as a string even if it looks like a number or a boolean.
  // With an empty name the field is left untouched.
  if (!o.material.empty()) SetFieldFromYaml(c.get(), "material", fmt::format("\"{}\"", o.material));
  SetFieldFromYaml(c.get(), "color", fmt::format("[{}, {}, {}, {}]", o.color.x, o.color.y, o.color.z, o.color.w));
  // Ownership moves to the box here, so fields have to be set through `c` before this line.
  box->addComponent(std::move(c));
}

}  // namespace

// Existing bones are not looked for, so a second call on the same root adds a second skeleton.
GameObject* HumanoidRig::Build(GameObject* root, const RigOptions& o) {
  if (!root) return nullptr;
  // Heights of 0.1 or less, zero and negatives included, fall back to 1.8 and give scale 1. A
  // height of 0.9 gives 0.5, which puts the hips joint at 0.48.
  float scale = (o.height > 0.1f ? o.height : 1.8f) / 1.8f;
  GameObject* made[kHumanBoneCount] = {};
  // Relies on the table listing each parent before its children; otherwise the parent's slot in
  // `made` would still be null when it is dereferenced.
  for (const BoneLayout& layout : kBones) {
    GameObject* bone = Engine::current().createGameObject(std::string(BoneName(layout.bone)));
    GameObject* parent = layout.parent == kRoot ? root : made[static_cast<int>(layout.parent)];
    bone->transform().setParent(&parent->transform(), false);
    bone->transform().setLocalPosition(layout.offset * scale);
    // Must precede AddBoxVisual, which copies the bone's layer to the box.
    bone->setLayer(root->layer());
    made[static_cast<int>(layout.bone)] = bone;
    if (o.visuals) AddBoxVisual(bone, layout, scale, o);
  }
  return made[static_cast<int>(B::Hips)];
}

}  // namespace hh
