// The ad network SDK as the game sees it: ads served by placement name (an interstitial, a rewarded
// ad and a banner). On the desktop a stand-in serves them (platform/ads/ad_sim.h).
//
// Threads: call from the main thread only. Every notice is delivered on the main thread, from the
// engine's frame loop (routine phase), never inside the call that caused it.
// Lifetimes: listeners are held weakly; a listener that has gone by the time its notice is due
// receives nothing. Banner callbacks are copied and kept until they have run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace hh {

// Each enum's name (AdErrorName) is what the game logs as "the code's name".
enum class AdInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class AdLoadError { Unknown, Initialization, InternalError, InvalidArgument, NoFill, Timeout };
enum class AdShowError {
  Unknown,
  NotInitialized,
  NotReady,
  VideoPlayerError,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  InternalError,
  Timeout,
};
// How a shown ad ended: watched to the end, skipped by the player, or anything else.
enum class AdShowCompletionState { Skipped, Completed, Unknown };

std::string_view AdErrorName(AdInitializationError e);
std::string_view AdErrorName(AdLoadError e);
std::string_view AdErrorName(AdShowError e);
std::string_view AdCompletionName(AdShowCompletionState s);

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };
std::string_view BannerPositionName(BannerPosition p);
// False for an unknown name (out untouched).
bool ParseBannerPosition(std::string_view name, BannerPosition& out);

class AdNetworkInitializationListener {
 public:
  virtual ~AdNetworkInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(AdInitializationError error, const std::string& message) = 0;
};

class AdNetworkLoadListener {
 public:
  virtual ~AdNetworkLoadListener() = default;
  virtual void OnAdLoaded(const std::string& placement) = 0;
  virtual void OnAdFailedToLoad(const std::string& placement, AdLoadError error, const std::string& message) = 0;
};

class AdNetworkShowListener {
 public:
  virtual ~AdNetworkShowListener() = default;
  virtual void OnShowFailure(const std::string& placement, AdShowError error, const std::string& message) = 0;
  virtual void OnShowStart(const std::string& placement) = 0;
  virtual void OnShowClick(const std::string& placement) = 0;
  virtual void OnShowComplete(const std::string& placement, AdShowCompletionState state) = 0;
};

struct BannerLoadOptions {
  std::function<void()> loadCallback;
  std::function<void(const std::string& message)> errorCallback;
};

struct BannerShowOptions {
  std::function<void()> clickCallback;
  std::function<void()> showCallback;
  std::function<void()> hideCallback;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // Starts the SDK; the listener hears once whether it worked. Loads issued before the answer
  // wait for it (and fail if initialization fails).
  virtual void Initialize(const std::string& gameId, bool testMode,
                          std::weak_ptr<AdNetworkInitializationListener> listener) = 0;
  // Fetches one ad for the placement; the listener hears loaded or failed to load.
  virtual void Load(const std::string& placement, std::weak_ptr<AdNetworkLoadListener> listener) = 0;
  // Shows the placement's loaded ad full-screen (it must be loaded again afterwards). An ad that
  // is not loaded, or any other trouble, reaches the listener as a show failure.
  virtual void Show(const std::string& placement, std::weak_ptr<AdNetworkShowListener> listener) = 0;

  // The banner: one at a time, at the position set before it is shown.
  virtual void BannerSetPosition(BannerPosition position) = 0;
  virtual void BannerLoad(const std::string& placement, BannerLoadOptions options) = 0;
  virtual void BannerShow(const std::string& placement, BannerShowOptions options) = 0;
  // Hides the banner; with destroy it must be loaded again before it can be shown.
  virtual void BannerHide(bool destroy) = 0;
  virtual bool BannerIsLoaded() const = 0;

  // The running engine's SDK; null when no engine runs.
  static AdNetwork* Current();
};

}  // namespace hh
