/*
 * Answers the calls of an ad network and an ad-mediation SDK with simulated ads. Both SDK classes
 * work on one AdSimState, which holds the settings, the call record, what is loaded, the queue of
 * pending answers and the single full-screen ad. A call is recorded and its answer is posted;
 * tick(), run from afterUpdate, delivers the answers that are due and, headless, ends an ad whose
 * time is up. The clock, script commands and closeShowing all end an ad through endShowing, which
 * posts the closing notices of the SDK that owns it. Each SDK must be initialized before its loads
 * can succeed: loads that come due while it is starting wait for the result.
 */
#include "platform/ads/ad_sim.h"

#include <algorithm>

#include "platform/ads/ad_overlay_events.h"
#include "platform/ads/ad_sim_state.h"
#include "platform/log.h"
#include "platform/script.h"
#include "platform/window.h"

namespace hh {

namespace {
// Mediation error codes the stand-in reports (the values a mediation SDK commonly uses).
constexpr int kNoFill = 204;
constexpr int kNotInitialized = -5601;
// Reported both when another full-screen ad is up and when showFails is set; kNotReady is for an
// ad unit with nothing loaded.
constexpr int kDisplayFailed = -4205;
constexpr int kNotReady = -24;

constexpr const char* kStandInNetwork = "Desktop stand-in";

// Checks the shape alone: exactly 86 characters, each an ASCII letter, a digit, '-' or '_'. An
// empty key fails on the length, and a key of the right length with a space in it fails on the
// characters. Mediation initialization fails without a key that passes.
bool wellFormedSdkKey(const std::string& key) {
  if (key.size() != 86) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

MediationAdInfo infoFor(const std::string& adUnitId) { return MediationAdInfo{adUnitId, kStandInNetwork, 0.01}; }
}  // namespace

// ---------------------------------------------------------------------------------------
// Configuration

AdSimConfig::AdSimConfig() {
  // Each of the three ads is copied twice, into a placement and into the mediation ad of its kind,
  // so changing one later leaves the other alone.
  AdSimAd interstitial;
  interstitial.kind = AdSimKind::Interstitial;
  AdSimAd rewarded;
  rewarded.kind = AdSimKind::Rewarded;
  rewarded.duration = 5.0;
  AdSimAd banner;
  banner.kind = AdSimKind::Banner;
  placements.emplace("Interstitial_Android", interstitial);
  placements.emplace("Rewarded_Android", rewarded);
  placements.emplace("Banner_Android", banner);
  mediationInterstitial = interstitial;
  mediationRewarded = rewarded;
  mediationBanner = banner;
}

// Built on first use, so a program can change it during start-up without depending on the order of
// static initialization. AdSimState reads it when it is constructed.
AdSimConfig& AdSimConfig::current() {
  static AdSimConfig c;
  return c;
}

// ---------------------------------------------------------------------------------------
// Shared state and the answer queue

AdSimState::AdSimState(Engine& e) : engine(e), config(AdSimConfig::current()) {}

double AdSimState::now() const { return engine.time().unscaledTime; }

void AdSimState::record(const char* what, const std::string& id) {
  calls.push_back(AdSimCall{engine.time().time, engine.time().unscaledTime, what, id});
}

// Takes a delay from now; a negative one counts as 0. At time 10.0 a delay of 1 is due at 11.0 and
// a delay of -3 at 10.0. Even a delay of 0 waits for a tick.
void AdSimState::post(double delay, std::function<void()> fn) { postAt(now() + std::max(0.0, delay), std::move(fn)); }

// Takes an absolute time. The rising seq_ keeps entries with the same due time in the order they
// were posted, which the notice sequences below rely on.
void AdSimState::postAt(double at, std::function<void()> fn) { queue_.push_back(Pending{at, ++seq_, std::move(fn)}); }

// Hands fn the result of the SDK's initialization: at once if it is settled, otherwise by queueing
// itself for the moment it settles. That entry was posted after the initialization's own answer,
// so it runs later even though both have the same due time. An SDK that was never asked to
// initialize counts as failed, so fn gets false rather than waiting forever.
void AdSimState::whenInitialized(bool network, std::function<void(bool)> fn) {
  Init s = network ? networkInit : mediationInit;
  if (s == Init::Pending) {
    // A real SDK holds requests made during its start-up until it knows whether it works.
    postAt(network ? networkInitAt : mediationInitAt, [this, network, fn] { whenInitialized(network, fn); });
    return;
  }
  fn(s == Init::Done);
}

// Uses up one scripted answer per load. With outcomes [true, false] and fills true, loads get
// true, false, true, true and so on. Callers ask only once the SDK is initialized, so a load that
// fails for want of initialization leaves the list as it was. Mediation ad units of one kind share
// one AdSimAd and so draw from the same list.
bool AdSimState::nextOutcome(AdSimAd& ad) {
  if (ad.outcomes.empty()) return ad.fills;
  bool o = ad.outcomes.front();
  ad.outcomes.erase(ad.outcomes.begin());
  return o;
}

void AdSimState::tick() {
  double t = now();
  // Only what is due now and was queued before this drain: an answer queued by a handler waits
  // for the next frame, so a handler can never loop the drain.
  auto split = std::stable_partition(queue_.begin(), queue_.end(), [t](const Pending& p) { return p.at > t; });
  // Moved out before any handler runs, because a handler that posts pushes onto queue_ and could
  // reallocate it during the loop.
  std::vector<Pending> due(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
  queue_.erase(split, queue_.end());
  // A slow frame can make several answers due together, so they run by due time and then by
  // posting order. Entries due at 4.9 (seq 7), 4.2 (seq 9) and 4.9 (seq 3) run as 9, 3, 7.
  std::stable_sort(due.begin(), due.end(),
                   [](const Pending& a, const Pending& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; });
  for (auto& p : due) p.fn();

  // An ad that started at 2.0 with duration 3 ends on the first tick at or after 5.0. This comes
  // after the drain, so the closing notices it posts go out on the next tick.
  if (showing && engine.headless() && t >= showing->startedAt + showing->duration)
    endShowing(AdShowCompletionState::Completed);
}

// Callers must check that nothing is showing first: starting over a running ad would lose its
// closing notices and signal true twice. The full-screen change is raised directly rather than
// queued, after showing is set, so a listener already sees the new ad.
void AdSimState::beginShowing(bool network, AdSimKind kind, const std::string& id, double duration) {
  showing = AdSimShowing{network, kind, id, now(), std::max(0.0, duration)};
  AdOverlayEvents::RaiseFullscreenChanged(true);
}

// Ends the ad once; a second call finds nothing showing and does nothing, which keeps the true and
// false signals paired. The ad is copied and showing cleared before anything is raised, so code
// that reacts to the end can start another ad.
void AdSimState::endShowing(AdShowCompletionState state) {
  if (!showing) return;
  AdSimShowing s = *showing;
  showing.reset();
  AdOverlayEvents::RaiseFullscreenChanged(false);
  if (s.network) {
    // The listener travels with the posted answer and the member is cleared, so a Show made before
    // the next tick can store its own listener without receiving this ad's completion. If the
    // owner is gone by then, the answer is dropped.
    auto listener = showListener;
    showListener.reset();
    post(0, [listener, s, state] {
      if (auto l = listener.lock()) l->OnShowComplete(s.id, state);
    });
    return;
  }
  if (s.kind == AdSimKind::Rewarded) {
    // Posted before the hidden notice, so a handler of rewardedHidden can rely on the reward
    // having been announced. A skipped ad gets the hidden notice alone.
    if (state == AdShowCompletionState::Completed)
      post(0, [this, s] { notices.rewardedReceivedReward.Raise(s.id, MediationReward{"coins", 1}, infoFor(s.id)); });
    post(0, [this, s] { notices.rewardedHidden.Raise(s.id, infoFor(s.id)); });
  } else {
    post(0, [this, s] { notices.interstitialHidden.Raise(s.id, infoFor(s.id)); });
  }
}

// A click leaves the ad up. The network listener is therefore copied and not cleared, since
// endShowing still needs it.
void AdSimState::clickShowing() {
  if (!showing) return;
  AdSimShowing s = *showing;
  if (s.network) {
    auto listener = showListener;
    post(0, [listener, s] {
      if (auto l = listener.lock()) l->OnShowClick(s.id);
    });
  } else if (s.kind == AdSimKind::Rewarded) {
    post(0, [this, s] { notices.rewardedClicked.Raise(s.id, infoFor(s.id)); });
  }
}

// ---------------------------------------------------------------------------------------
// Ad network stand-in

namespace {

// Keeps nothing but a reference to the shared state. Posted answers capture this object, so it has
// to live as long as the queue is being drained.
class AdNetworkSim final : public AdNetwork {
 public:
  explicit AdNetworkSim(AdSimState& s) : s_(s) {}

  void Initialize(const std::string& gameId, bool testMode,
                  std::weak_ptr<AdNetworkInitializationListener> listener) override {
    s_.record("network.initialize", gameId);
    // A repeated call is recorded but starts nothing, and its listener gets no answer. This holds
    // after a failure too, so the SDK cannot be initialized again in the same engine.
    if (s_.networkInit != AdSimState::Init::NotCalled) return;  // once per run, as on a phone
    s_.networkInit = AdSimState::Init::Pending;
    s_.networkInitAt = s_.now() + std::max(0.0, s_.config.initLatency);
    // The configured failure and the empty identifier are fixed at the time of the call; changing
    // the configuration during the latency does not alter the result. When both apply, the empty
    // identifier decides which error is reported.
    bool fails = s_.config.networkInitFails;
    bool noId = gameId.empty();
    s_.postAt(s_.networkInitAt, [this, listener, fails, noId] {
      bool ok = !fails && !noId;
      // Stored before the listener is called, so a Show or Load made from inside the callback
      // already sees the result. It is stored even if the listener has gone.
      s_.networkInit = ok ? AdSimState::Init::Done : AdSimState::Init::Failed;
      auto l = listener.lock();
      if (!l) return;
      if (ok) {
        l->OnInitializationComplete();
      } else if (noId) {
        l->OnInitializationFailed(AdInitializationError::InvalidArgument, "the game identifier is empty");
      } else {
        l->OnInitializationFailed(AdInitializationError::InternalError, "initialization failed (configured)");
      }
    });
  }

  void Load(const std::string& placement, std::weak_ptr<AdNetworkLoadListener> listener) override {
    s_.record("network.load", placement);
    // An unlisted placement has no latency of its own, so its error comes on the next tick rather
    // than inside this call.
    double latency = 0.0;
    if (auto it = s_.config.placements.find(placement); it != s_.config.placements.end())
      latency = it->second.loadLatency;
    // The latency and the wait for initialization overlap instead of adding up. With
    // initialization taking 0.2 s and a load 1 s, both asked for at time 0, the answer is due at
    // 1.0. With a 0.1 s load it waits for the initialization at 0.2.
    s_.post(latency, [this, placement, listener] {
      s_.whenInitialized(true, [this, placement, listener](bool initialized) {
        auto l = listener.lock();
        // Looked up again when the answer is due, because placements may have been changed since
        // the call and an iterator kept from then might no longer be valid.
        auto it = s_.config.placements.find(placement);
        if (!initialized) {
          if (l) l->OnAdFailedToLoad(placement, AdLoadError::Initialization, "the ad network is not initialized");
        } else if (it == s_.config.placements.end()) {
          if (l) l->OnAdFailedToLoad(placement, AdLoadError::InvalidArgument, "no such placement");
        } else if (AdSimState::nextOutcome(it->second)) {
          // Set before the listener hears of it, so OnAdLoaded can call Show straight away. It is
          // a flag and not a count: loading twice still gives one ad to show.
          s_.networkLoaded[placement] = true;
          if (l) l->OnAdLoaded(placement);
        } else {
          if (l) l->OnAdFailedToLoad(placement, AdLoadError::NoFill, "no ad to show for this placement");
        }
      });
    });
  }

  void Show(const std::string& placement, std::weak_ptr<AdNetworkShowListener> listener) override {
    s_.record("network.show", placement);
    auto fail = [this, placement, listener](AdShowError e, std::string message) {
      s_.post(0, [placement, listener, e, message] {
        if (auto l = listener.lock()) l->OnShowFailure(placement, e, message);
      });
    };
    auto it = s_.config.placements.find(placement);
    // The order of these checks decides which error is reported when several apply: an unloaded
    // placement asked for while another ad is up gives AlreadyShowing, not NotReady. Those early
    // returns leave a loaded ad loaded.
    if (s_.networkInit != AdSimState::Init::Done) return fail(AdShowError::NotInitialized, "the ad network is not initialized");
    if (it == s_.config.placements.end()) return fail(AdShowError::InvalidArgument, "no such placement");
    if (s_.showing) return fail(AdShowError::AlreadyShowing, "another ad is showing");
    // A placement that was never loaded gets a new entry here, which starts as false and so reads
    // as not loaded.
    bool& loaded = s_.networkLoaded[placement];
    if (!loaded) return fail(AdShowError::NotReady, "the placement has no ad loaded");
    loaded = false;  // an ad is shown once
    // Tested after the flag is cleared, so a failed playback uses up the ad and the placement
    // needs another Load.
    if (it->second.showFails) return fail(AdShowError::VideoPlayerError, "the ad could not be played");
    s_.beginShowing(true, it->second.kind, placement, it->second.duration);
    // Kept for the click and completion answers, which clickShowing and endShowing post later.
    s_.showListener = listener;
    s_.post(0, [placement, listener] {
      if (auto l = listener.lock()) l->OnShowStart(placement);
    });
  }

  void BannerSetPosition(BannerPosition position) override {
    s_.record("network.bannerSetPosition", std::string(BannerPositionName(position)));
    s_.bannerPosition = position;
  }

  void BannerLoad(const std::string& placement, BannerLoadOptions options) override {
    s_.record("network.bannerLoad", placement);
    double latency = 0.0;
    if (auto it = s_.config.placements.find(placement); it != s_.config.placements.end())
      latency = it->second.loadLatency;
    s_.post(latency, [this, placement, options] {
      s_.whenInitialized(true, [this, placement, options](bool initialized) {
        auto it = s_.config.placements.find(placement);
        if (!initialized) {
          if (options.errorCallback) options.errorCallback("the ad network is not initialized");
        } else if (it == s_.config.placements.end()) {
          if (options.errorCallback) options.errorCallback("no such placement: " + placement);
        } else if (AdSimState::nextOutcome(it->second)) {
          // One flag for the network's banner, not one per placement; BannerShow checks nothing
          // else before showing.
          s_.bannerLoaded = true;
          if (options.loadCallback) options.loadCallback();
        } else {
          if (options.errorCallback) options.errorCallback("no banner to show for " + placement);
        }
      });
    });
  }

  void BannerShow(const std::string& placement, BannerShowOptions options) override {
    s_.record("network.bannerShow", placement);
    // Without a loaded banner the call is recorded and otherwise ignored; no callback runs.
    if (!s_.bannerLoaded) return;
    // Replaced even when the banner is already visible, so a later hide uses the newest
    // hideCallback. The showCallback runs only on the change from hidden to visible.
    s_.bannerShowOptions = std::move(options);
    if (s_.bannerVisible) return;
    s_.bannerVisible = true;
    if (auto cb = s_.bannerShowOptions.showCallback) s_.post(0, cb);
  }

  // Hiding a hidden banner runs no callback. Without destroy the banner stays loaded and can be
  // shown again at once; with destroy it needs another BannerLoad first.
  void BannerHide(bool destroy) override {
    s_.record(destroy ? "network.bannerHideDestroy" : "network.bannerHide", "");
    if (s_.bannerVisible) {
      s_.bannerVisible = false;
      if (auto cb = s_.bannerShowOptions.hideCallback) s_.post(0, cb);
    }
    if (destroy) s_.bannerLoaded = false;
  }

  bool BannerIsLoaded() const override { return s_.bannerLoaded; }

 private:
  AdSimState& s_;
};

// ---------------------------------------------------------------------------------------
// Mediation stand-in

class AdMediationSim final : public AdMediation {
 public:
  explicit AdMediationSim(AdSimState& s) : s_(s) {}

  void SetSdkKey(const std::string& sdkKey) override {
    s_.record("mediation.setSdkKey", "");  // the key itself is never kept in the record
    s_.sdkKeyWellFormed = wellFormedSdkKey(sdkKey);
  }

  void InitializeSdk() override {
    s_.record("mediation.initialize", "");
    if (s_.mediationInit != AdSimState::Init::NotCalled) return;
    s_.mediationInit = AdSimState::Init::Pending;
    s_.mediationInitAt = s_.now() + std::max(0.0, s_.config.initLatency);
    bool fails = s_.config.mediationInitFails;
    // The key is judged when this answer runs, so one set during the latency still counts, while
    // the configured failure was fixed at the call. The notice is raised on failure as well,
    // carrying false, and after mediationInit is stored so that its handlers can start loading.
    s_.postAt(s_.mediationInitAt, [this, fails] {
      if (!s_.sdkKeyWellFormed) Debug::Log("Ad mediation stand-in: the SDK key is missing or malformed");
      bool ok = !fails && s_.sdkKeyWellFormed;
      s_.mediationInit = ok ? AdSimState::Init::Done : AdSimState::Init::Failed;
      s_.notices.sdkInitialized.Raise(MediationSdkConfiguration{ok, "US"});
    });
  }

  void CreateBanner(const std::string& adUnitId, MediationBannerPosition position) override {
    s_.record("mediation.createBanner", adUnitId);
    // Creates the entry or reuses the existing one, so a second call for the same ad unit moves
    // the banner and loads it again. Colour and visibility calls ignore ad units that have no
    // entry yet.
    auto& b = s_.mediationBanners[adUnitId];
    b.position = position;
    s_.post(s_.config.mediationBanner.loadLatency, [this, adUnitId] {
      s_.whenInitialized(false, [this, adUnitId](bool initialized) {
        // When initialization failed, nextOutcome is not evaluated and no scripted answer is used
        // up.
        bool fill = initialized && AdSimState::nextOutcome(s_.config.mediationBanner);
        if (auto it = s_.mediationBanners.find(adUnitId); it != s_.mediationBanners.end()) it->second.loaded = fill;
      });
    });
  }

  void SetBannerBackgroundColor(const std::string& adUnitId, MediationColor color) override {
    s_.record("mediation.setBannerBackgroundColor", adUnitId);
    if (auto it = s_.mediationBanners.find(adUnitId); it != s_.mediationBanners.end()) it->second.background = color;
  }

  void ShowBanner(const std::string& adUnitId) override {
    s_.record("mediation.showBanner", adUnitId);
    if (auto it = s_.mediationBanners.find(adUnitId); it != s_.mediationBanners.end()) it->second.visible = true;
  }

  void HideBanner(const std::string& adUnitId) override {
    s_.record("mediation.hideBanner", adUnitId);
    if (auto it = s_.mediationBanners.find(adUnitId); it != s_.mediationBanners.end()) it->second.visible = false;
  }

  void LoadInterstitial(const std::string& adUnitId) override {
    s_.record("mediation.loadInterstitial", adUnitId);
    load(adUnitId, s_.config.mediationInterstitial, s_.interstitialReady, s_.notices.interstitialLoaded,
         s_.notices.interstitialLoadFailed);
  }
  bool IsInterstitialReady(const std::string& adUnitId) const override { return ready(s_.interstitialReady, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId) override {
    s_.record("mediation.showInterstitial", adUnitId);
    show(adUnitId, AdSimKind::Interstitial, s_.config.mediationInterstitial, s_.interstitialReady,
         s_.notices.interstitialDisplayFailed);
  }

  void LoadRewardedAd(const std::string& adUnitId) override {
    s_.record("mediation.loadRewarded", adUnitId);
    load(adUnitId, s_.config.mediationRewarded, s_.rewardedReady, s_.notices.rewardedLoaded,
         s_.notices.rewardedLoadFailed);
  }
  bool IsRewardedAdReady(const std::string& adUnitId) const override { return ready(s_.rewardedReady, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId) override {
    s_.record("mediation.showRewarded", adUnitId);
    if (show(adUnitId, AdSimKind::Rewarded, s_.config.mediationRewarded, s_.rewardedReady,
             s_.notices.rewardedDisplayFailed)) {
      // Both notices go out from one queue entry, displayed first, so no other answer comes
      // between them. It is posted when the ad starts, ahead of the reward and hidden notices.
      s_.post(0, [this, adUnitId] {
        s_.notices.rewardedDisplayed.Raise(adUnitId, infoFor(adUnitId));
        s_.notices.rewardedRevenuePaid.Raise(adUnitId, infoFor(adUnitId));
      });
    }
  }

  MediationNotices& notices() override { return s_.notices; }

 private:
  using ReadyMap = std::map<std::string, bool, std::less<>>;

  // Uses find so that asking about an unknown ad unit answers false without adding an entry.
  static bool ready(const ReadyMap& m, const std::string& id) {
    auto it = m.find(id);
    return it != m.end() && it->second;
  }

  // Shared by interstitials and rewarded ads. The ad, map and notices are captured by reference,
  // so callers must pass members of the shared state, which outlive the queued answer; the
  // identifier is copied. The latency is read at the call, the outcome when the answer is due.
  void load(const std::string& adUnitId, AdSimAd& ad, ReadyMap& readyMap,
            AdNotice<std::string, MediationAdInfo>& loaded, AdNotice<std::string, MediationErrorInfo>& failed) {
    s_.post(ad.loadLatency, [this, adUnitId, &ad, &readyMap, &loaded, &failed] {
      s_.whenInitialized(false, [adUnitId, &ad, &readyMap, &loaded, &failed](bool initialized) {
        if (!initialized) {
          failed.Raise(adUnitId, MediationErrorInfo{kNotInitialized, "the mediation SDK is not initialized"});
        } else if (AdSimState::nextOutcome(ad)) {
          // Set before the notice is raised, so a handler can show the ad at once.
          readyMap[adUnitId] = true;
          loaded.Raise(adUnitId, infoFor(adUnitId));
        } else {
          failed.Raise(adUnitId, MediationErrorInfo{kNoFill, "no fill"});
        }
      });
    });
  }

  // True when the ad started showing.
  bool show(const std::string& adUnitId, AdSimKind kind, const AdSimAd& ad, ReadyMap& readyMap,
            AdNotice<std::string, MediationErrorInfo, MediationAdInfo>& displayFailed) {
    // Posts the failure and returns false, so that each check below can report and leave in one
    // statement.
    auto fail = [this, adUnitId, &displayFailed](int code, std::string message) {
      s_.post(0, [adUnitId, &displayFailed, code, message] {
        displayFailed.Raise(adUnitId, MediationErrorInfo{code, message}, infoFor(adUnitId));
      });
      return false;
    };
    // There is no separate check for initialization: without it no load succeeds, so such a call
    // ends as kNotReady.
    if (s_.showing) return fail(kDisplayFailed, "another ad is showing");
    bool& r = readyMap[adUnitId];
    if (!r) return fail(kNotReady, "the ad is not ready");
    // The ad is used up before showFails is tested, so a failed display also needs a new load.
    r = false;
    if (ad.showFails) return fail(kDisplayFailed, "the ad could not be displayed");
    s_.beginShowing(false, kind, adUnitId, ad.duration);
    return true;
  }

  AdSimState& s_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Module

struct AdSimSdks {
  // Both SDKs get the same state, and with it the same showing slot: while a network ad is up, a
  // mediation show fails with kDisplayFailed, and the other way round.
  explicit AdSimSdks(AdSimState& s) : network(s), mediation(s) {}
  AdNetworkSim network;
  AdMediationSim mediation;
};

namespace {
// Each windowed engine registers its own overlay pass; a pass left from an engine that has gone
// finds a different module (or none) and draws nothing.
std::uint64_t g_lastModuleId = 0;
}  // namespace

// The SDK objects are built from *state_, so state_ must stay declared before sdks_ in the class;
// that order also destroys them before the state they refer to.
AdSimModule::AdSimModule(Engine& e)
    : state_(std::make_unique<AdSimState>(e)), sdks_(std::make_unique<AdSimSdks>(*state_)), id_(++g_lastModuleId) {
  if (!e.headless()) {
    std::uint64_t id = id_;
    WindowHooks::AddUiPass(100, [id] {
      Engine* eng = Engine::currentOrNull();
      AdSimModule* m = eng ? eng->module<AdSimModule>() : nullptr;
      if (m && m->id_ == id) m->drawOverlays();
    });
  }
}

AdSimModule::~AdSimModule() {
  // A full-screen ad that is cut off by the engine ending still gives the sound back.
  if (state_->showing) AdOverlayEvents::RaiseFullscreenChanged(false);
}

void AdSimModule::afterUpdate() { state_->tick(); }

AdNetwork& AdSimModule::network() { return sdks_->network; }
AdMediation& AdSimModule::mediation() { return sdks_->mediation; }
AdSimConfig& AdSimModule::config() { return state_->config; }
const std::vector<AdSimCall>& AdSimModule::calls() const { return state_->calls; }
std::optional<AdSimShowing> AdSimModule::showing() const { return state_->showing; }
bool AdSimModule::networkBannerVisible() const { return state_->bannerVisible; }
BannerPosition AdSimModule::networkBannerPosition() const { return state_->bannerPosition; }

bool AdSimModule::mediationBannerVisible(const std::string& adUnitId) const {
  auto it = state_->mediationBanners.find(adUnitId);
  return it != state_->mediationBanners.end() && it->second.visible;
}

bool AdSimModule::anyMediationBannerVisible() const {
  for (auto& [id, b] : state_->mediationBanners)
    if (b.visible) return true;
  return false;
}

// The slot is free as soon as this returns, but the listener or notice handlers hear of the end
// only on a later tick.
bool AdSimModule::closeShowing(AdShowCompletionState state) {
  if (!state_->showing) return false;
  state_->endShowing(state);
  return true;
}

bool AdSimModule::clickShowing() {
  if (!state_->showing) return false;
  state_->clickShowing();
  return true;
}

HH_ENGINE_MODULE(AdSimModule);

// Null when there is no current engine or it has no such module. The object belongs to that
// engine's module, so ask again after an engine change instead of keeping the pointer.
AdNetwork* AdNetwork::Current() {
  Engine* e = Engine::currentOrNull();
  AdSimModule* m = e ? e->module<AdSimModule>() : nullptr;
  return m ? &m->network() : nullptr;
}

AdMediation* AdMediation::Current() {
  Engine* e = Engine::currentOrNull();
  AdSimModule* m = e ? e->module<AdSimModule>() : nullptr;
  return m ? &m->mediation() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Script commands: walkthroughs end the full-screen ad as a player would.

namespace {
// Having no ad to end is logged with the command's position in the script, and the command still
// returns true, as it does after closing one.
bool endShowingCommand(const ScriptCommand& c, AdShowCompletionState state) {
  Engine* e = Engine::currentOrNull();
  AdSimModule* m = e ? e->module<AdSimModule>() : nullptr;
  if (!m || !m->closeShowing(state)) Debug::Log(c.where + ": " + c.name + ": no ad is showing");
  return true;
}

// The lambda runs during static initialization, which registers the commands without a call from
// elsewhere; the bool exists only to trigger it.
[[maybe_unused]] const bool g_commandsRegistered = [] {
  ScriptCommands::Register("ad-close", 0, 0, [](const ScriptCommand& c, std::string&) {
    return endShowingCommand(c, AdShowCompletionState::Completed);
  });
  // For a rewarded mediation ad this means the hidden notice without a reward; a network listener
  // is given Skipped.
  ScriptCommands::Register("ad-skip", 0, 0, [](const ScriptCommand& c, std::string&) {
    return endShowingCommand(c, AdShowCompletionState::Skipped);
  });
  ScriptCommands::Register("ad-click", 0, 0, [](const ScriptCommand& c, std::string&) {
    Engine* e = Engine::currentOrNull();
    AdSimModule* m = e ? e->module<AdSimModule>() : nullptr;
    if (!m || !m->clickShowing()) Debug::Log(c.where + ": ad-click: no ad is showing");
    return true;
  });
  return true;
}();
}  // namespace

}  // namespace hh
