/*
 * Connects the level's HUD to pausing, scene changes and ads. Awake places an optional prefab;
 * Start finds the player, hides the elements that appear only on demand and starts a repeating ad
 * timer. From then on control comes in through the action names registered near the end: window
 * handlers stop and restart the time scale, and leaving handlers reset it before they load a
 * scene.
 */
#include "flow/ui_game_control.h"

#include <string>

#include "ads/ads_init.h"
#include "flow/control_type_script.h"
#include "flow/general_menu.h"
#include "platform/application.h"
#include "platform/config.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/time.h"
#include "platform/ui/ui_event.h"
#include "player/first_person_controller.h"

namespace hh {

namespace {

void hide(GameObject* go) {
  if (go) go->setActive(false);
}
void show(GameObject* go) {
  if (go) go->setActive(true);
}

}  // namespace

void UIGameControl::Awake() {
  // Needs both the template and the point; with either unset nothing is placed. Doing this in
  // Awake means the new objects exist before Start searches for the player.
  if (spawnTemplate && spawnPoint)
    spawnTemplate->instantiate(spawnPoint->transform().position(), spawnPoint->transform().rotation());
}

void UIGameControl::Start() {
  // Without a tagged object the reference keeps its earlier value, which may be null, so later
  // uses of player test it first.
  if (GameObject* p = GameObject::findWithTag("Player")) player = p->getComponent<FirstPersonController>();
  controlTypeSwitch = getComponent<ControlTypeScript>();
  if (ADSInit::instance) ADSInit::instance->HideBanner();
  // The first call comes after 120 s and the next ones 300 s apart: at 120, 420, 720 and so on.
  invokeRepeating("Show", [this] { Show(); }, 120.f, 300.f);
  // pickButton refers to a Button while the other entries are objects, so its object is taken only
  // when it is set. hide skips null entries, so a scene may leave elements out.
  for (GameObject* go : {optionsWindow.get(), tasksWindow.get(), unhideButton.get(), hideButton.get(), eatButton.get(),
                         gameOverPanel.get(), winPanel.get(), doorButton.get(), itemIndicator.get(), keyIndicator.get(),
                         lockButton.get(), pickButton ? pickButton->gameObject() : nullptr, activateButton.get(),
                         deactivateButton.get()})
    hide(go);
  // Follows the player lookup, whose starting count it shows.
  if (foodCountText && player) foodCountText->text = std::to_string(player->foodCount);
  if (introObject) Destroy(introObject.get(), 6.f);
}

void UIGameControl::OpenCurrentTasksWindow() {
  show(tasksWindow);
  // Game time stands still until a closing or leaving handler sets the scale back to 1.
  Time::setTimeScale(0.f);
}

void UIGameControl::CloseTasks() {
  hide(tasksWindow);
  Time::setTimeScale(1.f);
  InterstitialUnlessOff();
}

void UIGameControl::OpenOptionsWindow() {
  show(optionsWindow);
  if (player) player->UpdateSensitOptions();
  if (controlTypeSwitch) {
    controlTypeSwitch->SetActiveContrTypeSign();
    controlTypeSwitch->ChangeContr();
  }
  Time::setTimeScale(0.f);
}

void UIGameControl::CloseOptionsWindow() {
  hide(optionsWindow);
  if (player) player->UpdateSensitOptions();
  Time::setTimeScale(1.f);
  InterstitialUnlessOff();
}

void UIGameControl::ExitToMenu() {
  // The time scale outlives the scene, so leaving from a paused window without this reset would
  // carry the pause into the next one.
  Time::setTimeScale(1.f);
  InterstitialUnlessOff();
  SceneManager::LoadScene("MainMenu");
}

void UIGameControl::RestartGame() {
  Time::setTimeScale(1.f);
  InterstitialUnlessOff();
  // Reloads the active scene by its index, without passing through the loading screen.
  SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
}

void UIGameControl::ContinueGame() {
  Time::setTimeScale(1.f);
  // The rewarded video is requested without consulting adsOffRemotely, unlike the interstitials of
  // the other handlers.
  if (ADSInit::instance) ADSInit::instance->ShowRewardedVideo();
  // With no player found the level counts as 1, so the game continues with level 2.
  const int level = player ? player->levelNumber : 1;
  // Level 15 has no successor and returns to the menu. Level 14 stores 15 and opens the loading
  // screen, which then loads scene "15".
  if (level == 15) {
    SceneManager::LoadScene("MainMenu");
  } else {
    GeneralMenu::selectedLevel = level + 1;
    SceneManager::LoadScene("Loading");
  }
}

void UIGameControl::RateAppLink() { Application::OpenURL(GameConfig::current().storeLinkSelf); }

void UIGameControl::ShowCommercial() {
  if (ADSInit::instance) ADSInit::instance->ShowSimpleAd();
}

void UIGameControl::Show() {
  if (!ADSInit::adsOffRemotely) ShowCommercial();
}

// Shared by the window and leaving handlers; it makes the same test as Show, which serves the
// timer.
void UIGameControl::InterstitialUnlessOff() {
  if (!ADSInit::adsOffRemotely) ShowCommercial();
}

namespace {

// The handler is a template argument, so the lambda captures nothing. The action's integer is
// ignored, as none of these operations takes one.
template <void (UIGameControl::*Op)()>
void bind(const char* name) {
  UiActions::Register("UIGameControl", name, [](Component* c, int) { (static_cast<UIGameControl*>(c)->*Op)(); });
}

const bool registered = [] {
  // The string is the key by which the scene's buttons find the handler, so it has to stay the
  // same even if the method is renamed.
  bind<&UIGameControl::OpenCurrentTasksWindow>("OpenCurrentTasksWindow");
  bind<&UIGameControl::CloseTasks>("CloseTasks");
  bind<&UIGameControl::OpenOptionsWindow>("OpenOptionsWindow");
  bind<&UIGameControl::CloseOptionsWindow>("CloseOptionsWindow");
  bind<&UIGameControl::ExitToMenu>("ExitToMenu");
  bind<&UIGameControl::RestartGame>("RestartGame");
  bind<&UIGameControl::ContinueGame>("ContinueGame");
  bind<&UIGameControl::RateAppLink>("RateAppLink");
  bind<&UIGameControl::ShowCommercial>("ShowCommercial");
  bind<&UIGameControl::Show>("Show");
  return true;
}();

}  // namespace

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
  // This field and player are registered as well, although Start looks both up.
  r.field("controlTypeSwitch", &U::controlTypeSwitch);
  r.field("player", &U::player);
}

}  // namespace hh
