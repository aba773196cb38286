#include "flow/ui_game_control.h"

#include "flow/control_type_script.h"
#include "platform/reflect.h"
#include "player/first_person_controller.h"

namespace hh {

void UIGameControl::Start() {
  controlTypeSwitch = getComponent<ControlTypeScript>();
  if (GameObject* p = GameObject::findWithTag("Player")) player = p->getComponent<FirstPersonController>();
}

HH_COMPONENT(UIGameControl) {
  using U = UIGameControl;
  r.field("sensitivitySlider", &U::sensitivitySlider);
  r.field("volumeSlider", &U::volumeSlider);
  r.field("musicSlider", &U::musicSlider);
  r.field("staminaSlider", &U::staminaSlider);
  r.field("staminaBar", &U::staminaBar);
  r.field("throwPowerSlider", &U::throwPowerSlider);
  r.field("spawnTemplate", &U::spawnTemplate);
  r.field("spawnPoint", &U::spawnPoint);
  r.field("optionsWindow", &U::optionsWindow);
  r.field("tasksWindow", &U::tasksWindow);
  r.field("introObject", &U::introObject);
  r.field("playControl1", &U::playControl1);
  r.field("playControl2", &U::playControl2);
  r.field("playControl3", &U::playControl3);
  r.field("gameOverPanel", &U::gameOverPanel);
  r.field("winPanel", &U::winPanel);
  r.field("itemIndicator", &U::itemIndicator);
  r.field("eatButton", &U::eatButton);
  r.field("keyIndicator", &U::keyIndicator);
  r.field("lockButton", &U::lockButton);
  r.field("hideButton", &U::hideButton);
  r.field("unhideButton", &U::unhideButton);
  r.field("doorButton", &U::doorButton);
  r.field("pickButton", &U::pickButton);
  r.field("throwButton", &U::throwButton);
  r.field("activateButton", &U::activateButton);
  r.field("deactivateButton", &U::deactivateButton);
  r.field("playControl4", &U::playControl4);
  r.field("playControl5", &U::playControl5);
  r.field("playControl6", &U::playControl6);
  r.field("playControl7", &U::playControl7);
  r.field("foodCountText", &U::foodCountText);
  r.field("controlTypeSwitch", &U::controlTypeSwitch);
  r.field("player", &U::player);
}

}  // namespace hh
