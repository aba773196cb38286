// The main menu. For now only its class-level value; the menu itself comes with the menu scene.
#pragma once

#include "platform/component.h"

namespace hh {

class GeneralMenu : public Component {
 public:
  // Number of the level the loading screen loads next (process lifetime).
  static inline int selectedLevel = 0;
};

}  // namespace hh
