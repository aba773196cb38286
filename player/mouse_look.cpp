/*
 * Turns look input into two accumulated target rotations, one for the body and one for the camera,
 * and writes them to the transforms. CaptureStartRotations must run first to seed the targets from
 * the current pose; otherwise the first ApplyLook starts from whatever they hold, by default the
 * identity. ApplyLook then adds each call's input, limits the pitch through ClampPitch and either
 * sets the result or eases towards it.
 */
#include "player/mouse_look.h"

#include <cmath>

#include "flow/control_type_script.h"
#include "platform/input/input.h"
#include "platform/reflect.h"
#include "platform/time.h"

namespace hh {

void MouseLook::CaptureStartRotations(Transform& character, Transform& camera) {
  m_CharacterTargetRot = character.localRotation();
  m_CameraTargetRot = camera.localRotation();
}

void MouseLook::ApplyLook(Transform& character, Transform& camera) {
  float yaw, pitch;
  if (ControlTypeScript::activeContrType == 0) {
    // Swipe: the touch-pad's per-frame movement, twenty times gentler than a held stick.
    yaw = OnScreenInput::GetAxis("Horizontal1") * XSensitivity / 20.f;
    pitch = OnScreenInput::GetAxis("Vertical1") * YSensitivity / 20.f;
  } else {
    yaw = CrossPlatformInput::GetAxis("Horizontal1") * XSensitivity;
    pitch = CrossPlatformInput::GetAxis("Vertical1") * YSensitivity;
  }

  // Multiplying on the right applies the turn about the target's own axis. The input accumulates
  // in the target, not in the transform, so smoothing loses none of it.
  m_CharacterTargetRot = m_CharacterTargetRot * AngleAxis(yaw, vec3::up);
  m_CameraTargetRot = m_CameraTargetRot * AngleAxis(-pitch, vec3::right);
  if (clampVerticalRotation) m_CameraTargetRot = ClampPitch(m_CameraTargetRot);

  if (smooth) {
    // The fraction of the remaining turn covered in this call: with smoothTime 5 and a 0.02 s
    // frame it is 0.1, so a larger smoothTime follows faster.
    float t = smoothTime * Time::deltaTime();
    character.setLocalRotation(Slerp(character.localRotation(), m_CharacterTargetRot, t));
    camera.setLocalRotation(Slerp(camera.localRotation(), m_CameraTargetRot, t));
  } else {
    character.setLocalRotation(m_CharacterTargetRot);
    camera.setLocalRotation(m_CameraTargetRot);
  }
}

Quat MouseLook::ClampPitch(Quat q) const {
  if (std::abs(q.w) < 1e-12f) return q;  // a half turn: no pitch to read
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1.f;
  // After the division by w, x is the tangent of half the pitch. A pitch of 120 degrees gives x =
  // 1.73, is clamped to 90, and goes back as tan 45 = 1.
  float angle = 2.f * std::atan(q.x) * kRad2Deg;
  angle = std::clamp(angle, MinimumX, MaximumX);
  q.x = std::tan(0.5f * angle * kDeg2Rad);
  return glm::normalize(q);
}

HH_STRUCT(MouseLook) {
  r.field("XSensitivity", &MouseLook::XSensitivity);
  r.field("YSensitivity", &MouseLook::YSensitivity);
  r.field("clampVerticalRotation", &MouseLook::clampVerticalRotation);
  r.field("MinimumX", &MouseLook::MinimumX);
  r.field("MaximumX", &MouseLook::MaximumX);
  r.field("smooth", &MouseLook::smooth);
  r.field("smoothTime", &MouseLook::smoothTime);
  r.field("m_CharacterTargetRot", &MouseLook::m_CharacterTargetRot);
  r.field("m_CameraTargetRot", &MouseLook::m_CameraTargetRot);
}

}  // namespace hh
