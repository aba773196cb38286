/*
 * Runs the game's ads over two SDKs, asking the ad network first and turning to the mediation SDK
 * when the network has no banner loaded or reports a failure. Awake registers one instance and
 * starts the read of the switch page; Start does its work for that instance alone, initializing
 * both SDKs, subscribing to notices and requesting the first loads. From then on the notices drive
 * the work: a failed interstitial or rewarded load schedules the next after a delay taken from
 * that ad's failure counter. Callbacks reach the component through weak references, because they
 * can arrive after it is destroyed.
 */
#include "ads/ads_init.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/ads/ad_fields.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/web.h"

namespace hh {

// Ties each field to the string key under which reflection finds it, so a C++ member can be
// renamed as long as its string stays. The retry counters are registered beside the two settings.
HH_COMPONENT(ADSInit) {
  r.field("gameId", &ADSInit::gameId);
  r.field("_bannerPosition", &ADSInit::_bannerPosition);
  r.field("networkInterstitialRetries", &ADSInit::networkInterstitialRetries);
  r.field("networkRewardedRetries", &ADSInit::networkRewardedRetries);
  r.field("mediationInterstitialRetries", &ADSInit::mediationInterstitialRetries);
  r.field("mediationRewardedRetries", &ADSInit::mediationRewardedRetries);
}
HH_STATIC("ADSInit.adsOffRemotely", ADSInit::adsOffRemotely);
HH_STATIC("ADSInit.instance", ADSInit::instance);

namespace {

// The switch page is outside input: its text goes to the log with every control character made
// visible, so a hostile page cannot start a line of its own or steer a terminal.
std::string escapeForLog(const std::string& s) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Unsigned, because a plain char may be negative for bytes from 0x80 up; such a byte would
    // pass the test against 0x20 and then index hex below its start.
    unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      // Doubled so that a backslash followed by an n in the text stays distinct in the log from a
      // real line break, which is written the same way above.
      case '\\': out += "\\\\"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7f) {
      // Two hex digits, high half first: byte 0x1b comes out as \x1b.
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xf];
    } else if (c == 0xc2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(s[i + 1]) <= 0x9f) {
      // U+0080..U+009F: the 8-bit control characters, in UTF-8.
      unsigned char d = static_cast<unsigned char>(s[++i]);
      out += "\\u00";
      out += hex[d >> 4];
      out += hex[d & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Settings and SDKs

const std::string& ADSInit::remoteSwitchUrl() { return GameConfig::current().remoteSwitchUrl; }
const std::string& ADSInit::rewardedAdUnitId() { return GameConfig::current().rewardedAdUnitId; }
const std::string& ADSInit::interstitialAdUnitId() { return GameConfig::current().interstitialAdUnitId; }
const std::string& ADSInit::bannerAdUnitId() { return GameConfig::current().bannerAdUnitId; }
const Secret& ADSInit::sdkKey() { return GameConfig::current().mediationSdkKey; }

// Reads the stored value on each call instead of caching it, so a change to it counts from the
// next banner or show request on.
bool ADSInit::AdsRemoved() { return PlayerPrefs::GetInt("AdsRemoved") != 0; }

// Looks the SDK up on each call and keeps no pointer. The engine must be running: the assert
// states that precondition and vanishes in builds with NDEBUG.
AdNetwork& ADSInit::network() {
  AdNetwork* n = AdNetwork::Current();
  assert(n && "the ad network SDK runs with the engine");
  return *n;
}

AdMediation& ADSInit::mediation() {
  AdMediation* m = AdMediation::Current();
  assert(m && "the mediation SDK runs with the engine");
  return *m;
}

// Callers raise their counter first, so the first failure passes 1 and waits 2 s, the third waits
// 8 s, and the sixth and later ones wait 64 s. The cap keeps a long outage from pushing the next
// attempt ever further away.
double ADSInit::RetryDelay(int failures) { return std::pow(2.0, std::min(6, failures)); }

// Wraps a handler so that it runs only while this component exists, passing the component as its
// first argument; handlers therefore need no capture of their own. The matching unsubscriber holds
// the notice by reference, so the notice has to outlive the entry in unsubscribers_.
template <class... Args, class Fn>
void ADSInit::subscribe(AdNotice<Args...>& notice, Fn fn) {
  Ref<ADSInit> self(this);
  int id = notice.Subscribe([self, fn](const Args&... args) {
    if (ADSInit* s = self.get()) fn(*s, args...);
  });
  unsubscribers_.push_back([&notice, id] { notice.Unsubscribe(id); });
}

// ---------------------------------------------------------------------------------------
// Waking and start-up

void ADSInit::Awake() {
  startCoroutine(RemoteSwitchRoutine());
  // A destroyed manager makes instance read null, so a later one can register in its place.
  if (instance && instance.get() != this) {
    // One manager per run. Removing the component now also ends the routine just started, so
    // this one never judges the page and never touches the SDKs.
    DestroyImmediate(this);
    return;
  }
  instance = this;
}

void ADSInit::Start() {
  // Stops a component that is not the registered one before it touches either SDK or marks its
  // object to be kept.
  if (instance.get() != this) return;
  DontDestroyOnLoad(gameObject());
  network().Initialize(gameId, false, listener<AdNetworkInitializationListener>());
  // Neither waits for the initialization: the SDK holds them until it has started.
  LoadNetworkInterstitial();
  LoadNetworkRewarded();
  network().BannerSetPosition(_bannerPosition);
  subscribe(mediation().notices().sdkInitialized, [](ADSInit&, const MediationSdkConfiguration&) {});
  // The key goes in before the SDK is started, and the subscription above comes earlier still so
  // that the notice of a finished start has a listener.
  mediation().SetSdkKey(sdkKey().reveal());
  mediation().InitializeSdk();
  InitializeBannerAds();
  InitializeInterstitialAds();
  InitializeRewardedAds();
  // Comes after InitializeBannerAds because a failed load falls back on the mediation banner,
  // which has to be created by then.
  LoadNetworkBanner();
}

// Detaches the mediation handlers; the network's listeners expire without help. A duplicate
// removed in Awake has subscribed to nothing, so its list is empty here.
void ADSInit::OnDestroy() {
  for (auto& u : unsubscribers_) u();
  unsubscribers_.clear();
}

void ADSInit::InitializeBannerAds() {
  mediation().CreateBanner(bannerAdUnitId(), MediationBannerPosition::BottomLeft);
  mediation().SetBannerBackgroundColor(bannerAdUnitId(), MediationColor{1.f, 1.f, 1.f, 0.f});
}

// Subscribes first and loads last, so that the outcome of the first load finds its handlers in
// place. After that the cycle feeds itself: a failed load is retried later, while a closed ad or a
// failed display requests the next one at once.
void ADSInit::InitializeInterstitialAds() {
  auto& n = mediation().notices();
  // The handlers act on the notice alone: there is one interstitial unit.
  subscribe(n.interstitialLoaded, [](ADSInit& s, const std::string&, const MediationAdInfo&) {
    s.mediationInterstitialRetries = 0;
  });
  subscribe(n.interstitialLoadFailed, [](ADSInit& s, const std::string&, const MediationErrorInfo&) {
    ++s.mediationInterstitialRetries;
    s.invoke([&s] { s.LoadMediationInterstitial(); }, static_cast<float>(RetryDelay(s.mediationInterstitialRetries)));
  });
  subscribe(n.interstitialDisplayFailed,
            [](ADSInit& s, const std::string&, const MediationErrorInfo&, const MediationAdInfo&) {
              s.LoadMediationInterstitial();
            });
  subscribe(n.interstitialHidden, [](ADSInit& s, const std::string&, const MediationAdInfo&) {
    s.LoadMediationInterstitial();
  });
  LoadMediationInterstitial();
}

// Follows the same cycle as the interstitials but with its own counter, so failures of one kind of
// ad do not lengthen the wait of the other.
void ADSInit::InitializeRewardedAds() {
  auto& n = mediation().notices();
  subscribe(n.rewardedLoaded, [](ADSInit& s, const std::string&, const MediationAdInfo&) {
    s.mediationRewardedRetries = 0;
  });
  subscribe(n.rewardedLoadFailed, [](ADSInit& s, const std::string&, const MediationErrorInfo&) {
    ++s.mediationRewardedRetries;
    s.invoke([&s] { s.LoadMediationRewarded(); }, static_cast<float>(RetryDelay(s.mediationRewardedRetries)));
  });
  subscribe(n.rewardedHidden, [](ADSInit& s, const std::string&, const MediationAdInfo&) { s.LoadMediationRewarded(); });
  subscribe(n.rewardedDisplayFailed, [](ADSInit& s, const std::string&, const MediationErrorInfo&, const MediationAdInfo&) {
    s.LoadMediationRewarded();
  });
  // The game grants nothing for a rewarded ad: these notices only keep the SDK company.
  subscribe(n.rewardedDisplayed, [](ADSInit&, const std::string&, const MediationAdInfo&) {});
  subscribe(n.rewardedClicked, [](ADSInit&, const std::string&, const MediationAdInfo&) {});
  subscribe(n.rewardedRevenuePaid, [](ADSInit&, const std::string&, const MediationAdInfo&) {});
  subscribe(n.rewardedReceivedReward, [](ADSInit&, const std::string&, const MediationReward&, const MediationAdInfo&) {});
  LoadMediationRewarded();
}

// ---------------------------------------------------------------------------------------
// Operations for the rest of the game

void ADSInit::ShowBanner() {
  if (AdsRemoved()) return;
  if (network().BannerIsLoaded()) {
    ShowNetworkBanner();
  } else {
    mediation().ShowBanner(bannerAdUnitId());
  }
}

// Makes the same choice as ShowBanner, but from the state at this call, which may differ from the
// state when the banner was shown.
void ADSInit::HideBanner() {
  if (AdsRemoved()) return;
  if (network().BannerIsLoaded()) {
    network().BannerHide(false);
  } else {
    mediation().HideBanner(bannerAdUnitId());
  }
}

// Checks only the stored removal; adsOffRemotely is not consulted here and is left to the caller.
void ADSInit::ShowSimpleAd() {
  if (AdsRemoved()) return;
  ShowAd();
}

void ADSInit::ShowRewardedVideo() {
  if (AdsRemoved()) return;
  ShowRewardAd();
}

// ---------------------------------------------------------------------------------------
// Loads and shows

void ADSInit::ShowAd() {
  Debug::Log("Showing Ad: " + interstitialPlacement);
  network().Show(interstitialPlacement, listener<AdNetworkShowListener>());
}

void ADSInit::ShowRewardAd() { network().Show(rewardedPlacement, listener<AdNetworkShowListener>()); }

void ADSInit::ShowNetworkBanner() { network().BannerShow(bannerPlacement, BannerShowOptions{}); }

void ADSInit::LoadNetworkInterstitial() {
  Debug::Log("Loading Ad: " + interstitialPlacement);
  network().Load(interstitialPlacement, listener<AdNetworkLoadListener>());
}

void ADSInit::LoadNetworkRewarded() {
  Debug::Log("Loading Ad: " + rewardedPlacement);
  network().Load(rewardedPlacement, listener<AdNetworkLoadListener>());
}

// Both callbacks hold a Ref and test it, since the load may finish after the component is gone.
void ADSInit::LoadNetworkBanner() {
  Ref<ADSInit> self(this);
  BannerLoadOptions options;
  options.loadCallback = [self] {
    if (ADSInit* s = self.get()) s->OnNetworkBannerLoaded();
  };
  options.errorCallback = [self](const std::string& message) {
    if (ADSInit* s = self.get()) s->OnNetworkBannerError(message);
  };
  network().BannerLoad(bannerPlacement, std::move(options));
}

void ADSInit::OnNetworkBannerLoaded() {
  // Shown whatever the callers asked since (a HideBanner before the load does not stop it), but
  // never to a player who has removed ads.
  if (!AdsRemoved()) ShowNetworkBanner();
  Debug::Log("Banner loaded");
}

// The banner has no counter and no retry: one failed load hands the place to the mediation banner.
void ADSInit::OnNetworkBannerError(const std::string& message) {
  Debug::Log("Banner Error: " + message);
  if (!AdsRemoved()) mediation().ShowBanner(bannerAdUnitId());
}

void ADSInit::LoadMediationInterstitial() { mediation().LoadInterstitial(interstitialAdUnitId()); }

void ADSInit::LoadMediationRewarded() { mediation().LoadRewardedAd(rewardedAdUnitId()); }

// Last step of the fallback chain: if no interstitial is ready, nothing is shown and nothing is
// reported.
void ADSInit::ShowMediationInterstitial() {
  if (mediation().IsInterstitialReady(interstitialAdUnitId())) mediation().ShowInterstitial(interstitialAdUnitId());
}

// ---------------------------------------------------------------------------------------
// Ad network notices

void ADSInit::OnInitializationComplete() { Debug::Log("Ad network initialization complete."); }

void ADSInit::OnInitializationFailed(AdInitializationError error, const std::string& message) {
  Debug::Log("Ad network initialization failed: " + std::string(AdErrorName(error)) + " - " + message);
}

// A success ends the run of failures, so the next failure waits 2 s again.
void ADSInit::OnAdLoaded(const std::string& placement) {
  if (placement == interstitialPlacement) {
    networkInterstitialRetries = 0;
  } else if (placement == rewardedPlacement) {
    networkRewardedRetries = 0;
  }
}

// Raises the counter before computing the delay, as the mediation handlers do. A placement that
// matches neither name is logged and not retried.
void ADSInit::OnAdFailedToLoad(const std::string& placement, AdLoadError error, const std::string& message) {
  Debug::Log("Error loading Ad Unit: " + placement + " - " + std::string(AdErrorName(error)) + " - " + message);
  if (placement == interstitialPlacement) {
    ++networkInterstitialRetries;
    invoke([this] { LoadNetworkInterstitial(); }, static_cast<float>(RetryDelay(networkInterstitialRetries)));
  } else if (placement == rewardedPlacement) {
    ++networkRewardedRetries;
    invoke([this] { LoadNetworkRewarded(); }, static_cast<float>(RetryDelay(networkRewardedRetries)));
  }
}

// Walks down a chain that cannot loop. A rewarded ad gives way to the mediation rewarded ad if one
// is ready, else to the network interstitial; if that fails too, this method runs again with the
// interstitial placement and ends at the mediation interstitial.
void ADSInit::OnShowFailure(const std::string& placement, AdShowError error, const std::string& message) {
  Debug::Log("Error showing Ad Unit " + placement + ": " + std::string(AdErrorName(error)) + " - " + message);
  if (placement == interstitialPlacement) {
    ShowMediationInterstitial();
  } else if (placement == rewardedPlacement) {
    if (mediation().IsRewardedAdReady(rewardedAdUnitId())) {
      mediation().ShowRewardedAd(rewardedAdUnitId());
    } else {
      ShowAd();
    }
  }
}

void ADSInit::OnShowStart(const std::string&) {}
void ADSInit::OnShowClick(const std::string&) {}

void ADSInit::OnShowComplete(const std::string& placement, AdShowCompletionState state) {
  if (placement == rewardedPlacement && state == AdShowCompletionState::Completed) {
    Debug::Log("Ad network rewarded ad completed");
    LoadNetworkRewarded();
  } else {
    // An interstitial in any state, or a rewarded ad that was skipped or cut short.
    LoadNetworkInterstitial();
  }
}

// ---------------------------------------------------------------------------------------
// The remote switch page

Routine ADSInit::RemoteSwitchRoutine() {
  // The request is released when this routine ends, on every path (and cancelled if the
  // component goes first).
  std::shared_ptr<WebRequest> req = WebRequest::Get(remoteSwitchUrl());
  // Suspends here until the request has finished. The routine's frame keeps req alive, so the
  // result read below stays valid up to the end.
  co_await req->completion();
  const WebResult& result = req->result();
  if (result.networkError) {
    // An HTTP error status is an answer, not a network failure: its body is judged below.
    Debug::Log(escapeForLog(result.error));
    // A network failure counts as ads being allowed, whatever the flag held before.
    adsOffRemotely = false;
    co_return;
  }
  const std::string& body = result.body;
  Debug::Log(escapeForLog(body));
  // An empty body or an HTML page is no answer from the switch, so the flag keeps its present
  // value instead of being set to false.
  if (body.empty() || body.find("!DOCTYPE") != std::string::npos || body.find("!doctype") != std::string::npos) {
    Debug::Log("Break");
    co_return;
  }
  // The comparison is exact: "off" sets the flag, while "OFF" or "off" followed by a line break
  // clears it.
  adsOffRemotely = body == "off";
}

}  // namespace hh
