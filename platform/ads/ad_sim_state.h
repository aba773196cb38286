// Inside of the desktop ad stand-ins (ad_sim.cpp, ad_sim_overlay.cpp). Not for game code.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_sim.h"

namespace hh {

class AdSimState {
 public:
  explicit AdSimState(Engine& e);

  Engine& engine;
  AdSimConfig config;
  std::vector<AdSimCall> calls;

  enum class Init { NotCalled, Pending, Done, Failed };

  // Network.
  Init networkInit = Init::NotCalled;
  double networkInitAt = 0.0;
  std::map<std::string, bool, std::less<>> networkLoaded;  // placement has an ad ready to show
  BannerPosition bannerPosition = BannerPosition::BottomCenter;
  bool bannerLoaded = false;
  bool bannerVisible = false;
  BannerShowOptions bannerShowOptions;

  // Mediation.
  Init mediationInit = Init::NotCalled;
  double mediationInitAt = 0.0;
  bool sdkKeyWellFormed = false;
  std::map<std::string, bool, std::less<>> interstitialReady, rewardedReady;
  struct MediationBanner {
    MediationBannerPosition position = MediationBannerPosition::BottomCenter;
    MediationColor background;
    bool loaded = false;
    bool visible = false;
  };
  std::map<std::string, MediationBanner, std::less<>> mediationBanners;
  MediationNotices notices;

  // The full-screen ad on screen, if any, and who hears how it ends.
  std::optional<AdSimShowing> showing;
  std::weak_ptr<AdNetworkShowListener> showListener;

  double now() const;
  void record(const char* what, const std::string& id);
  // Runs fn from the frame loop once `delay` real seconds have passed (never inside this call).
  void post(double delay, std::function<void()> fn);
  void postAt(double at, std::function<void()> fn);
  // Runs fn(initialized) once the SDK's initialization has an answer.
  void whenInitialized(bool network, std::function<void(bool)> fn);
  // Next answer of a load of this ad.
  static bool nextOutcome(AdSimAd& ad);
  // Drains due answers; ends a headless full-screen ad whose time is up.
  void tick();

  void beginShowing(bool network, AdSimKind kind, const std::string& id, double duration);
  void endShowing(AdShowCompletionState state);
  void clickShowing();

 private:
  struct Pending {
    double at;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Pending> queue_;
  std::uint64_t seq_ = 0;
};

}  // namespace hh
