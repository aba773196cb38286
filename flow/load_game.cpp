/*
 * Fills a progress bar in timed steps, then loads the scene whose name is the selected level's
 * number. Awake prepares the banner, music and hint and empties the bar before starting
 * LoadingRoutine, which does all further work.
 */
#include "flow/load_game.h"

#include <string>

#include "ads/ads_init.h"
#include "flow/general_menu.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace hh {

void LoadGame::Awake() {
  if (ADSInit* ads = ADSInit::instance.get()) ads->ShowBanner();
  musicSource = getComponent<AudioSource>();
  if (musicSource) musicSource->setVolume(PlayerPrefs::GetFloat("MusicVolume"));
  ShowHint();
  adShown = false;
  setFill(0.f);
  startCoroutine(LoadingRoutine());
}

void LoadGame::ShowHint() {
  if (hints.empty()) return;
  for (auto& h : hints)
    if (h) h->setActive(false);
  const int pick = Random::Range(0, static_cast<int>(hints.size()));
  if (hints[static_cast<std::size_t>(pick)]) hints[static_cast<std::size_t>(pick)]->setActive(true);
}

void LoadGame::ShowCommercial() {
  adShown = true;
  if (ADSInit* ads = ADSInit::instance.get()) ads->ShowSimpleAd();
}

float LoadGame::fill() const { return progressImage ? progressImage->fillAmount : fill_; }

void LoadGame::setFill(float v) {
  fill_ = v;
  if (progressImage) progressImage->fillAmount = v;
}

Routine LoadGame::LoadingRoutine() {
  // The first pass only waits, so the bar stays empty for one interval.
  bool first = true;
  for (;;) {
    if (!first) {
      // From 0, steps of 0.15 to 0.22 need five to seven rounds to reach 0.99. With one wait of
      // 0.9 to 2.9 s before each step, the screen lasts roughly 4.5 to 20 s.
      setFill(fill() + Random::Range(0.15f, 0.22f));
      // Once per screen: later steps are past 60 % as well.
      if (!adShown && fill() >= 0.6f && !ADSInit::adsOffRemotely) ShowCommercial();
    }
    first = false;
    if (fill() < 0.99f) {
      co_await WaitForSeconds(Random::Range(0.9f, 2.9f));
      continue;
    }
    if (ADSInit* ads = ADSInit::instance.get()) ads->HideBanner();
    // A selected level of 3 loads the scene named "3".
    SceneManager::LoadScene(std::to_string(GeneralMenu::selectedLevel));
    co_return;
  }
}

HH_COMPONENT(LoadGame) {
  r.field("adShown", &LoadGame::adShown);
  r.field("progressImage", &LoadGame::progressImage);
  r.field("musicSource", &LoadGame::musicSource);
  r.field("hints", &LoadGame::hints);
}

}  // namespace hh
