// The catch presentation: switched on by the neighbor when he catches the player. His arms reach
// out (the Animator bool "Catch") and the player's view swings round to his head.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace hh {

class CatchView : public Component {
 public:
  Ref<GameObject> neighbor;  // the object with the neighbor's Animator
  float turnSeconds = 0.5f;  // game time for the view to come round
  float headHeight = 1.85f;  // m above the neighbor's feet that the view ends on

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Quat from_{1.f, 0.f, 0.f, 0.f};
  float elapsed_ = 0.f;
};

}  // namespace hh
