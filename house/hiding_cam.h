// A hiding place's own camera: switched on while the player hides, turned left and right by the
// horizontal look input (every frame, on or off, so the heading carries over to the next hide).
#pragma once

#include "platform/component.h"

namespace hh {

class HidingCam : public Component {
 public:
  Ref<GameObject> hideCamera;
  Quat cameraRotation{1.f, 0.f, 0.f, 0.f};
  float sensitivity = 0.f;

  void Start() override;
  void Update() override;
  void ActivateHideCamera();
  void DisActivateHideCamera();
};

}  // namespace hh
