/*
 * Start finds the door once, on this object or else below it, and both trigger handlers drive it;
 * with no door found, they do nothing.
 */
#include "house/enemy_open_door.h"

#include "platform/physics/collider.h"
#include "platform/reflect.h"

namespace hh {

void EnemyOpenDoor::Start() {
  door = getComponent<DoorContrScript>();
  if (!door) door = getComponentInChildren<DoorContrScript>(true);
}

void EnemyOpenDoor::OnTriggerEnter(Collider* other) {
  if (door && other && other->compareTag("Enemy")) door->OpenDoor();
}

void EnemyOpenDoor::OnTriggerExit(Collider* other) {
  if (door && other && other->compareTag("Enemy")) door->CloseDoor();
}

HH_COMPONENT(EnemyOpenDoor) { r.field("door", &EnemyOpenDoor::door); }

}  // namespace hh
