// The level's HUD: a reference to every on-screen element. The player shows, hides and reads
// most of them; the HUD's own operations (pause windows, leaving, ads) live here too.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/scene.h"
#include "platform/ui/widgets.h"

namespace hh {

class ControlTypeScript;
class FirstPersonController;

class UIGameControl : public Component {
 public:
  Ref<Slider> sensitivitySlider;
  Ref<Slider> volumeSlider;
  Ref<Slider> musicSlider;
  Ref<Slider> staminaSlider;
  Ref<GameObject> staminaBar;
  Ref<Slider> throwPowerSlider;
  std::shared_ptr<const Prefab> spawnTemplate;
  Ref<GameObject> spawnPoint;
  Ref<GameObject> optionsWindow;
  Ref<GameObject> tasksWindow;
  Ref<GameObject> introObject;
  Ref<GameObject> playControl1;
  Ref<GameObject> playControl2;
  Ref<GameObject> playControl3;
  Ref<GameObject> gameOverPanel;
  Ref<GameObject> winPanel;
  Ref<GameObject> itemIndicator;
  Ref<GameObject> eatButton;
  Ref<GameObject> keyIndicator;
  Ref<GameObject> lockButton;
  Ref<GameObject> hideButton;
  Ref<GameObject> unhideButton;
  Ref<GameObject> doorButton;
  Ref<Button> pickButton;
  Ref<Button> throwButton;
  Ref<GameObject> activateButton;
  Ref<GameObject> deactivateButton;
  Ref<GameObject> playControl4;
  Ref<GameObject> playControl5;
  Ref<GameObject> playControl6;
  Ref<GameObject> playControl7;
  Ref<Text> foodCountText;
  // Found when the level starts: the switch on this object, the player by its tag.
  Ref<ControlTypeScript> controlTypeSwitch;
  Ref<FirstPersonController> player;

  // Places spawnTemplate (when set) at spawnPoint before anything in the level starts.
  void Awake() override;
  void Start() override;

  // Bound to the HUD's buttons by name. The game is paused exactly while the time scale is 0;
  // each window handler sets it itself.
  void OpenCurrentTasksWindow();
  void CloseTasks();
  void OpenOptionsWindow();
  void CloseOptionsWindow();
  void ExitToMenu();
  void RestartGame();
  void ContinueGame();
  void RateAppLink();
  // An interstitial, whatever the remote switch says.
  void ShowCommercial();
  // The repeating timer's call: an interstitial unless ads are off remotely.
  void Show();

 private:
  void InterstitialUnlessOff();
};

}  // namespace hh
