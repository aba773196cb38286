#include "house/lock_control.h"

#include "platform/engine.h"
#include "platform/reflect.h"

namespace hh {

void LockControl::Start() {
  door = getComponentInParent<DoorContrScript>();
  lockBody = getComponent<Rigidbody>();
}

void LockControl::OpenLock() {
  if (door) door->isUnlocked = true;
  transform().setParent(nullptr, true);  // it stays where it hung, no longer moving with the door
  if (lockBody) lockBody->isKinematic = false;
  Destroy(gameObject(), 4.7f);
  gameObject()->setTag("Untagged");  // the aim stops offering it at once, while it falls
}

HH_COMPONENT(LockControl) {
  r.field("door", &LockControl::door);
  r.field("lockBody", &LockControl::lockBody);
}

}  // namespace hh
