/*
 * Schedules a single delayed scene load at wake; the callback captures this component's pointer.
 */
#include "flow/main_menu_load.h"

#include "platform/reflect.h"
#include "platform/scene.h"

namespace hh {

void MainMenuLoad::Awake() {
  invoke([this] { LoadMainMenu(); }, 2.8f);
}

void MainMenuLoad::LoadMainMenu() { SceneManager::LoadScene("MainMenu"); }

HH_COMPONENT(MainMenuLoad) {}

}  // namespace hh
