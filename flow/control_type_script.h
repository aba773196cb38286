// The in-level look control switch. For now only its class-level value.
#pragma once

#include "platform/component.h"

namespace hh {

class ControlTypeScript : public Component {
 public:
  // Look control in force: 0 swipe (touch-pad), any other value joystick.
  static inline int activeContrType = 0;
};

}  // namespace hh
