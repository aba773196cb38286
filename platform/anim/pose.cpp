#include "platform/anim/pose.h"

#include <cmath>

namespace hh {

namespace {

constexpr std::array<std::string_view, kPoseSlots> kSlotNames = {
    "Hips",          "Spine",         "Chest",        "Neck",         "Head",          "LeftShoulder",
    "LeftUpperArm",  "LeftLowerArm",  "LeftHand",     "RightShoulder", "RightUpperArm", "RightLowerArm",
    "RightHand",     "LeftUpperLeg",  "LeftLowerLeg", "LeftFoot",     "RightUpperLeg", "RightLowerLeg",
    "RightFoot",     "Leaf",
};

constexpr float kTwoPi = 6.2831853f;

// Bones hang along -Y from their joint; a rotation about +X by a positive angle swings the far end
// backward, so forward swings are negative X angles. About +Z, a positive angle swings a hanging
// limb toward +X (the character's right).
Quat Pitch(float deg) { return AngleAxis(deg, vec3::right); }
Quat Yaw(float deg) { return AngleAxis(deg, vec3::up); }
Quat Roll(float deg) { return AngleAxis(deg, vec3::forward); }

// Walking strides are about 1.4 m per cycle (two steps), running strides about 2.4 m.
constexpr float kWalkStride = 1.4f;
constexpr float kRunStride = 2.4f;
constexpr float kWalkSpeed = 1.5f;  // m/s of a plain walk
constexpr float kRunSpeed = 4.f;    // m/s of a full run

float RunBlend(const AnimatorState& s, const MotionParams& p) {
  switch (s.motion) {
    case MotionType::Walk: return 0.f;
    case MotionType::Run: return 1.f;
    default: break;
  }
  float v = std::fabs(p.floatValue(s.speedParameter));
  return Clamp01((v - kWalkSpeed) / (kRunSpeed - kWalkSpeed));
}

// Legs and arms swing in opposition; `amp` 0..1 scales everything (a slow shuffle swings little),
// `run` 0..1 bends knees and elbows more and leans the body forward.
void Gait(float cycles, float run, float amp, Pose& out) {
  float th = kTwoPi * cycles;
  float s = std::sin(th);
  float legA = Lerp(25.f, 45.f, run) * amp;
  float armA = Lerp(20.f, 40.f, run) * amp;
  float kneeA = Lerp(35.f, 90.f, run) * amp;
  out.set(HumanBodyBones::LeftUpperLeg, Pitch(-legA * s));
  out.set(HumanBodyBones::RightUpperLeg, Pitch(legA * s));
  // The knee folds while its leg swings through (thigh moving forward).
  float c = std::cos(th);
  out.set(HumanBodyBones::LeftLowerLeg, Pitch(kneeA * std::max(0.f, c) + 5.f * amp));
  out.set(HumanBodyBones::RightLowerLeg, Pitch(kneeA * std::max(0.f, -c) + 5.f * amp));
  out.set(HumanBodyBones::LeftUpperArm, Pitch(armA * s));
  out.set(HumanBodyBones::RightUpperArm, Pitch(-armA * s));
  float elbow = -Lerp(10.f, 80.f, run) * amp;
  out.set(HumanBodyBones::LeftLowerArm, Pitch(elbow));
  out.set(HumanBodyBones::RightLowerArm, Pitch(elbow));
  out.set(HumanBodyBones::Spine, Pitch(Lerp(3.f, 12.f, run) * amp));
  out.set(HumanBodyBones::Hips, Yaw(6.f * amp * s));
  out.set(HumanBodyBones::Chest, Yaw(-8.f * amp * s));
  // Twice per cycle the body dips as a foot passes under it.
  out.hipsOffset.y = -Lerp(0.02f, 0.05f, run) * amp * std::fabs(s);
  out.driveAllHumanBones();
}

void Idle(float cycles, Pose& out) {
  float b = std::sin(kTwoPi * cycles);
  out.set(HumanBodyBones::Chest, Pitch(-1.5f * b));
  out.set(HumanBodyBones::Head, Pitch(1.f * b));
  out.set(HumanBodyBones::LeftUpperArm, Roll(-4.f - 1.f * b));
  out.set(HumanBodyBones::RightUpperArm, Roll(4.f + 1.f * b));
  out.set(HumanBodyBones::LeftLowerArm, Pitch(-8.f));
  out.set(HumanBodyBones::RightLowerArm, Pitch(-8.f));
  out.set(HumanBodyBones::Hips, Roll(0.8f * std::sin(kTwoPi * cycles * 0.5f)));
  out.hipsOffset.y = -0.005f * (1.f + b);
  out.driveAllHumanBones();
}

void PlantNTurn(float cycles, float side, Pose& out) {
  // One cycle is the whole turn: wind up, twist over the planted foot, recover.
  float t = std::clamp(cycles, 0.f, 1.f);
  float w = std::sin(3.14159265f * t);
  out.set(HumanBodyBones::Hips, Yaw(side * 30.f * w));
  out.set(HumanBodyBones::Chest, Yaw(side * 15.f * w));
  out.set(HumanBodyBones::Head, Yaw(side * 20.f * w));
  // The outer leg steps across; the inner one stays planted, bent.
  out.set(side > 0 ? HumanBodyBones::LeftUpperLeg : HumanBodyBones::RightUpperLeg, Pitch(-30.f * w));
  out.set(side > 0 ? HumanBodyBones::LeftLowerLeg : HumanBodyBones::RightLowerLeg, Pitch(40.f * w));
  out.set(side > 0 ? HumanBodyBones::RightLowerLeg : HumanBodyBones::LeftLowerLeg, Pitch(15.f * w));
  out.set(HumanBodyBones::LeftUpperArm, Pitch(-15.f * w * side));
  out.set(HumanBodyBones::RightUpperArm, Pitch(15.f * w * side));
  out.hipsOffset.y = -0.04f * w;
  out.driveAllHumanBones();
}

void Dizzy(float cycles, Pose& out) {
  float th = kTwoPi * cycles;
  // Staggering: the body sways in a slow loop and the feet shuffle to catch it.
  out.set(HumanBodyBones::Hips, Roll(8.f * std::sin(th)) * Pitch(4.f * std::cos(th)));
  out.set(HumanBodyBones::Spine, Roll(-5.f * std::sin(th + 0.6f)) * Pitch(10.f));
  out.set(HumanBodyBones::Neck, Roll(10.f * std::sin(2.f * th)));
  out.set(HumanBodyBones::Head, Pitch(12.f * std::cos(2.f * th)) * Roll(8.f * std::sin(2.f * th + 1.f)));
  out.set(HumanBodyBones::LeftUpperLeg, Pitch(-12.f * std::sin(th)) * Roll(-6.f));
  out.set(HumanBodyBones::RightUpperLeg, Pitch(12.f * std::sin(th)) * Roll(6.f));
  out.set(HumanBodyBones::LeftLowerLeg, Pitch(15.f + 10.f * std::max(0.f, std::cos(th))));
  out.set(HumanBodyBones::RightLowerLeg, Pitch(15.f + 10.f * std::max(0.f, -std::cos(th))));
  // Hands to the head: upper arms raised out to the sides, forearms folded back in.
  float wob = 5.f * std::sin(2.f * th);
  out.set(HumanBodyBones::LeftUpperArm, Roll(-130.f + wob) * Pitch(-15.f));
  out.set(HumanBodyBones::RightUpperArm, Roll(130.f - wob) * Pitch(-15.f));
  out.set(HumanBodyBones::LeftLowerArm, Roll(-120.f));
  out.set(HumanBodyBones::RightLowerArm, Roll(120.f));
  out.hipsOffset = Vec3(0.04f * std::sin(th), -0.06f, 0.f);
  out.driveAllHumanBones();
}

void Catch(float cycles, Pose& out) {
  float b = std::sin(kTwoPi * cycles);
  out.set(HumanBodyBones::LeftUpperArm, Pitch(-80.f + 3.f * b) * Roll(8.f));
  out.set(HumanBodyBones::RightUpperArm, Pitch(-80.f - 3.f * b) * Roll(-8.f));
  out.set(HumanBodyBones::LeftLowerArm, Pitch(-10.f));
  out.set(HumanBodyBones::RightLowerArm, Pitch(-10.f));
  out.set(HumanBodyBones::Spine, Pitch(12.f));
  out.set(HumanBodyBones::Head, Pitch(-8.f));
  out.driveAllHumanBones();
}

void Weapon(float cycles, bool shooting, Pose& out) {
  float kick = 0.f;
  if (shooting) {
    float f = cycles - std::floor(cycles);
    kick = 12.f * std::exp(-10.f * f);
  }
  out.set(HumanBodyBones::RightUpperArm, Pitch(-75.f - kick * 0.5f) * Yaw(-10.f));
  out.set(HumanBodyBones::RightLowerArm, Pitch(-15.f - kick));
  out.set(HumanBodyBones::RightHand, QuatIdentity());
  out.set(HumanBodyBones::LeftUpperArm, Pitch(-60.f) * Roll(25.f));
  out.set(HumanBodyBones::LeftLowerArm, Pitch(-40.f));
}

}  // namespace

std::string_view PoseSlotName(int slot) {
  if (slot < 0 || slot >= kPoseSlots) return {};
  return kSlotNames[static_cast<std::size_t>(slot)];
}

void Pose::driveAllHumanBones() {
  for (int i = 0; i < kHumanBoneCount; ++i) mask.set(static_cast<std::size_t>(i));
}

Pose BlendPoses(const Pose& a, const Pose& b, float t) {
  t = Clamp01(t);
  Pose out;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kPoseSlots); ++i) {
    if (!a.mask[i] && !b.mask[i]) continue;
    out.rotation[i] = Slerp(a.rotation[i], b.rotation[i], t);
  }
  out.mask = a.mask | b.mask;
  out.hipsOffset = a.hipsOffset + (b.hipsOffset - a.hipsOffset) * t;
  return out;
}

void OverlayPose(Pose& base, const Pose& overlay, float weight) {
  weight = Clamp01(weight);
  if (weight <= 0.f) return;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kPoseSlots); ++i) {
    if (!overlay.mask[i]) continue;
    base.rotation[i] = Slerp(base.rotation[i], overlay.rotation[i], weight);
    base.mask.set(i);
  }
}

float MotionCycleRate(const AnimatorState& s, const MotionParams& p) {
  switch (s.motion) {
    case MotionType::Walk:
    case MotionType::Run:
    case MotionType::WalkRun: {
      float v = std::fabs(p.floatValue(s.speedParameter));
      float stride = Lerp(kWalkStride, kRunStride, RunBlend(s, p));
      // Below a slow shuffle the legs still tick over so a creeping character does not skate.
      return std::max(v, 0.3f) / stride;
    }
    case MotionType::TurnOnSpot:
      // About one small step for every 90 degrees turned.
      return std::max(0.5f, std::fabs(p.floatValue(s.turnParameter)) / 180.f);
    default:
      return s.length > 0.f ? 1.f / s.length : 0.f;
  }
}

void SampleMotion(const AnimatorState& s, const MotionParams& p, float cycles, Pose& out) {
  switch (s.motion) {
    case MotionType::None: break;
    case MotionType::Idle: Idle(cycles, out); break;
    case MotionType::Walk:
    case MotionType::Run:
    case MotionType::WalkRun: {
      float v = std::fabs(p.floatValue(s.speedParameter));
      Gait(cycles, RunBlend(s, p), Clamp01(0.35f + v / kWalkSpeed), out);
      break;
    }
    case MotionType::TurnOnSpot: {
      Gait(cycles, 0.f, 0.35f, out);
      float turn = std::clamp(p.floatValue(s.turnParameter) / 10.f, -15.f, 15.f);
      out.set(HumanBodyBones::Head, Yaw(turn));
      break;
    }
    case MotionType::PlantNTurnLeft: PlantNTurn(cycles, -1.f, out); break;
    case MotionType::PlantNTurnRight: PlantNTurn(cycles, 1.f, out); break;
    case MotionType::Dizzy: Dizzy(cycles, out); break;
    case MotionType::Catch: Catch(cycles, out); break;
    case MotionType::WeaponHold: Weapon(cycles, false, out); break;
    case MotionType::WeaponShoot: Weapon(cycles, true, out); break;
    case MotionType::DoorClosed: out.set(kLeafSlot, QuatIdentity()); break;
    case MotionType::DoorOpen: out.set(kLeafSlot, Yaw(s.amount)); break;
  }
}

RootVelocity MotionRootVelocity(const AnimatorState& s, const MotionParams& p) {
  RootVelocity v;
  if (!s.rootMotion) return v;
  switch (s.motion) {
    case MotionType::Walk:
    case MotionType::Run:
    case MotionType::WalkRun:
      v.forward = p.floatValue(s.speedParameter);
      v.turnDegrees = p.floatValue(s.turnParameter);
      break;
    case MotionType::TurnOnSpot:
    case MotionType::PlantNTurnLeft:
    case MotionType::PlantNTurnRight:
      v.forward = s.speedParameter.empty() ? 0.f : 0.25f * p.floatValue(s.speedParameter);
      v.turnDegrees = p.floatValue(s.turnParameter);
      break;
    default: break;
  }
  return v;
}

}  // namespace hh
