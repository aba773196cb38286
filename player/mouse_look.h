// The player's look settings and state: turns the body about its up axis (yaw) and the camera
// about its own x axis (pitch) from the look input of the control type in force.
#pragma once

#include "platform/gameobject.h"
#include "platform/math.h"

namespace hh {

struct MouseLook {
  using hh_reflected_struct = MouseLook;

  float XSensitivity = 25.f;
  float YSensitivity = 16.f;
  bool clampVerticalRotation = true;
  float MinimumX = -90.f;
  float MaximumX = 90.f;
  bool smooth = false;
  float smoothTime = 5.f;
  Quat m_CharacterTargetRot{1.f, 0.f, 0.f, 0.f};
  Quat m_CameraTargetRot{1.f, 0.f, 0.f, 0.f};

  void CaptureStartRotations(Transform& character, Transform& camera);
  void ApplyLook(Transform& character, Transform& camera);
  Quat ClampPitch(Quat q) const;
};

}  // namespace hh
