/*
 * Start caches the first child as the camera along with its authored rotation, Update adds yaw to
 * that copy, and the activation pair switches the camera object. Sensitivity is read anew at each
 * activation, so a changed setting takes effect at the next hide.
 */
#include "house/hiding_cam.h"

#include "flow/control_type_script.h"
#include "platform/input/input.h"
#include "platform/prefs.h"
#include "platform/reflect.h"

namespace hh {

void HidingCam::Start() {
  Transform* first = transform().child(0);
  hideCamera = first ? first->gameObject() : nullptr;
  if (!hideCamera) return;
  cameraRotation = hideCamera->transform().localRotation();
  hideCamera->setActive(false);
}

void HidingCam::Update() {
  if (!hideCamera) return;
  // An angle per frame, not per second, as the player's own look turns.
  float angle = ControlTypeScript::activeContrType == 0 ? OnScreenInput::GetAxis("Horizontal1") * sensitivity / 20.f
                                                        : CrossPlatformInput::GetAxis("Horizontal1") * sensitivity;
  // With sensitivity 2 and axis 0.5, the on-screen branch adds 0.05 degrees and the other adds 1.
  cameraRotation = cameraRotation * AngleAxis(angle, vec3::up);
  hideCamera->transform().setLocalRotation(cameraRotation);
}

void HidingCam::ActivateHideCamera() {
  if (hideCamera) hideCamera->setActive(true);
  sensitivity = PlayerPrefs::GetFloat("Sensitivity");
}

void HidingCam::DisActivateHideCamera() {
  if (hideCamera) hideCamera->setActive(false);
}

HH_COMPONENT(HidingCam) {
  r.field("hideCamera", &HidingCam::hideCamera);
  r.field("cameraRotation", &HidingCam::cameraRotation);
  r.field("sensitivity", &HidingCam::sensitivity);
}

}  // namespace hh
