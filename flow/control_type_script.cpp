/*
 * Keeps the stored look control choice in agreement with what the options window and the screen
 * show. A button click stores its type first, because ChangeContr reads the stored value back to
 * set the buttons, marks and activeContrType. It then starts ShowControlsRoutine, which swaps the
 * control sets later. Start makes the same pass once, after hooking up the buttons.
 */
#include "flow/control_type_script.h"

#include "platform/prefs.h"
#include "platform/reflect.h"

namespace hh {

namespace {

void setMark(Button* button, bool on) {
  if (!button) return;
  if (Transform* mark = button->transform().child(1)) mark->gameObject()->setActive(on);
}

void setShown(GameObject* go, bool on) {
  if (go) go->setActive(on);
}

}  // namespace

void ControlTypeScript::Start() {
  if (joystickButton) joystickButton->onClick.addListener([this] { ChooseJoystContr(); });
  if (swipeButton) swipeButton->onClick.addListener([this] { ChooseSwContr(); });
  SetActiveContrTypeSign();
  ChangeContr();
}

void ControlTypeScript::ChooseSwContr() {
  PlayerPrefs::SetInt("ContrType", 0);
  ChangeContr();
  activeContrType = 0;
}

void ControlTypeScript::ChooseJoystContr() {
  PlayerPrefs::SetInt("ContrType", 1);
  ChangeContr();
  activeContrType = 1;
}

void ControlTypeScript::ChangeContr() {
  const int t = PlayerPrefs::GetInt("ContrType");
  if (t != 0 && t != 1) {
    // A stored value other than 0 or 1 leaves buttons, marks and activeContrType as they were, and
    // the routine then hides both control sets without showing either.
    startCoroutine(ShowControlsRoutine());
    return;
  }
  // Only the button of the other type stays clickable.
  if (swipeButton) swipeButton->interactable = t != 0;
  if (joystickButton) joystickButton->interactable = t != 1;
  SetActiveContrTypeSign();
  activeContrType = t == 1 ? 1 : 0;
  startCoroutine(ShowControlsRoutine());
}

void ControlTypeScript::SetActiveContrTypeSign() {
  setMark(swipeButton.get(), false);
  setMark(joystickButton.get(), false);
  const int t = PlayerPrefs::GetInt("ContrType");
  if (t == 0) setMark(swipeButton.get(), true);
  if (t == 1) setMark(joystickButton.get(), true);
}

Routine ControlTypeScript::ShowControlsRoutine() {
  co_await WaitForSeconds(1.1f);
  setShown(swipeControls.get(), false);
  setShown(joystickControls.get(), false);
  co_await WaitForSeconds(1.1f);
  // Read again after both waits, so a choice stored meanwhile decides which set appears.
  const int t = PlayerPrefs::GetInt("ContrType");
  if (t == 0) {
    setShown(swipeControls.get(), true);
    setShown(joystickControls.get(), false);
  } else if (t == 1) {
    setShown(swipeControls.get(), false);
    setShown(joystickControls.get(), true);
  }
}

HH_COMPONENT(ControlTypeScript) {
  using C = ControlTypeScript;
  r.field("joystickButton", &C::joystickButton);
  r.field("swipeButton", &C::swipeButton);
  r.field("swipeControls", &C::swipeControls);
  r.field("joystickControls", &C::joystickControls);
}

}  // namespace hh
