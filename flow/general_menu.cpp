/*
 * Runs the menu's windows, settings and level unlocking, with PlayerPrefs as the shared store:
 * handlers write a value, then a refresh method reads it back and adjusts the buttons. Awake loads
 * the settings and sets the first state. After that, clicks reach the public handlers through the
 * UiActions registered at the bottom, while Update copies the music slider into the store and the
 * audio source.
 */
#include "flow/general_menu.h"

#include "ads/ads_init.h"
#include "flow/first_run.h"
#include "platform/application.h"
#include "platform/audio/audio_listener.h"
#include "platform/config.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/ui_event.h"

namespace hh {

namespace {

// Marks are children of their buttons, switched by their active flag.
void SetMark(const Ref<Button>& button, std::size_t child, bool shown) {
  if (!button) return;
  if (Transform* t = button->transform().child(child)) t->gameObject()->setActive(shown);
}

void SetInteractable(const Ref<Button>& button, bool on) {
  if (button) button->interactable = on;
}

void SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->setActive(on);
}

}  // namespace

void GeneralMenu::Awake() {
  // A level left paused must not leave the menu's timers standing still.
  Time::setTimeScale(1.f);
  AudioListener::setVolume(1.f);
  // Fetched before CheckStartSettings, which sets this source's volume from the stored value.
  musicSource = getComponent<AudioSource>();
  // Comes before the other refreshes, so that on a first start the default language is already
  // stored when UpdateLanguage reads it.
  CheckStartSettings();
  UpdateLanguage();
  ChangeContr();
  // Element 0 keeps what the scene gives it: the first level is always open.
  for (std::size_t k = 1; k < levelButtons.size(); ++k) {
    SetInteractable(levelButtons[k], false);
    SetMark(levelButtons[k], 0, false);
  }
  // Refreshed again whenever the options window opens or closes.
  for (auto& b : languageButtons) {
    SetInteractable(b, false);
    SetMark(b, 0, false);
  }
  // Must follow the loop that locks the levels, because this call only opens buttons and never
  // closes one.
  UnlockLevelButtons();
  SetActiveContrTypeSign();
}

void GeneralMenu::Update() {
  if (!musicSlider) return;
  // Muting moves the slider itself, so 0 is also what gets stored below. Switching the toggle off
  // does not bring the earlier volume back; the slider stays at 0 until it is moved.
  if (muteMusicToggle && muteMusicToggle->isOn()) musicSlider->setValue(0.f);
  const float v = musicSlider->value();
  PlayerPrefs::SetFloat("MusicVolume", v);
  if (musicSource) musicSource->setVolume(v);
}

void GeneralMenu::CheckStartSettings() {
  // The write stands first in the condition, so the defaults are stored even when there is no
  // music source.
  if (WriteFirstRunDefaults() && musicSource) musicSource->setVolume(1.f);
  // Cleared before the slider is loaded: a toggle left on would make the next Update overwrite the
  // stored volume with 0.
  if (muteMusicToggle) muteMusicToggle->setIsOn(false);
  const float music = PlayerPrefs::GetFloat("MusicVolume");
  if (musicSource) musicSource->setVolume(music);
  if (musicSlider) musicSlider->setValue(music);
  SetActive(optionsWindow, false);
  SetActive(mainPanel, true);
  SetActive(levelWindow, false);
}

// Opens and unmarks every language button, then disables and marks the current one, so the active
// language cannot be picked again. A stored index outside the list leaves them all open and
// unmarked.
void GeneralMenu::UpdateLanguage() {
  for (auto& b : languageButtons) {
    SetInteractable(b, true);
    SetMark(b, 0, false);
  }
  const int i = PlayerPrefs::GetInt("Language");
  // The negative test comes before the cast, which would turn -1 into a huge unsigned value.
  if (i < 0 || static_cast<std::size_t>(i) >= languageButtons.size()) return;
  SetInteractable(languageButtons[static_cast<std::size_t>(i)], false);
  SetMark(languageButtons[static_cast<std::size_t>(i)], 0, true);
}

// Disables the button of the stored control type, so only the other one can be chosen: 0 is swipe,
// 1 is joystick. Another value leaves both buttons and their marks untouched.
void GeneralMenu::ChangeContr() {
  const int t = PlayerPrefs::GetInt("ContrType");
  if (t == 0) {
    SetInteractable(swipeButton, false);
    SetInteractable(joystickButton, true);
  } else if (t == 1) {
    SetInteractable(swipeButton, true);
    SetInteractable(joystickButton, false);
  } else {
    return;
  }
  SetActiveContrTypeSign();
}

void GeneralMenu::SetActiveContrTypeSign() {
  // Both marks are cleared first, so a change of type never shows two.
  SetMark(swipeButton, 1, false);
  SetMark(joystickButton, 1, false);
  const int t = PlayerPrefs::GetInt("ContrType");
  if (t == 0) SetMark(swipeButton, 1, true);
  if (t == 1) SetMark(joystickButton, 1, true);
}

void GeneralMenu::UnlockLevelButtons() {
  // Read on every pass, as the stored progress is the only truth here.
  for (int k = 1; k < static_cast<int>(levelButtons.size()) && k <= 14; ++k) {
    const int n = PlayerPrefs::GetInt("CompletedLevels");
    // Element k starts level k + 1 and needs k completed levels. With 3 stored, elements 1 to 3
    // open, which are levels 2 to 4. A stored 15 opens every element the loop reaches; 0, a
    // negative or a larger number opens none.
    const bool open = (n >= 1 && n <= 14 && k <= n) || n == 15;
    if (!open) continue;
    SetInteractable(levelButtons[static_cast<std::size_t>(k)], true);
    SetMark(levelButtons[static_cast<std::size_t>(k)], 0, true);
  }
}

void GeneralMenu::RequestBannerAndInterstitial() {
  ADSInit* ads = ADSInit::instance.get();
  if (!ads) return;
  ads->ShowBanner();
  // The remote switch holds back only the interstitial; the banner above is requested either way.
  if (!ADSInit::adsOffRemotely) ads->ShowSimpleAd();
}

void GeneralMenu::OpenStartGameWindow() {
  SetActive(mainPanel, false);
  SetActive(optionsWindow, false);
  SetActive(levelWindow, true);
}

void GeneralMenu::OpenGeneralMenu() {
  SetActive(mainPanel, true);
  SetActive(levelWindow, false);
  SetActive(optionsWindow, false);
  RequestBannerAndInterstitial();
}

void GeneralMenu::OpenOptionsWindow() {
  SetActive(optionsWindow, true);
  SetActive(mainPanel, false);
  // The banner stays away while the options are open; CloseOptionsWindow requests it again.
  if (ADSInit* ads = ADSInit::instance.get()) ads->HideBanner();
  UpdateLanguage();
}

void GeneralMenu::CloseOptionsWindow() {
  SetActive(optionsWindow, false);
  SetActive(mainPanel, true);
  UpdateLanguage();
  RequestBannerAndInterstitial();
}

void GeneralMenu::LoadLevel(int level) {
  // Set before the load, as the loading screen builds the level's scene name from this static.
  selectedLevel = level;
  SceneManager::LoadScene("Loading");
}

void GeneralMenu::SetLanguage(int index) {
  // Stored before the window is toggled, because a TranslateText label reads this value when it
  // becomes active.
  PlayerPrefs::SetInt("Language", index);
  UpdateLanguage();
  // Hidden and shown again, so every label inside takes the new language at once.
  SetActive(optionsWindow, false);
  SetActive(optionsWindow, true);
}

void GeneralMenu::ChooseSwContr() {
  PlayerPrefs::SetInt("ContrType", 0);
  ChangeContr();
}

void GeneralMenu::ChooseJoystContr() {
  PlayerPrefs::SetInt("ContrType", 1);
  ChangeContr();
}

void GeneralMenu::OtherApps() { Application::OpenURL(GameConfig::current().storeLinkOtherApps); }

void GeneralMenu::VoteApp() { Application::OpenURL(GameConfig::current().storeLinkSelf); }

void GeneralMenu::QuitGame() { Application::Quit(); }

// selectedLevel is missing here because it is static and belongs to no single component;
// program_values.cpp registers it.
HH_COMPONENT(GeneralMenu) {
  using G = GeneralMenu;
  r.field("musicSlider", &G::musicSlider);
  r.field("muteMusicToggle", &G::muteMusicToggle);
  r.field("optionsWindow", &G::optionsWindow);
  r.field("mainPanel", &G::mainPanel);
  r.field("levelWindow", &G::levelWindow);
  r.field("levelButtons", &G::levelButtons);
  r.field("languageButtons", &G::languageButtons);
  r.field("musicSource", &G::musicSource);
  r.field("joystickButton", &G::joystickButton);
  r.field("swipeButton", &G::swipeButton);
}

namespace {

// Wraps a handler that takes no argument and drops the integer the action carries. The cast relies
// on the component being a GeneralMenu, which the registered type name stands for.
template <void (GeneralMenu::*Op)()>
void Bind(const char* name) {
  UiActions::Register("GeneralMenu", name, [](Component* c, int) { (static_cast<GeneralMenu*>(c)->*Op)(); });
}

// The constant exists for its initializer, which registers the actions during static
// initialization.
[[maybe_unused]] const bool kGeneralMenuActions = [] {
  Bind<&GeneralMenu::OpenStartGameWindow>("OpenStartGameWindow");
  Bind<&GeneralMenu::OpenGeneralMenu>("OpenGeneralMenu");
  Bind<&GeneralMenu::OpenOptionsWindow>("OpenOptionsWindow");
  Bind<&GeneralMenu::CloseOptionsWindow>("CloseOptionsWindow");
  Bind<&GeneralMenu::ChooseSwContr>("ChooseSwContr");
  Bind<&GeneralMenu::ChooseJoystContr>("ChooseJoystContr");
  Bind<&GeneralMenu::OtherApps>("OtherApps");
  Bind<&GeneralMenu::VoteApp>("VoteApp");
  Bind<&GeneralMenu::QuitGame>("QuitGame");
  // Registered by hand, since this handler and SetLanguage need the integer that Bind discards.
  UiActions::Register("GeneralMenu", "LoadLevel", [](Component* c, int arg) { static_cast<GeneralMenu*>(c)->LoadLevel(arg); });
  UiActions::Register("GeneralMenu", "SetLanguage",
                      [](Component* c, int arg) { static_cast<GeneralMenu*>(c)->SetLanguage(arg); });
  return true;
}();

}  // namespace

}  // namespace hh
