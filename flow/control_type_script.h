// The in-level look control switch: keeps the stored "ContrType" and the class-level
// activeContrType in step, runs the two control-type buttons of the options window and shows the
// look control set of the choice. Lives on "Canvas" next to UIGameControl. Main thread only.
#pragma once

#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui/widgets.h"

namespace hh {

class ControlTypeScript : public Component {
 public:
  // Look control in force: 0 swipe (touch-pad), any other value joystick.
  static inline int activeContrType = 0;

  Ref<Button> joystickButton;
  Ref<Button> swipeButton;
  Ref<GameObject> swipeControls;     // shown for type 0
  Ref<GameObject> joystickControls;  // shown for type 1

  void Start() override;

  void ChooseSwContr();
  void ChooseJoystContr();
  // Buttons' interactable state and marks from the stored choice, then the control set after a
  // pause (see ShowControlsRoutine).
  void ChangeContr();
  // The chosen mark of a button is its child 1.
  void SetActiveContrTypeSign();
  // 1.1 s of game time with the scene's sets, 1.1 s with neither, then the stored choice's set.
  Routine ShowControlsRoutine();
};

}  // namespace hh
