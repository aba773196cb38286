// Helpers for the scene-chain tests: the real build list, the ad manager on the desktop
// stand-ins, and counts of what the game asked the ad SDKs for.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "ads/ads_init.h"
#include "ads/bootstrap.h"
#include "flow/general_menu.h"
#include "platform/ads/ad_sim.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/ui/ui_module.h"

namespace hh::flowtest {

// What the game asked the ad SDKs for since `from` (an index into the stand-ins' call record).
struct AdRequests {
  int interstitials = 0;
  int bannerShows = 0;
  int bannerHides = 0;
};

inline AdRequests CountAds(const AdSimModule& sim, std::size_t from = 0) {
  AdRequests r;
  const auto& calls = sim.calls();
  for (std::size_t i = from; i < calls.size(); ++i) {
    const AdSimCall& c = calls[i];
    // Every interstitial request starts at the ad network; a fallback to the mediation SDK is
    // the manager's own business and not a second request.
    if (c.what == "network.show" && c.id == ADSInit::interstitialPlacement) ++r.interstitials;
    if (c.what == "network.bannerShow" || c.what == "mediation.showBanner") ++r.bannerShows;
    if (c.what == "network.bannerHide" || c.what == "mediation.hideBanner") ++r.bannerHides;
  }
  return r;
}

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1280, 720);
    ADSInit::adsOffRemotely = false;
    std::string err;
    ASSERT_TRUE(SceneManager::LoadBuildList(ContentPath("scenes.yaml"), err)) << err;
  }
  void TearDown() override {
    ADSInit::adsOffRemotely = false;
    GeneralMenu::selectedLevel = 0;
    Time::setTimeScale(1.f);
  }

  // The ad manager kept across loads, as the program creates it, and a few seconds for the
  // stand-in SDKs to start.
  AdSimModule* startAds() {
    EXPECT_NE(CreateAdManager(engine), nullptr);
    run(3.0);
    return engine.module<AdSimModule>();
  }
  void load(const char* scene) {
    std::string err;
    ASSERT_TRUE(SceneManager::LoadSceneNow(scene, err)) << err;
  }
  void frame() { engine.step(1.0 / 60.0); }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) frame();
  }
  // A finger tap on the named object, then one frame; false when the widget refuses it.
  bool click(const std::string& target) {
    GameObject* go = ResolveUiTarget(target);
    EXPECT_NE(go, nullptr) << target;
    const bool taken = go && UiPointer(go, PointerAction::Click);
    frame();
    return taken;
  }

  Engine engine;
};

}  // namespace hh::flowtest
