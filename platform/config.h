// Game configuration: the settings that are not player preferences. One YAML file is shipped with
// the game (content/config.yaml); --config FILE replaces it. Unknown keys and bad values are
// errors that name the key. The mediation SDK key is a Secret: it never reaches the log.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace hh {

// A value that must not be logged or shown. It has no stream operator and no implicit conversion;
// reveal() is for the one place that hands it to the SDK.
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string v) : v_(std::move(v)) {}
  const std::string& reveal() const { return v_; }
  bool empty() const { return v_.empty(); }
  // What logs and dumps show instead.
  static constexpr const char* kMasked = "<hidden>";

 private:
  std::string v_;
};

struct GameConfig {
  // Ads.
  std::string adGameId;              // ad network game identifier
  Secret mediationSdkKey;            // 86 characters: letters, digits, '-' and '_'
  std::string interstitialAdUnitId;  // 16 lower-case hex digits each
  std::string rewardedAdUnitId;
  std::string bannerAdUnitId;
  std::string remoteSwitchUrl;       // https (http only for loopback addresses)
  // Store links.
  std::string storeLinkSelf;         // the game's own store page
  std::string storeLinkOtherApps;    // the maker's page of other apps
  // Window and audio.
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool audio = true;

  // Reads and checks a file (the keys are documented in content/config.yaml: sections ads, store,
  // window, audio). On success fills `out` and returns true; on failure leaves `out` alone and
  // appends one message per problem, each "file:line: key: what is wrong" with the key dotted
  // ("ads.banner_ad_unit_id"). Messages about the SDK key never hold its value. Logs nothing.
  static bool Load(const std::string& path, GameConfig& out, std::vector<std::string>& errors);
  static std::string DefaultPath();  // config.yaml in the content folder

  // The configuration of this run (empty links and ids until the program loads one). Main thread.
  static GameConfig& current();
};

}  // namespace hh
