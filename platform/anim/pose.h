// Poses: a local rotation per bone relative to the bone's rest rotation, plus a hips offset. The
// bones are the humanoid ones and the door leaf; an Animator binds each to a child object of the
// same name. Procedural motions sample into a Pose; layers and cross-fades blend Poses.
#pragma once

#include <array>
#include <bitset>
#include <string_view>

#include "platform/anim/animator_controller.h"
#include "platform/math.h"

namespace hh {

enum class HumanBodyBones {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  LastBone,
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);
// Pose slots: the humanoid bones, then the door leaf.
inline constexpr int kLeafSlot = kHumanBoneCount;
inline constexpr int kPoseSlots = kHumanBoneCount + 1;

// Object name a slot binds to ("RightHand", "Leaf").
std::string_view PoseSlotName(int slot);
inline std::string_view BoneName(HumanBodyBones b) { return PoseSlotName(static_cast<int>(b)); }

struct Pose {
  std::array<Quat, kPoseSlots> rotation;  // relative to rest
  Vec3 hipsOffset{0.f};                   // metres, in the hips' parent frame
  std::bitset<kPoseSlots> mask;           // slots this pose drives

  Pose() { rotation.fill(QuatIdentity()); }
  void set(HumanBodyBones b, const Quat& q) { set(static_cast<int>(b), q); }
  void set(int slot, const Quat& q) {
    rotation[static_cast<std::size_t>(slot)] = q;
    mask.set(static_cast<std::size_t>(slot));
  }
  void driveAllHumanBones();  // marks every humanoid slot, leaving unset ones at rest
};

// a towards b by t (0..1); slots driven by only one side blend against rest.
Pose BlendPoses(const Pose& a, const Pose& b, float t);
// Layers on top of a base: the overlay's driven slots replace the base's by `weight`.
void OverlayPose(Pose& base, const Pose& overlay, float weight);

// Reads the parameters a motion needs; unknown names read 0.
class MotionParams {
 public:
  virtual ~MotionParams() = default;
  virtual float floatValue(std::string_view name) const = 0;
};

// Root motion rates of a state, in the character's own frame.
struct RootVelocity {
  float forward = 0.f;       // m/s along the character's forward
  float turnDegrees = 0.f;   // degrees/s about up, positive to the right
};

// Normalized-time cycles per second of a state at playback speed 1.
float MotionCycleRate(const AnimatorState& s, const MotionParams& p);
// Pose of a state at `cycles` (normalized time: whole cycles played plus the fraction).
void SampleMotion(const AnimatorState& s, const MotionParams& p, float cycles, Pose& out);
RootVelocity MotionRootVelocity(const AnimatorState& s, const MotionParams& p);

}  // namespace hh
