// A menu button that loads the scene named in `sceneName` when clicked. While the escape key
// (the phone's back key) is held the application quits.
#pragma once

#include <string>

#include "platform/component.h"

namespace hh {

class MenuButton : public Component {
 public:
  std::string sceneName;

  // Bound to the button's click in the scene ("MenuButton", "ButtonClick").
  void ButtonClick();
  void Update() override;
};

}  // namespace hh
