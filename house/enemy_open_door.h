// The volume around a door that opens it while the neighbor passes through and closes it after
// him. It ignores the lock: the neighbor has his own keys.
#pragma once

#include "house/door_contr_script.h"
#include "platform/component.h"

namespace hh {

class EnemyOpenDoor : public Component {
 public:
  Ref<DoorContrScript> door;

  void Start() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace hh
