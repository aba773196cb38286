// The main menu ("MainMenu"): first-run defaults, the main panel, the level window and the
// options window, level unlocking from the stored progress, the menu's own language, control-type
// and music settings, its ad moments and the two store links. Main thread only.
#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/component.h"
#include "platform/ui/widgets.h"

namespace hh {

class GeneralMenu : public Component {
 public:
  // Number of the level the loading screen loads next (process lifetime).
  static inline int selectedLevel = 0;

  Ref<Slider> musicSlider;        // 0..1, mirrored into "MusicVolume" every frame
  Ref<Toggle> muteMusicToggle;    // while on, holds the slider at 0
  Ref<GameObject> optionsWindow;
  Ref<GameObject> mainPanel;
  Ref<GameObject> levelWindow;
  std::vector<Ref<Button>> levelButtons;     // element k starts level k + 1; child 0: unlocked mark
  std::vector<Ref<Button>> languageButtons;  // element i picks language i; child 0: selected mark
  Ref<AudioSource> musicSource;   // taken from this object at wake
  Ref<Button> joystickButton;     // child 1 of each control-type button: its chosen mark
  Ref<Button> swipeButton;

  void Awake() override;
  void Update() override;

  // Bound to the menu's buttons.
  void OpenStartGameWindow();
  void OpenGeneralMenu();
  void OpenOptionsWindow();
  void CloseOptionsWindow();
  void LoadLevel(int level);
  void SetLanguage(int index);
  void ChooseSwContr();
  void ChooseJoystContr();
  void OtherApps();
  void VoteApp();
  void QuitGame();

 private:
  void CheckStartSettings();
  void UpdateLanguage();
  void ChangeContr();
  void SetActiveContrTypeSign();
  void UnlockLevelButtons();
  void RequestBannerAndInterstitial();
};

}  // namespace hh
