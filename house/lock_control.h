// A lock fitted to a door: opening it unlocks the door, and the lock drops to the floor and is
// gone 4.7 s later.
#pragma once

#include "house/door_contr_script.h"
#include "platform/component.h"
#include "platform/physics/rigidbody.h"

namespace hh {

class LockControl : public Component {
 public:
  Ref<DoorContrScript> door;
  Ref<Rigidbody> lockBody;

  void Start() override;
  void OpenLock();
};

}  // namespace hh
