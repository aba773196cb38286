// Keyboard play on the desktop build. Keys press the HUD's own buttons, the way a finger would,
// so every rule about when a button is offered stays with the code that shows it:
//   Shift  holds the run button          E  the visible pick, unlock, door or throw button
//   Q      eat                           H  hide, or get up again
//   F      switch on, or switch off      Escape  frees the mouse cursor (again: captures it)
// Movement (WASD, arrows), Space for the jump and mouse look come from the input layer itself.
// Lives on "Canvas" next to UIGameControl. Main thread only.
#pragma once

#include "platform/component.h"

namespace hh {

class UIGameControl;

class DesktopControls : public Component {
 public:
  // Capture the mouse for looking when the level starts.
  bool captureCursor = true;

  void Start() override;
  void Update() override;

 private:
  Ref<UIGameControl> hud_;
  Ref<GameObject> runHeldBy_;    // the run button while Shift holds it
  Ref<GameObject> throwHeldBy_;  // the throw button while E holds it
};

}  // namespace hh
