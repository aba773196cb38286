// Switches a humanoid between animated and ragdoll on the R key: in ragdoll its animation,
// navigation and wandering stop and the limb bodies take over, thrown by a random push.
#pragma once

#include <vector>

#include "platform/component.h"

namespace hh {

class RagdollToggle : public Component {
 public:
  std::vector<Ref<GameObject>> bodyParts;  // the object and all its descendants, at start
  bool isRagdoll = false;

  void Start() override;
  void Update() override;
  void DisableRagDoll();

 private:
  void EnableRagDoll();
  void SetCharacterDriven(bool on);
};

}  // namespace hh
