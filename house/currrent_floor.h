// A volume that marks one storey: whoever passes through it, the player or the neighbor, stands on
// that floor from then on. Leaving changes nothing; the last volume entered wins.
#pragma once

#include "platform/component.h"

namespace hh {

class CurrrentFloor : public Component {
 public:
  int floorNumber = 1;

  void OnTriggerEnter(Collider* other) override;
};

}  // namespace hh
