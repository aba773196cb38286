/*
 * Keeps isOpen and the animator's "OpenDoor" flag in step. Neither OpenDoor nor CloseDoor reads
 * isUnlocked, so a lock check is up to the caller.
 */
#include "house/door_contr_script.h"

#include "platform/reflect.h"

namespace hh {

void DoorContrScript::Start() { animController = getComponent<Animator>(); }

void DoorContrScript::OpenDoor() {
  if (animController) animController->SetBool("OpenDoor", true);
  isOpen = true;
}

void DoorContrScript::CloseDoor() {
  if (animController) animController->SetBool("OpenDoor", false);
  isOpen = false;
}

HH_COMPONENT(DoorContrScript) {
  r.field("isOpen", &DoorContrScript::isOpen);
  r.field("isUnlocked", &DoorContrScript::isUnlocked);
  r.field("animController", &DoorContrScript::animController);
}

}  // namespace hh
