// Desktop stand-ins for the ad network and the ad-mediation SDK, behind the interfaces of
// platform/ads/ad_network.h and platform/ads/ad_mediation.h.
//
// Timing: the stand-ins run on the unscaled (real) clock of the engine, as an SDK on a phone does:
// a pause of the game (time scale 0) does not hold up a load or a showing ad. Headless runs have a
// fixed real frame step, so a seed and a script still replay exactly.
//
// Every answer goes through a queue that the module drains in the frame's routine phase
// (afterUpdate), so notices arrive on the main thread and never inside the call that caused them,
// even with a latency of 0.
//
// Overlays: in a window a full-screen interstitial (close button), a rewarded ad (countdown before
// it can be closed, skip button) and the banners are drawn with the UI at pass order 100.
// Headless they are logical: a full-screen ad ends by itself after its duration (completed), or
// when a script command ends it: "ad-close" (completed), "ad-skip" (skipped), "ad-click".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_mediation.h"
#include "platform/ads/ad_network.h"
#include "platform/engine.h"

namespace hh {

enum class AdSimKind { Interstitial, Rewarded, Banner };

// How one ad behaves.
struct AdSimAd {
  AdSimKind kind = AdSimKind::Interstitial;
  double loadLatency = 1.0;   // real seconds from a load to its answer (>= 0)
  bool fills = true;          // whether loads succeed
  // Answers for the next loads, consumed in order (true fills); once used up, `fills` applies.
  std::vector<bool> outcomes;
  bool showFails = false;     // showing a loaded ad fails (network: show failure; mediation: display failed)
  // Real seconds the ad plays. A rewarded ad cannot be closed before; headless, every full-screen
  // ad ends by itself (completed) once it has passed.
  double duration = 3.0;
};

struct AdSimConfig {
  double initLatency = 0.2;         // real seconds until each SDK reports its initialization
  bool networkInitFails = false;
  bool mediationInitFails = false;
  // Ad network placements by name; a placement not listed fails to load (invalid argument).
  std::map<std::string, AdSimAd, std::less<>> placements;
  // Mediation ads by kind (whatever the ad unit identifier).
  AdSimAd mediationInterstitial, mediationRewarded, mediationBanner;

  // Deterministic defaults: every ad fills after about a second, nothing fails.
  AdSimConfig();
  static AdSimConfig Defaults() { return AdSimConfig(); }

  // YAML, e.g.
  //   initLatency: 0.2
  //   networkInitFails: false
  //   placements:
  //     Interstitial_Android: {kind: interstitial, loadLatency: 1, fills: false, outcomes: [true, false]}
  //   mediationRewarded: {showFails: true, duration: 5}
  // Keys left out keep their defaults. Unknown keys and bad values are errors naming the key.
  static bool Parse(const std::string& yamlText, const std::string& sourceName, AdSimConfig& out,
                    std::vector<std::string>& errors);
  static bool Load(const std::string& path, AdSimConfig& out, std::vector<std::string>& errors);

  // What the stand-ins of the next engine start with (the program sets it before the engine).
  static AdSimConfig& current();
};

// One SDK call, kept for tests and for the state of a run.
struct AdSimCall {
  double gameTime = 0.0;   // scaled game time of the call
  double realTime = 0.0;   // unscaled time of the call
  std::string what;        // "network.load", "network.show", "mediation.loadInterstitial", ...
  std::string id;          // placement or ad unit identifier
};

// The full-screen ad that is showing.
struct AdSimShowing {
  bool network = true;     // false: a mediation ad
  AdSimKind kind = AdSimKind::Interstitial;
  std::string id;          // placement or ad unit identifier
  double startedAt = 0.0;  // real seconds
  double duration = 0.0;
  // Real seconds until a rewarded ad may be closed (0 once it may).
  double remaining(double now) const { return startedAt + duration > now ? startedAt + duration - now : 0.0; }
};

class AdSimState;
struct AdSimSdks;

class AdSimModule : public EngineModule {
 public:
  explicit AdSimModule(Engine& e);
  ~AdSimModule() override;
  int order() const override { return 50; }
  void afterUpdate() override;

  AdNetwork& network();
  AdMediation& mediation();

  // Behaviour of this engine's stand-ins; changes apply to the next call.
  AdSimConfig& config();

  // What happened and what shows.
  const std::vector<AdSimCall>& calls() const;
  std::optional<AdSimShowing> showing() const;
  bool networkBannerVisible() const;
  BannerPosition networkBannerPosition() const;
  // Asked to show and not hidden since (drawn once it has loaded, as the SDK would).
  bool mediationBannerVisible(const std::string& adUnitId) const;
  bool anyMediationBannerVisible() const;

  // Ends the full-screen ad as a player would; false when none shows. A rewarded ad closed as
  // completed before its countdown has run out still counts as completed (scripts and tests).
  bool closeShowing(AdShowCompletionState state);
  bool clickShowing();

  // Draws the overlays (the UI pass calls it once a frame in a window).
  void drawOverlays();

 private:
  std::unique_ptr<AdSimState> state_;
  std::unique_ptr<AdSimSdks> sdks_;
  std::uint64_t id_;
};

}  // namespace hh
