// A third-person camera that follows one of several characters from behind and above, with
// smoothed height and heading. Space switches to the next character.
#pragma once

#include <vector>

#include "platform/component.h"

namespace hh {

class CameraFollow : public Component {
 public:
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> targets;
  float distance = 10.f;
  float height = 5.f;
  float heightDamping = 2.f;
  float rotationDamping = 3.f;
  int targetIndex = 0;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
};

}  // namespace hh
