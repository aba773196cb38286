// The desktop stand-ins of the two ad SDKs on their own: when notices arrive, how a full-screen ad
// ends headless, the sound hook, and the configuration file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_overlay_events.h"
#include "platform/ads/ad_sim.h"
#include "platform/engine.h"
#include "platform/script.h"

using namespace hh;

namespace {

// Writes down every network notice it hears, with the frame it arrived in.
struct Recorder : AdNetworkLoadListener, AdNetworkShowListener {
  // Set by the fixture before the first network call, because note() reads the frame count through
  // it without a null check.
  Engine* e = nullptr;
  std::vector<std::string> heard;
  // The stamp is the frame in which the notice arrived, not the one in which the ad was requested,
  // so "loaded Interstitial_Android@1" means it was heard during the first step. Tests that don't
  // care about timing cut the text at '@'.
  void note(std::string s) { heard.push_back(s + "@" + std::to_string(e->time().frameCount)); }
  void OnAdLoaded(const std::string& p) override { note("loaded " + p); }
  void OnAdFailedToLoad(const std::string& p, AdLoadError err, const std::string&) override {
    note("failed " + p + " " + std::string(AdErrorName(err)));
  }
  void OnShowFailure(const std::string& p, AdShowError err, const std::string&) override {
    note("show failed " + p + " " + std::string(AdErrorName(err)));
  }
  void OnShowStart(const std::string& p) override { note("start " + p); }
  void OnShowClick(const std::string& p) override { note("click " + p); }
  void OnShowComplete(const std::string& p, AdShowCompletionState s) override {
    note("complete " + p + " " + std::string(AdCompletionName(s)));
  }
};

struct InitRecorder : AdNetworkInitializationListener {
  void OnInitializationComplete() override {}
  void OnInitializationFailed(AdInitializationError, const std::string&) override {}
};

class AdSim : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current configuration is static and shared by the whole test program. It is reset before
    // the engine exists and again in TearDown, so changes made by one test do not leak into the
    // next.
    AdSimConfig::current() = AdSimConfig::Defaults();
    AdSimConfig::current().initLatency = 0.0;
    engine = std::make_unique<Engine>();
    sim = engine->module<AdSimModule>();
    rec->e = engine.get();
    AdOverlayEvents::SetFullscreenChanged([this](bool on) { fullscreen.push_back(on); });
    sim->network().Initialize("5123456", false, init);
  }
  // The sound hook captures this fixture, so it is cleared first; otherwise it would outlive the
  // object it writes to. The engine goes next, which leaves `sim` and the recorder's engine
  // pointer dangling, so neither may be used after this.
  void TearDown() override {
    AdOverlayEvents::SetFullscreenChanged(nullptr);
    engine.reset();
    AdSimConfig::current() = AdSimConfig::Defaults();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(1.0 / 60.0);
  }
  // False means either that no such command is registered or that its handler failed. The error
  // text is dropped, so a failing test does not tell the two apart.
  bool runScript(const std::string& name) {
    const ScriptHandler* h = ScriptCommands::Find(name);
    std::string error;
    return h && (*h)(ScriptCommand{name, {}, "walk.txt:1"}, error);
  }

  std::unique_ptr<Engine> engine;
  AdSimModule* sim = nullptr;
  std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
  std::shared_ptr<InitRecorder> init = std::make_shared<InitRecorder>();
  std::vector<bool> fullscreen;
};

}  // namespace

// A caller may rely on being back from Load or Show before its listener is called. Both notices of
// a pair come in the next step, in the order of the calls.
TEST_F(AdSim, NoticesArriveFromTheFrameLoopNeverInsideTheCall) {
  sim->config().placements.at("Interstitial_Android").loadLatency = 0.0;
  sim->network().Load("Interstitial_Android", rec);
  // This name is not among the placements, so the load is refused with InvalidArgument. The
  // refusal waits for the frame loop just as a success does.
  sim->network().Load("Nowhere", rec);
  EXPECT_TRUE(rec->heard.empty()) << "even with no latency";
  frames(1);
  EXPECT_EQ(rec->heard, (std::vector<std::string>{"loaded Interstitial_Android@1", "failed Nowhere InvalidArgument@1"}));

  rec->heard.clear();
  sim->network().Show("Interstitial_Android", rec);
  sim->network().Show("Interstitial_Android", rec);  // the first one is on screen
  EXPECT_TRUE(rec->heard.empty());
  frames(1);
  EXPECT_EQ(rec->heard, (std::vector<std::string>{"start Interstitial_Android@2",
                                                  "show failed Interstitial_Android AlreadyShowing@2"}));
}

TEST_F(AdSim, HeadlessFullScreenAdsEndByTimeOrByScriptAndHandTheSoundBack) {
  // With no latency a single frame is enough to load both placements.
  for (auto& [name, ad] : sim->config().placements) ad.loadLatency = 0.0;
  sim->network().Load("Interstitial_Android", rec);
  sim->network().Load("Rewarded_Android", rec);
  frames(1);
  rec->heard.clear();

  // Left alone, the interstitial ends as watched once its duration (3 s of real time) has passed.
  sim->network().Show("Interstitial_Android", rec);
  // The hook has already run when Show returns, before any frame is stepped, unlike the listener
  // notices, which wait for the loop.
  EXPECT_EQ(fullscreen, std::vector<bool>{true});
  EXPECT_TRUE(AdOverlayEvents::FullscreenShowing());
  engine->time().timeScale = 0.f;  // a paused game does not hold the ad up
  // 180 frames make up the 3 s duration, and two more leave room for rounding and for the frame in
  // which the end is noticed. The time scale stays 0 for the rest of the test, so the rewarded ad
  // also runs in a paused game.
  frames(3 * 60 + 2);
  EXPECT_FALSE(sim->showing());
  EXPECT_FALSE(AdOverlayEvents::FullscreenShowing());
  EXPECT_EQ(fullscreen, (std::vector<bool>{true, false}));

  // A script skips the rewarded ad; with nothing on screen the command is a logged no-op.
  sim->network().Show("Rewarded_Android", rec);
  frames(1);
  EXPECT_TRUE(runScript("ad-click"));
  // The skip already ends the ad, so the "ad-close" after it finds nothing on screen. It still
  // returns true and must not add a second "complete" notice or another hook call.
  EXPECT_TRUE(runScript("ad-skip"));
  EXPECT_TRUE(runScript("ad-close"));
  frames(1);
  std::vector<std::string> ends;
  // Keeps the click and completion notices and drops the starts. rfind with position 0 is a prefix
  // test, and the substr removes the frame stamp, so "complete Rewarded_Android Skipped@n" becomes
  // "complete Rewarded_Android Skipped".
  for (auto& h : rec->heard)
    if (h.rfind("complete", 0) == 0 || h.rfind("click", 0) == 0) ends.push_back(h.substr(0, h.find('@')));
  EXPECT_EQ(ends, (std::vector<std::string>{"complete Interstitial_Android Completed", "click Rewarded_Android",
                                            "complete Rewarded_Android Skipped"}));
  EXPECT_EQ(fullscreen, (std::vector<bool>{true, false, true, false}));

  // A shown ad must be loaded again before it can show again.
  rec->heard.clear();
  // The earlier show used up the loaded ad and nothing has loaded the placement since.
  sim->network().Show("Rewarded_Android", rec);
  frames(1);
  EXPECT_EQ(rec->heard, std::vector<std::string>{"show failed Rewarded_Android NotReady@" +
                                                 std::to_string(engine->time().frameCount)});
}

TEST_F(AdSim, AListenerThatHasGoneHearsNothing) {
  sim->network().Load("Interstitial_Android", rec);
  std::weak_ptr<Recorder> watch = rec;
  rec.reset();
  frames(90);  // would crash on a dangling listener
  EXPECT_TRUE(watch.expired());
}

TEST_F(AdSim, TheConfigurationFileSetsEachAdAndNamesWhatIsWrong) {
  AdSimConfig c;
  std::vector<std::string> errors;
  // The message after << is evaluated only when the assertion fails, so errors.front() is not read
  // on the empty list of a successful parse.
  ASSERT_TRUE(AdSimConfig::Parse(R"(
initLatency: 0.5
networkInitFails: true
placements:
  Interstitial_Android: {loadLatency: 2, fills: false, outcomes: [true, false]}
  Extra_Placement: {kind: rewarded, duration: 7}
mediationRewarded: {showFails: true}
)",
                                 "ads.yaml", c, errors))
      << errors.front();
  EXPECT_EQ(c.initLatency, 0.5);
  EXPECT_TRUE(c.networkInitFails);
  EXPECT_EQ(c.placements.at("Interstitial_Android").loadLatency, 2.0);
  EXPECT_FALSE(c.placements.at("Interstitial_Android").fills);
  EXPECT_EQ(c.placements.at("Interstitial_Android").outcomes, (std::vector<bool>{true, false}));
  EXPECT_EQ(c.placements.at("Extra_Placement").kind, AdSimKind::Rewarded);
  EXPECT_TRUE(c.placements.at("Rewarded_Android").fills) << "left out: default kept";
  EXPECT_TRUE(c.mediationRewarded.showFails);

  // Each text is wrong in one place. The expected start holds file, line counted from 1, and the
  // dotted path of the key, so an error in the second line of the text reads "ads.yaml:2:
  // placements.X.kind:".
  struct Bad {
    std::string yaml;
    std::string where;  // start of the one error
  };
  const std::vector<Bad> bad = {
      {"initLatency: -1", "ads.yaml:1: initLatency:"},
      {"initLatency: soon", "ads.yaml:1: initLatency:"},
      {"speed: 3", "ads.yaml:1: speed: unknown key"},
      {"placements:\n  X: {kind: video}", "ads.yaml:2: placements.X.kind:"},
      {"mediationBanner: {kind: banner}", "ads.yaml:1: mediationBanner.kind: unknown key"},
      {"mediationInterstitial: {outcomes: yes}", "ads.yaml:1: mediationInterstitial.outcomes:"},
      {"placements: [1, 2]", "ads.yaml:1: placements:"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.yaml);
    AdSimConfig untouched;
    // A marker that none of the bad texts contains, so it shows whether Parse wrote to its output
    // before giving up.
    untouched.initLatency = 9.0;
    errors.clear();
    EXPECT_FALSE(AdSimConfig::Parse(b.yaml, "ads.yaml", untouched, errors));
    // An assertion that stops the test, because errors[0] is read next. Only the start of the
    // error is compared, so the wording after the path is free to change.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(b.where, 0), 0u) << errors[0];
    EXPECT_EQ(untouched.initLatency, 9.0) << "a bad file changes nothing";
  }
}
