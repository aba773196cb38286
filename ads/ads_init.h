// The ad manager: the game's only contact with advertising. It drives the ad network (first choice
// for every ad) and the mediation SDK (its units stand in when the network cannot deliver), retries
// failed loads with a growing delay, and reads the remote switch page once per run.
//
// One manager lives for the whole run on an object kept across scene loads, reached through
// `instance`. Callers use the four operations ShowBanner, HideBanner, ShowSimpleAd and
// ShowRewardedVideo (fire-and-forget; all silent while the stored "AdsRemoved" is non-zero) and
// read `adsOffRemotely` before asking for an interstitial. Every SDK notice arrives on the main
// thread from the frame loop; retries wait on the scaled game clock. Outside failures are logged
// and absorbed; nothing reaches a caller.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_mediation.h"
#include "platform/ads/ad_network.h"
#include "platform/component.h"
#include "platform/config.h"
#include "platform/routine.h"

namespace hh {

class ADSInit : public Component,
                public AdNetworkInitializationListener,
                public AdNetworkLoadListener,
                public AdNetworkShowListener {
 public:
  // The registered manager (null until the first one wakes; reads null if it is ever destroyed).
  static inline Ref<ADSInit> instance;
  // True once the switch page said exactly "off": callers stop asking for interstitials.
  static inline bool adsOffRemotely = false;

  static inline const std::string interstitialPlacement = "Interstitial_Android";
  static inline const std::string rewardedPlacement = "Rewarded_Android";
  static inline const std::string bannerPlacement = "Banner_Android";
  // Settings of this run (the game configuration).
  static const std::string& remoteSwitchUrl();
  static const std::string& rewardedAdUnitId();
  static const std::string& interstitialAdUnitId();
  static const std::string& bannerAdUnitId();
  static const Secret& sdkKey();

  // Per object (scene file or the bootstrap).
  std::string gameId;                                   // the ad network's game identifier
  BannerPosition _bannerPosition = BannerPosition::BottomLeft;
  // Failed loads of each ad since its last successful load.
  int networkInterstitialRetries = 0;
  int networkRewardedRetries = 0;
  int mediationInterstitialRetries = 0;
  int mediationRewardedRetries = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // For other parts of the game.
  void ShowBanner();
  void HideBanner();
  void ShowSimpleAd();
  void ShowRewardedVideo();

  // Inside the manager.
  void ShowAd();
  void ShowRewardAd();
  void ShowNetworkBanner();
  void LoadNetworkInterstitial();
  void LoadNetworkRewarded();
  void LoadNetworkBanner();
  void LoadMediationInterstitial();
  void LoadMediationRewarded();
  static void ShowMediationInterstitial();
  void InitializeBannerAds();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  Routine RemoteSwitchRoutine();

  // Delay before the next load after the n-th consecutive failure: 2^min(6, n) seconds.
  static double RetryDelay(int failures);

  // Ad network notices.
  void OnInitializationComplete() override;
  void OnInitializationFailed(AdInitializationError error, const std::string& message) override;
  void OnAdLoaded(const std::string& placement) override;
  void OnAdFailedToLoad(const std::string& placement, AdLoadError error, const std::string& message) override;
  void OnShowFailure(const std::string& placement, AdShowError error, const std::string& message) override;
  void OnShowStart(const std::string& placement) override;
  void OnShowClick(const std::string& placement) override;
  void OnShowComplete(const std::string& placement, AdShowCompletionState state) override;

 private:
  static bool AdsRemoved();
  static AdNetwork& network();
  static AdMediation& mediation();
  // This component as a listener the SDK holds weakly: it expires when the component is destroyed.
  template <class L>
  std::weak_ptr<L> listener() {
    return std::shared_ptr<L>(lifeToken(), static_cast<L*>(this));
  }
  template <class... Args, class Fn>
  void subscribe(AdNotice<Args...>& notice, Fn fn);

  void OnNetworkBannerLoaded();
  void OnNetworkBannerError(const std::string& message);

  std::vector<std::function<void()>> unsubscribers_;
};

}  // namespace hh
