// The minimap camera. For now only its class-level value.
#pragma once

#include "platform/component.h"

namespace hh {

class MinimapCameraScript : public Component {
 public:
  // Floor the player stands on: 1 at program start, kept across level loads.
  static inline int playerFloor = 1;
};

}  // namespace hh
