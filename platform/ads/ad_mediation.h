// The ad-mediation SDK as the game sees it: ads served by ad unit identifier (an interstitial, a
// rewarded ad and a banner). On the desktop a stand-in serves them (platform/ads/ad_sim.h).
//
// Threads: call from the main thread only. Every notice is raised on the main thread, from the
// engine's frame loop (routine phase), never inside the call that caused it.
// Lifetimes: handlers stay subscribed until unsubscribed or until the SDK (the engine) goes; a
// handler that captures an object should hold a Ref to it and check it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hh {

// A list of handlers for one kind of notice.
template <class... Args>
class AdNotice {
 public:
  using Handler = std::function<void(Args...)>;
  // Returns an id for Unsubscribe (never 0).
  int Subscribe(Handler h) {
    handlers_.push_back({++lastId_, std::move(h)});
    return lastId_;
  }
  void Unsubscribe(int id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->id == id) {
        handlers_.erase(it);
        return;
      }
  }
  std::size_t size() const { return handlers_.size(); }
  // The SDK's side. A handler may subscribe or unsubscribe while it runs; changes apply to the
  // next notice.
  void Raise(const Args&... args) const {
    auto copy = handlers_;
    for (auto& e : copy) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Handler fn;
  };
  std::vector<Entry> handlers_;
  int lastId_ = 0;
};

struct MediationSdkConfiguration {
  bool initialized = false;
  std::string countryCode;
};

// What the SDK says about one ad.
struct MediationAdInfo {
  std::string adUnitId;
  std::string networkName;  // which network behind the mediation served it
  double revenue = 0.0;     // in US dollars, for revenue notices
};

struct MediationErrorInfo {
  int code = 0;
  std::string message;
};

struct MediationReward {
  std::string label;
  int amount = 0;
};

struct MediationColor {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
};

enum class MediationBannerPosition { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

struct MediationNotices {
  AdNotice<MediationSdkConfiguration> sdkInitialized;

  AdNotice<std::string, MediationAdInfo> interstitialLoaded;
  AdNotice<std::string, MediationErrorInfo> interstitialLoadFailed;
  AdNotice<std::string, MediationErrorInfo, MediationAdInfo> interstitialDisplayFailed;
  AdNotice<std::string, MediationAdInfo> interstitialHidden;

  AdNotice<std::string, MediationAdInfo> rewardedLoaded;
  AdNotice<std::string, MediationErrorInfo> rewardedLoadFailed;
  AdNotice<std::string, MediationAdInfo> rewardedDisplayed;
  AdNotice<std::string, MediationAdInfo> rewardedClicked;
  AdNotice<std::string, MediationAdInfo> rewardedRevenuePaid;
  AdNotice<std::string, MediationAdInfo> rewardedHidden;
  AdNotice<std::string, MediationErrorInfo, MediationAdInfo> rewardedDisplayFailed;
  AdNotice<std::string, MediationReward, MediationAdInfo> rewardedReceivedReward;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  // The key is handed over once, before InitializeSdk. The SDK never logs it.
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Starts the SDK without a list of ad units; sdkInitialized is raised once.
  virtual void InitializeSdk() = 0;

  // The banner of an ad unit: created once, then shown and hidden. It loads by itself.
  virtual void CreateBanner(const std::string& adUnitId, MediationBannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, MediationColor color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  virtual MediationNotices& notices() = 0;

  // The running engine's SDK; null when no engine runs.
  static AdMediation* Current();
};

}  // namespace hh
