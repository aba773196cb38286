// The level HUD with the real ad manager and a small build list, for the HUD and control-type
// tests. Scene changes the HUD asks for are caught: the stub menu and loading scenes have no file,
// so a request for them ends in the load failure handler, which records the scene's name.
#pragma once

#include <string>
#include <vector>

#include "ads/ads_init.h"
#include "ads/bootstrap.h"
#include "game_scene.h"
#include "platform/ads/ad_sim.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/config.h"
#include "platform/ui/ui_module.h"
#include "tests/support/net.h"

namespace hh::gametest {

class LevelHudScene : public GameScene {
 protected:
  void SetUp() override {
    GameScene::SetUp();
    PlayerPrefs::SetInt("ContrType", 0);
    PlayerPrefs::SetInt("AdsRemoved", 0);
    ADSInit::adsOffRemotely = false;
    savedBuildList_ = SceneManager::BuildList();
    savedConfig_ = GameConfig::current();
    SceneManager::SetBuildList({{"Logo", 0, "hud-test/logo.yaml"},
                                {"MainMenu", 1, "hud-test/main_menu.yaml"},
                                {"Loading", 2, "hud-test/loading.yaml"},
                                {"1", 3, "levels/1.yaml"},
                                {"7", 4, "hud-test/7.yaml"},
                                {"15", 5, "hud-test/15.yaml"}});
    SceneManager::SetLoadFailureHandler([this](const std::string& error) {
      const auto a = error.find("scene '");
      if (a != std::string::npos) {
        const auto b = error.find('\'', a + 7);
        requested.push_back(error.substr(a + 7, b - a - 7));
      }
    });
  }
  void TearDown() override {
    SceneManager::SetLoadFailureHandler([](const std::string& err) {
      Debug::LogError(err);
      Engine::current().requestQuit(2);
    });
    SceneManager::SetBuildList(savedBuildList_);
    GameConfig::current() = savedConfig_;
    ADSInit::adsOffRemotely = false;
    PlayerPrefs::SetInt("ContrType", 0);
    GameScene::TearDown();
  }

  // The ad manager, as the game's bootstrap makes it, and time for the stand-in SDKs to load.
  void withAds() {
    GameConfig& c = GameConfig::current();
    c.adGameId = "5123456";
    c.mediationSdkKey = Secret("Zq3-aB_9xY2wVu8tSr7qPo6nMl5kJi4hGf3eDc2bA1zZyXxWwVvUuTtSsRrQqPpOoNnMmLlKkJjIiHhGgFf_07");
    c.interstitialAdUnitId = "0a1b2c3d4e5f6a7b";
    c.rewardedAdUnitId = "1b2c3d4e5f6a7b8c";
    c.bannerAdUnitId = "2c3d4e5f6a7b8c9d";
    // No switch page: a refused connection leaves ads on.
    c.remoteSwitchUrl = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/switch";
    ASSERT_NE(CreateAdManager(engine), nullptr);
    sim = engine.module<AdSimModule>();
    ASSERT_NE(sim, nullptr);
  }
  // Full-screen ads asked for so far, by placement.
  int shows(const std::string& placement) const {
    int n = 0;
    for (const AdSimCall& c : sim->calls()) n += c.what == "network.show" && c.id == placement;
    return n;
  }
  int interstitials() const { return shows(ADSInit::interstitialPlacement); }
  int rewarded() const { return shows(ADSInit::rewardedPlacement); }

  GameObject* at(const std::string& path) const { return FindObjectByPath(path); }
  // A whole tap on a HUD element that must be shown.
  void tap(const std::string& path) {
    GameObject* go = at(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(shown(go)) << path << " is not shown";
    press(go);
  }

  AdSimModule* sim = nullptr;
  std::vector<std::string> requested;  // scene loads the HUD asked for, by name

 private:
  std::vector<SceneInfo> savedBuildList_;
  GameConfig savedConfig_;
};

}  // namespace hh::gametest
