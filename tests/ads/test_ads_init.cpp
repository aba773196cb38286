// The ad manager driven through the desktop stand-ins of both SDKs: start-up, retries, fallbacks,
// banners, the "AdsRemoved" gate and the one-manager rule.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "ads/bootstrap.h"
#include "platform/dump.h"
#include "platform/script.h"
#include "tests/ads/ads_fixture.h"

using namespace hh;
using hh::test::AdsTest;

namespace {
// Length of one engine step in seconds. The time tolerances below are multiples of it, since an
// event can only be seen on a frame boundary.
constexpr double kFrame = 1.0 / 60.0;
const std::string kInter = "Interstitial_Android";
const std::string kRew = "Rewarded_Android";
}  // namespace

TEST_F(AdsTest, StartUpTalksToBothSdksInOrderAndKeepsTheKeyOutOfTheLog) {
  ADSInit* ads = addManager();
  EXPECT_EQ(ADSInit::instance.get(), ads);
  EXPECT_TRUE(sim->calls().empty()) << "nothing before the first frame";
  engine->step(kFrame);

  const GameConfig& c = GameConfig::current();
  // The order is part of what is tested: the network is initialized before its loads, the banner
  // position is set before the banner is loaded, and the mediation key is handed over before
  // mediation is initialized.
  std::vector<std::pair<std::string, std::string>> expected = {
      {"network.initialize", c.adGameId},
      {"network.load", kInter},
      {"network.load", kRew},
      {"network.bannerSetPosition", "BottomLeft"},
      {"mediation.setSdkKey", ""},
      {"mediation.initialize", ""},
      {"mediation.createBanner", c.bannerAdUnitId},
      {"mediation.setBannerBackgroundColor", c.bannerAdUnitId},
      {"mediation.loadInterstitial", c.interstitialAdUnitId},
      {"mediation.loadRewarded", c.rewardedAdUnitId},
      {"network.bannerLoad", "Banner_Android"},
  };
  // The sizes must agree before the loop, which indexes the recorded calls by the length of the
  // expected list.
  ASSERT_EQ(sim->calls().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(sim->calls()[i].what, expected[i].first) << i;
    EXPECT_EQ(sim->calls()[i].id, expected[i].second) << i;
  }
  EXPECT_TRUE(ads->gameObject()->persistent());

  run(2.0);  // everything fills after about a second
  EXPECT_EQ(adLines(), (std::vector<std::string>{"Loading Ad: Interstitial_Android", "Loading Ad: Rewarded_Android",
                                                 "Ad network initialization complete.", "Banner loaded"}));
  EXPECT_TRUE(sim->networkBannerVisible());
  // The mediation banner was created at start-up but stays hidden, because the network banner
  // loaded and took its place.
  EXPECT_FALSE(sim->anyMediationBannerVisible());
  EXPECT_EQ(callTimes("network.load", kInter).size(), 1u);
  // Searches the whole log and not just the ad lines, so the key would be found whichever part of
  // the program wrote it.
  for (auto& line : log) EXPECT_EQ(line.find(hh::test::kSdkKey), std::string::npos) << line;
}

// A failed initialization does not stop the start-up: the loads and the banner are still requested
// and report their own errors. The lines ending in " - " are compared by their start, leaving the
// SDK's message open.
TEST_F(AdsTest, FailedNetworkInitializationIsOnlyLogged) {
  sim->config().networkInitFails = true;
  addManager();
  run(2.0);
  EXPECT_TRUE(loggedStartingWith("Ad network initialization failed: InternalError - "));
  // The loads issued at start-up fail and take their own retry path.
  EXPECT_TRUE(loggedStartingWith("Error loading Ad Unit: Interstitial_Android - Initialization - "));
  EXPECT_TRUE(loggedStartingWith("Error loading Ad Unit: Rewarded_Android - Initialization - "));
  EXPECT_TRUE(logged("Banner Error: the ad network is not initialized"));
}

// Each ad on its own: consecutive failed loads are retried after 2, 4, ... 64, 64 s of game time,
// and the other three ads are left alone.
TEST_F(AdsTest, FailedLoadsAreRetriedWithAGrowingDelayAndIndependentCounters) {
  // Ties a name to the call that loads the ad and to the manager's retry counter for it. The
  // counter is a pointer to member, so one loop can read the right field for each row.
  struct Case {
    std::string ad;
    std::string loadCall;
    std::string loadId;
    int ADSInit::*counter;
  };
  const GameConfig& c = GameConfig::current();
  const std::vector<Case> cases = {
      {"network interstitial", "network.load", kInter, &ADSInit::networkInterstitialRetries},
      {"network rewarded", "network.load", kRew, &ADSInit::networkRewardedRetries},
      {"mediation interstitial", "mediation.loadInterstitial", c.interstitialAdUnitId, &ADSInit::mediationInterstitialRetries},
      {"mediation rewarded", "mediation.loadRewarded", c.rewardedAdUnitId, &ADSInit::mediationRewardedRetries},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.ad);
    // The framework has already run SetUp once, so the loop closes that run and opens a new one
    // for each row. The last row is closed by the framework's own TearDown. Without this, calls
    // and counters would add up across rows.
    TearDown();
    SetUp();
    AdSimConfig& cfg = sim->config();
    // With latencies at zero, the gap between two load calls is the retry delay plus at most the
    // frame the failure notice needs to arrive.
    cfg.initLatency = 0.0;
    for (auto& [name, ad] : cfg.placements) ad.loadLatency = 0.0;
    cfg.mediationInterstitial.loadLatency = 0.0;
    cfg.mediationRewarded.loadLatency = 0.0;
    // Chosen by the row's label, and a label that matches none of the first three ends up at the
    // mediation rewarded ad. A renamed or added row must be changed here too.
    AdSimAd& failing = k.ad == "network interstitial" ? cfg.placements.at(kInter)
                       : k.ad == "network rewarded"   ? cfg.placements.at(kRew)
                       : k.ad == "mediation interstitial" ? cfg.mediationInterstitial
                                                          : cfg.mediationRewarded;
    failing.fills = false;
    ADSInit* ads = addManager();
    // The delays add up to 190 s, and one more second gives the last retry room. Loads fall at
    // about 0, 2, 6, 14, 30, 62, 126 and 190 s; the next would come near 254 s, well outside the
    // run.
    run(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);

    std::vector<double> t = callTimes(k.loadCall, k.loadId);
    const std::vector<double> delays = {2, 4, 8, 16, 32, 64, 64};
    // Seven delays lie between eight loads, and the loop below reads t[i + 1].
    ASSERT_EQ(t.size(), delays.size() + 1);
    for (std::size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(t[i + 1] - t[i], delays[i], 1.5 * kFrame) << i;
    // Eight loads have failed by now. The sixth failure already gives 2^6 = 64 s, and the seventh
    // gives 64 s again.
    EXPECT_EQ(ads->*k.counter, 8) << "the counter keeps counting; only the exponent is capped";
    for (const Case& other : cases) {
      if (other.counter == k.counter) continue;
      EXPECT_EQ(ads->*other.counter, 0) << other.ad;
      EXPECT_EQ(callTimes(other.loadCall, other.loadId).size(), 1u) << other.ad;
    }
  }
}

TEST_F(AdsTest, ASuccessfulLoadStartsTheDelaysAgainFromTwoSeconds) {
  AdSimAd& inter = placement(kInter);
  // Successive loads take these outcomes in turn. Once the list is used up, `fills` decides, so
  // the fifth load fails.
  inter.outcomes = {false, false, false, true};
  inter.fills = false;
  ADSInit* ads = addManager();
  // Loads start at about 0, 3, 8 and 17 s: each fails after 1 s and is retried 2, 4 and 8 s later.
  // The fourth fills at 18 s, and the run stops at 19 s.
  run(1 + 2 + 1 + 4 + 1 + 8 + 2);  // three failures (1 s latency each), then the fourth load fills
  ASSERT_EQ(callTimes("network.load", kInter).size(), 4u);
  EXPECT_EQ(ads->networkInterstitialRetries, 0);

  ads->ShowSimpleAd();
  run(0.5);
  ASSERT_TRUE(sim->showing());
  ASSERT_TRUE(sim->closeShowing(AdShowCompletionState::Completed));
  run(0.1);
  std::vector<double> t = callTimes("network.load", kInter);
  ASSERT_EQ(t.size(), 5u) << "a completed interstitial is loaded again";
  // The fifth load fails after 1 s and is retried 2 s later, which fits into these 3.2 s. Had the
  // counter gone on from 3, the delay would be 2^4 = 16 s and the sixth load would be missing.
  run(1.0 + 2.0 + 0.2);
  t = callTimes("network.load", kInter);
  ASSERT_EQ(t.size(), 6u);
  EXPECT_NEAR(t[5] - t[4], 1.0 + 2.0, 2 * kFrame) << "latency of the failed load, then 2 s";
  EXPECT_EQ(ads->networkInterstitialRetries, 1);
}

TEST_F(AdsTest, RetriesWaitOnTheGameClock) {
  placement(kInter).fills = false;
  addManager();
  run(1.1);  // the first load has failed; its retry is due 2 s of game time later
  ASSERT_EQ(callTimes("network.load", kInter).size(), 1u);
  // Steps still go by and the engine keeps running, but game time stands still, so the pending
  // retry makes no progress.
  engine->time().timeScale = 0.f;
  run(5.0);
  EXPECT_EQ(callTimes("network.load", kInter).size(), 1u) << "no retry while the game is paused";
  engine->time().timeScale = 1.f;
  // About 0.1 s of the 2 s wait had passed before the pause, so roughly 1.9 s remain. The second
  // load then needs 1 s to fail and 4 s to be retried, so a third call cannot slip into this run.
  run(2.1);
  EXPECT_EQ(callTimes("network.load", kInter).size(), 2u);
}

namespace {
// The ad expected on screen: `network` is true for the ad network and false for mediation.
struct Showing {
  bool network;
  AdSimKind kind;
};
}  // namespace

// Which ad shows for a request, and what the manager logs on the way.
TEST_F(AdsTest, RequestsFallBackInTheOrderOfTheChains) {
  struct Case {
    std::string name;
    bool rewardedRequest;
    bool netInter, netRew, medInter, medRew;  // which ads fill
    std::optional<Showing> shows;
    std::vector<std::string> lines;           // ad lines after the request
  };
  const std::string notReadyInter = "Error showing Ad Unit Interstitial_Android: NotReady - the placement has no ad loaded";
  const std::string notReadyRew = "Error showing Ad Unit Rewarded_Android: NotReady - the placement has no ad loaded";
  // The log follows the chain only in part. A rewarded request writes nothing when it starts, and
  // a mediation ad that is not ready is passed over without a line; "Showing Ad" appears when the
  // interstitial part of the chain is entered.
  const std::vector<Case> cases = {
      {"interstitial from the network", false, true, true, true, true, Showing{true, AdSimKind::Interstitial},
       {"Showing Ad: Interstitial_Android"}},
      {"interstitial from mediation", false, false, true, true, true, Showing{false, AdSimKind::Interstitial},
       {"Showing Ad: Interstitial_Android", notReadyInter}},
      {"no interstitial at all", false, false, true, false, true, std::nullopt,
       {"Showing Ad: Interstitial_Android", notReadyInter}},
      {"rewarded from the network", true, true, true, true, true, Showing{true, AdSimKind::Rewarded}, {}},
      {"rewarded from mediation", true, true, false, true, true, Showing{false, AdSimKind::Rewarded}, {notReadyRew}},
      {"rewarded falls to the network interstitial", true, true, false, true, false,
       Showing{true, AdSimKind::Interstitial}, {notReadyRew, "Showing Ad: Interstitial_Android"}},
      {"rewarded falls to the mediation interstitial", true, false, false, true, false,
       Showing{false, AdSimKind::Interstitial}, {notReadyRew, "Showing Ad: Interstitial_Android", notReadyInter}},
      {"nothing for a rewarded request", true, false, false, false, false, std::nullopt,
       {notReadyRew, "Showing Ad: Interstitial_Android", notReadyInter}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    placement(kInter).fills = k.netInter;
    placement(kRew).fills = k.netRew;
    sim->config().mediationInterstitial.fills = k.medInter;
    sim->config().mediationRewarded.fills = k.medRew;
    ADSInit* ads = addManager();
    // Long enough for the first loads to fill or fail after about 1 s, and short enough that the
    // first retry, due near 3 s, does not disturb the request.
    run(1.5);
    log.clear();
    if (k.rewardedRequest) {
      ads->ShowRewardedVideo();
    } else {
      ads->ShowSimpleAd();
    }
    // The network reports "not ready" through a notice in a later frame, so the fallback needs a
    // few steps before the final ad is up.
    run(0.2);
    std::vector<std::string> lines;
    // Lines about loading are left out: they belong to retries and reloads, which have tests of
    // their own.
    for (auto& l : adLines())
      if (l.rfind("Loading Ad", 0) != 0 && l.rfind("Error loading", 0) != 0) lines.push_back(l);
    EXPECT_EQ(lines, k.lines);
    auto s = sim->showing();
    // Stops the test on a mismatch, so inside the branch below k.shows is known to hold a value
    // whenever s does.
    ASSERT_EQ(s.has_value(), k.shows.has_value());
    if (s) {
      EXPECT_EQ(s->network, k.shows->network);
      EXPECT_EQ(s->kind, k.shows->kind);
    }
  }
}

// What is loaded again once a full-screen ad ends.
TEST_F(AdsTest, TheEndOfAShowDecidesWhatIsLoadedNext) {
  struct Case {
    std::string name;
    bool rewarded;
    bool network;  // false: the network placement is empty, so mediation serves the ad
    AdShowCompletionState state;
    std::string reloadCall, reloadId;
    bool completedLine;
  };
  const GameConfig& c = GameConfig::current();
  const std::vector<Case> cases = {
      {"network interstitial completed", false, true, AdShowCompletionState::Completed, "network.load", kInter, false},
      {"network interstitial skipped", false, true, AdShowCompletionState::Skipped, "network.load", kInter, false},
      {"network rewarded completed", true, true, AdShowCompletionState::Completed, "network.load", kRew, true},
      {"network rewarded skipped", true, true, AdShowCompletionState::Skipped, "network.load", kInter, false},
      {"network rewarded cut short", true, true, AdShowCompletionState::Unknown, "network.load", kInter, false},
      {"mediation interstitial closed", false, false, AdShowCompletionState::Completed, "mediation.loadInterstitial",
       c.interstitialAdUnitId, false},
      {"mediation rewarded closed", true, false, AdShowCompletionState::Skipped, "mediation.loadRewarded",
       c.rewardedAdUnitId, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    // Emptying both network placements forces the request on to mediation, which is how one switch
    // selects the SDK that serves the ad.
    placement(kInter).fills = k.network;
    placement(kRew).fills = k.network;
    ADSInit* ads = addManager();
    run(1.5);
    if (k.rewarded) {
      ads->ShowRewardedVideo();
    } else {
      ads->ShowSimpleAd();
    }
    run(0.2);
    ASSERT_TRUE(sim->showing());
    // Counted before the close, because the start-up loads are already in the record and only the
    // difference matters.
    std::size_t loadsBefore = callTimes(k.reloadCall, k.reloadId).size();
    std::size_t rewardedLoadsBefore = callTimes("network.load", kRew).size();
    std::size_t interLoadsBefore = callTimes("network.load", kInter).size();
    log.clear();
    ASSERT_TRUE(sim->closeShowing(k.state));
    run(0.1);
    EXPECT_EQ(callTimes(k.reloadCall, k.reloadId).size(), loadsBefore + 1);
    if (k.network) {
      // Exactly one of the two network placements is loaded again.
      EXPECT_EQ(callTimes("network.load", kRew).size() + callTimes("network.load", kInter).size(),
                rewardedLoadsBefore + interLoadsBefore + 1);
    }
    EXPECT_EQ(logged("Ad network rewarded ad completed"), k.completedLine);
  }
}

// Headless, a rewarded ad the player skips (script command "ad-skip") leads to a new load of the
// network interstitial, not of the rewarded placement.
TEST_F(AdsTest, ASkippedRewardedAdReloadsTheNetworkInterstitial) {
  ADSInit* ads = addManager();
  run(1.5);
  ads->ShowRewardedVideo();
  run(0.2);
  ASSERT_TRUE(sim->showing());
  const ScriptHandler* skip = ScriptCommands::Find("ad-skip");
  ASSERT_NE(skip, nullptr);
  std::string error;
  log.clear();
  EXPECT_TRUE((*skip)(ScriptCommand{"ad-skip", {}, "walk.txt:3"}, error));
  run(0.1);
  EXPECT_FALSE(sim->showing());
  // The full list is compared, so this also proves that no completion line was written for the
  // skipped ad.
  EXPECT_EQ(adLines(), std::vector<std::string>{"Loading Ad: Interstitial_Android"});
  EXPECT_EQ(callTimes("network.load", kRew).size(), 1u);
  EXPECT_EQ(callTimes("network.load", kInter).size(), 2u);
}

// Until the network banner has loaded, ShowBanner and HideBanner act on the mediation banner;
// afterwards they act on the network one. The four blocks cover a load that succeeds, one that
// fails, and a call of either kind made too early.
TEST_F(AdsTest, BannerComesFromTheNetworkOrFromMediation) {
  const std::string unit = GameConfig::current().bannerAdUnitId;
  {
    SCOPED_TRACE("network banner loads: shown at once; the calls steer it");
    ADSInit* ads = addManager();
    run(1.5);
    EXPECT_TRUE(logged("Banner loaded"));
    EXPECT_TRUE(sim->networkBannerVisible());
    EXPECT_EQ(sim->networkBannerPosition(), BannerPosition::BottomLeft);
    ads->HideBanner();
    EXPECT_FALSE(sim->networkBannerVisible());
    EXPECT_EQ(callCount("mediation.hideBanner"), 0u);
    ads->ShowBanner();
    EXPECT_TRUE(sim->networkBannerVisible());
    EXPECT_FALSE(sim->mediationBannerVisible(unit));
  }
  {
    SCOPED_TRACE("network banner fails: mediation banner instead, and it is the one the calls steer");
    TearDown();
    SetUp();
    placement("Banner_Android").fills = false;
    ADSInit* ads = addManager();
    run(1.5);
    EXPECT_TRUE(logged("Banner Error: no banner to show for Banner_Android"));
    EXPECT_FALSE(sim->networkBannerVisible());
    EXPECT_TRUE(sim->mediationBannerVisible(unit));
    ads->HideBanner();
    EXPECT_FALSE(sim->mediationBannerVisible(unit));
    ads->ShowBanner();
    EXPECT_TRUE(sim->mediationBannerVisible(unit));
    // Far longer than the first retry delays of the full-screen ads, so a retry of the failed
    // banner would have shown up by now.
    run(100);
    EXPECT_EQ(callCount("network.bannerLoad"), 1u) << "the network banner is loaded once per run";
  }
  {
    SCOPED_TRACE("ShowBanner before the network banner loads: both visible, HideBanner hides the network one");
    TearDown();
    SetUp();
    // The banner arrives about 3 s into the run. The call at 1 s therefore comes before it, and
    // the further 3 s take the run safely past it.
    placement("Banner_Android").loadLatency = 3.0;
    ADSInit* ads = addManager();
    run(1.0);
    ads->ShowBanner();
    EXPECT_TRUE(sim->mediationBannerVisible(unit));
    run(3.0);
    EXPECT_TRUE(sim->networkBannerVisible());
    EXPECT_TRUE(sim->mediationBannerVisible(unit));
    // The network banner has loaded, so it alone receives the call, and the mediation banner shown
    // earlier stays up.
    ads->HideBanner();
    EXPECT_FALSE(sim->networkBannerVisible());
    EXPECT_TRUE(sim->mediationBannerVisible(unit));
  }
  {
    SCOPED_TRACE("HideBanner before the network banner loads: shown all the same");
    TearDown();
    SetUp();
    placement("Banner_Android").loadLatency = 3.0;
    ADSInit* ads = addManager();
    run(1.0);
    // The early call is not remembered: when the load finishes, the manager shows the banner
    // without looking back at it.
    ads->HideBanner();
    run(3.0);
    EXPECT_TRUE(sim->networkBannerVisible());
  }
}

// A player who removed ads sees none: the four operations are silent, and neither the network
// banner nor the mediation banner of a network banner error appears.
TEST_F(AdsTest, AdsRemovedSilencesTheFourOperationsAndEveryBanner) {
  const std::string unit = GameConfig::current().bannerAdUnitId;
  for (bool bannerFills : {true, false}) {
    SCOPED_TRACE(bannerFills ? "network banner loads" : "network banner fails");
    TearDown();
    SetUp();
    placement("Banner_Android").fills = bannerFills;
    // Set before the manager is added, so it already applies when the banner's load notice arrives
    // during start-up.
    PlayerPrefs::SetInt("AdsRemoved", 1);
    ADSInit* ads = addManager();
    run(1.5);
    // The setting does not stop the loading, which is still requested and logged; it stops the
    // banner from being shown.
    EXPECT_EQ(logged("Banner loaded"), bannerFills);
    EXPECT_FALSE(sim->networkBannerVisible());
    EXPECT_FALSE(sim->anyMediationBannerVisible());

    std::size_t calls = sim->calls().size();
    log.clear();
    ads->ShowBanner();
    ads->HideBanner();
    ads->ShowSimpleAd();
    ads->ShowRewardedVideo();
    run(0.5);
    // Comparing the total number of calls proves that none of the four operations reached either
    // SDK, not even with a request that would have failed.
    EXPECT_EQ(sim->calls().size(), calls);
    EXPECT_TRUE(adLines().empty()) << adLines().front();
    EXPECT_FALSE(sim->showing());

    // Read afresh on every call.
    PlayerPrefs::SetInt("AdsRemoved", 0);
    ads->ShowSimpleAd();
    EXPECT_TRUE(logged("Showing Ad: Interstitial_Android"));
  }
}

TEST_F(AdsTest, ASecondManagerRemovesItselfAndLeavesTheFirstAlone) {
  ADSInit* first = addManager();
  GameObject* secondObject = engine->createGameObject("AdManager2");
  secondObject->addComponent<ADSInit>();
  EXPECT_EQ(secondObject->getComponent<ADSInit>(), nullptr) << "removed on waking";
  EXPECT_TRUE(secondObject->alive()) << "its object stays";
  run(1.5);
  EXPECT_EQ(callCount("network.initialize"), 1u) << "only the registered manager starts up";
  // Without this wait the page's answer could arrive later and overwrite the flag set next, and
  // the test would blame the third manager for it.
  ASSERT_TRUE(awaitSwitchPageAnswer());  // the first manager's own page answer is in

  // The flag and the counter of 3 are marks: a third manager that ran its start-up or reset shared
  // state would change them.
  ADSInit::adsOffRemotely = true;
  std::size_t calls = sim->calls().size();
  first->networkInterstitialRetries = 3;
  GameObject* third = engine->createGameObject("AdManager3");
  third->addComponent<ADSInit>();
  run(1.0);
  EXPECT_EQ(third->getComponent<ADSInit>(), nullptr);
  EXPECT_EQ(ADSInit::instance.get(), first);
  EXPECT_EQ(sim->calls().size(), calls) << "the SDKs are not touched";
  EXPECT_TRUE(ADSInit::adsOffRemotely);
  EXPECT_EQ(first->networkInterstitialRetries, 3);
}

TEST_F(AdsTest, TheBootstrapManagerOutlivesSceneLoads) {
  GameObject* go = CreateAdManager(*engine);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "AdManager");
  ADSInit* ads = go->getComponent<ADSInit>();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->gameId, GameConfig::current().adGameId);
  EXPECT_EQ(ADSInit::instance.get(), ads);
  // An ordinary object that must vanish, which proves that the unload really took place and that
  // the manager survived because it is persistent.
  engine->createGameObject("SceneThing");
  engine->unloadSceneObjects();  // what the first scene load does to every other root
  EXPECT_TRUE(go->alive());
  EXPECT_EQ(GameObject::find("SceneThing"), nullptr);
  // The unload came before the first step, so this also shows that a manager carried over a scene
  // load still starts up, and does so once.
  engine->step(kFrame);
  EXPECT_EQ(callTimes("network.initialize", GameConfig::current().adGameId).size(), 1u);

  // The dump shows the class-level values and the manager's own fields.
  ADSInit::adsOffRemotely = true;
  auto d = nlohmann::json::parse(DumpState(*engine));
  EXPECT_EQ(d["statics"]["ADSInit.adsOffRemotely"], true);
  EXPECT_EQ(d["statics"]["ADSInit.instance"], "AdManager");
  // Searched as text in the whole dump, so the test does not depend on where in the tree the
  // component's fields are placed.
  EXPECT_NE(d.dump().find("\"_bannerPosition\":\"BottomLeft\""), std::string::npos);
}
