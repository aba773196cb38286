/*
 * Loads the configured scene on a click and polls escape to quit. Clicks arrive through the action
 * registered at the bottom, whose two strings must keep matching the binding in the scene.
 */
#include "flow/menu_button.h"

#include "platform/application.h"
#include "platform/input/input.h"
#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/ui/ui_event.h"

namespace hh {

void MenuButton::ButtonClick() { SceneManager::LoadScene(sceneName); }

void MenuButton::Update() {
  if (Input::GetKey("escape")) Application::Quit();
}

HH_COMPONENT(MenuButton) { r.field("sceneName", &MenuButton::sceneName); }

[[maybe_unused]] static const bool kMenuButtonActions = [] {
  UiActions::Register("MenuButton", "ButtonClick", [](Component* c, int) { static_cast<MenuButton*>(c)->ButtonClick(); });
  return true;
}();

}  // namespace hh
