// A door: whether it stands open, whether the player may operate it, and its open/close swing.
#pragma once

#include "platform/anim/animator.h"
#include "platform/component.h"

namespace hh {

class DoorContrScript : public Component {
 public:
  bool isOpen = false;
  bool isUnlocked = true;  // a locked door is set false in the level; its lock sets it again
  Ref<Animator> animController;

  void Start() override;
  void OpenDoor();
  void CloseDoor();
};

}  // namespace hh
