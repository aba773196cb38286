// Goes to "MainMenu" 2.8 s (game time) after its object wakes.
#pragma once

#include "platform/component.h"

namespace hh {

class MainMenuLoad : public Component {
 public:
  void Awake() override;

 private:
  void LoadMainMenu();
};

}  // namespace hh
