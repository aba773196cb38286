// The loading screen: a banner, one of the hint panels, a progress bar that fills in random
// steps at random intervals, one interstitial once it passes 60 %, then the level scene named by
// GeneralMenu::selectedLevel. Runs once per loading scene, from its object's wake to the load.
#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui/widgets.h"

namespace hh {

class LoadGame : public Component {
 public:
  bool adShown = false;       // the interstitial of this screen has been asked for
  Ref<Image> progressImage;   // filled image; its fill amount (0..1) is the progress
  Ref<AudioSource> musicSource;  // taken from this object at wake
  std::vector<Ref<GameObject>> hints;  // exactly one is shown; the scene gives at least one

  void Awake() override;

  // Hides every hint, then shows one picked uniformly.
  void ShowHint();
  // Marks the interstitial as asked for and asks the ad manager for it.
  void ShowCommercial();

 private:
  Routine LoadingRoutine();
  float fill() const;
  void setFill(float v);
  float fill_ = 0.f;  // mirrors the bar, so a scene without one still loads its level
};

}  // namespace hh
