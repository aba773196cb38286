// A headless engine with the ad manager on the desktop stand-ins, a captured debug log and the
// settings the manager reads.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <mutex>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "ads/ads_init.h"
#include "platform/ads/ad_sim.h"
#include "platform/config.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

#include "tests/support/net.h"

namespace hh::test {


inline const std::string kSdkKey =
    "Zq3-aB_9xY2wVu8tSr7qPo6nMl5kJi4hGf3eDc2bA1zZyXxWwVvUuTtSsRrQqPpOoNnMmLlKkJjIiHhGgFf_07";

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(kSdkKey.size(), 86u);
    GameConfig& c = GameConfig::current();
    c.adGameId = "5123456";
    c.mediationSdkKey = Secret(kSdkKey);
    c.interstitialAdUnitId = "0a1b2c3d4e5f6a7b";
    c.rewardedAdUnitId = "1b2c3d4e5f6a7b8c";
    c.bannerAdUnitId = "2c3d4e5f6a7b8c9d";
    // No switch page here: a refused connection is logged and leaves ads on.
    c.remoteSwitchUrl = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/switch";
    ADSInit::adsOffRemotely = false;
    AdSimConfig::current() = AdSimConfig::Defaults();
    log.clear();
    Debug::SetObserver([this](std::string_view line) {
      std::lock_guard lock(logMutex);
      log.emplace_back(line);
    });
    engine = std::make_unique<Engine>();
    sim = engine->module<AdSimModule>();
    ASSERT_NE(sim, nullptr);
  }

  void TearDown() override {
    engine.reset();
    Debug::SetObserver(nullptr);
    AdSimConfig::current() = AdSimConfig::Defaults();
  }

  AdSimAd& placement(const std::string& name) { return sim->config().placements.at(name); }

  ADSInit* addManager(const std::string& name = "AdManager") {
    auto* a = engine->createGameObject(name)->addComponent<ADSInit>();
    a->gameId = GameConfig::current().adGameId;
    return a;
  }

  void run(double seconds) {
    int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) engine->step(1.0 / 60.0);
  }

  // Steps until the manager's refused switch page request has been answered (its error line, which
  // names the address, is in the log); bounded, and the short sleeps only let the web worker run.
  bool awaitSwitchPageAnswer() {
    auto answered = [this] {
      std::lock_guard lock(logMutex);
      return std::any_of(log.begin(), log.end(),
                         [](const std::string& l) { return l.find("127.0.0.1") != std::string::npos; });
    };
    for (int i = 0; i < 20000 && !answered(); ++i) {
      engine->step(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return answered();
  }

  // Game times of the stand-ins' calls of one kind.
  std::vector<double> callTimes(const std::string& what, const std::string& id) const {
    std::vector<double> out;
    for (auto& c : sim->calls())
      if (c.what == what && c.id == id) out.push_back(c.gameTime);
    return out;
  }
  std::size_t callCount(const std::string& what) const {
    return std::count_if(sim->calls().begin(), sim->calls().end(), [&](const AdSimCall& c) { return c.what == what; });
  }

  bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
  std::size_t logCount(const std::string& line) const { return std::count(log.begin(), log.end(), line); }
  bool loggedStartingWith(const std::string& prefix) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
  // The ad lines of the log (what the manager says about ads), in order.
  std::vector<std::string> adLines() const {
    std::vector<std::string> out;
    for (auto& l : log)
      if (l.rfind("Showing Ad", 0) == 0 || l.rfind("Loading Ad", 0) == 0 || l.rfind("Error ", 0) == 0 ||
          l.rfind("Ad network", 0) == 0 || l.rfind("Banner", 0) == 0)
        out.push_back(l);
    return out;
  }

  std::unique_ptr<Engine> engine;
  AdSimModule* sim = nullptr;
  std::mutex logMutex;  // the web worker may log too
  std::vector<std::string> log;
};

}  // namespace hh::test
