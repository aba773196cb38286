// The game configuration: the shipped file, every kind of bad value, and the SDK key kept secret.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/config.h"
#include "platform/log.h"

using namespace hh;
namespace fs = std::filesystem;

// is_convertible_v looks only at implicit conversion, so a named accessor such as reveal() stays
// allowed, while a non-explicit conversion to std::string in Secret would stop the build here.
static_assert(!std::is_convertible_v<Secret, std::string>, "a Secret must not turn into text by accident");

namespace {

// A file that cannot be opened gives an empty string, not an error; SetUp turns that into a
// failure.
std::string shippedText() {
  std::ifstream in(GameConfig::DefaultPath());
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Line (1-based) of the first line of `text` that contains `part`.
int lineOf(const std::string& text, const std::string& part) {
  std::istringstream in(text);
  std::string line;
  // The first line holding `part` wins, so `part` must not occur on an earlier line. The duplicate
  // banner id case therefore looks for "3fc2": the key name would find the first of the two lines.
  for (int n = 1; std::getline(in, line); ++n)
    if (line.find(part) != std::string::npos) return n;
  // No message carries line -1, so a `near` text that is absent makes its case fail.
  return -1;
}

// Changes only the first occurrence, in its own copy, so `shipped` stays intact for the next case.
// A `from` that is not found is recorded as a failure; otherwise the unedited text would be loaded
// and the case would test nothing.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Gives each test its own temporary directory and the shipped text to edit; the shipped file
// itself is only read.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/hh-config-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    path = dir + "/config.yaml";
    shipped = shippedText();
    ASSERT_FALSE(shipped.empty());
    GameConfig cfg;
    std::vector<std::string> errors;
    ASSERT_TRUE(GameConfig::Load(GameConfig::DefaultPath(), cfg, errors));
    // Taken from the loaded file, so the tests can build texts around the key without spelling it
    // out in the source.
    secret = cfg.mediationSdkKey.reveal();
  }
  void TearDown() override {
    // The observer set by the SDK key test refers to a vector local to that test, so it must not
    // stay installed once the test is over.
    Debug::SetObserver(nullptr);
    fs::remove_all(dir);
  }
  std::vector<std::string> load(const std::string& text, GameConfig* into = nullptr) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it. Truncating lets one test call load many times on the same path.
    std::ofstream(path, std::ios::trunc) << text;
    GameConfig cfg;
    std::vector<std::string> errors;
    bool ok = GameConfig::Load(path, into ? *into : cfg, errors);
    // Load must return true exactly when it reports no errors. Checking it on every call lets the
    // tests look at the returned list alone.
    EXPECT_EQ(ok, errors.empty());
    return errors;
  }

  std::string dir, path, shipped, secret;
};

}  // namespace

TEST_F(ConfigTest, ShippedFileLoadsCleanWithValuesOfTheRightForm) {
  GameConfig cfg;
  std::vector<std::string> errors;
  ASSERT_TRUE(GameConfig::Load(GameConfig::DefaultPath(), cfg, errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(cfg.adGameId, "4817263");
  // Only the length is compared, so a failure prints a number and not the key.
  EXPECT_EQ(cfg.mediationSdkKey.reveal().size(), 86u);
  EXPECT_EQ(cfg.interstitialAdUnitId, "f16947ccf25ec84d");
  EXPECT_EQ(cfg.rewardedAdUnitId, "8dbc74254770f589");
  EXPECT_EQ(cfg.bannerAdUnitId, "04dba41ecccc3fc1");
  EXPECT_EQ(cfg.remoteSwitchUrl, "https://hushhouse.example/ads-switch.txt");
  EXPECT_EQ(cfg.storeLinkSelf, "market://details?id=com.hushhouse.game");
  EXPECT_EQ(cfg.storeLinkOtherApps, "https://play.google.com/store/apps/developer?id=HushHouse");
  EXPECT_EQ(cfg.windowWidth, 1280);
  EXPECT_EQ(cfg.windowHeight, 720);
  EXPECT_FALSE(cfg.fullscreen);
  EXPECT_TRUE(cfg.audio);
}

TEST_F(ConfigTest, AcceptedVariants) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://hushhouse.example/ads-switch.txt", "http://127.0.0.1:8080/switch"},
      {"https://hushhouse.example/ads-switch.txt", "http://LOCALHOST/switch"},
      {"https://hushhouse.example/ads-switch.txt", "https://[2001:db8::1]:8443/switch"},
      {"market://details?id=com.hushhouse.game", "itms-apps://apps.apple.com/app/id1234567890"},
      {"fullscreen: false", "fullscreen: true"},
  };
  for (auto& [from, to] : cases) {
    SCOPED_TRACE(to);
    auto errors = load(replaced(shipped, from, to));
    // errors[0] is evaluated only when the expectation fails, and then the list has an entry.
    EXPECT_TRUE(errors.empty()) << errors[0];
  }
  // The window and audio sections may be left out.
  GameConfig cfg;
  // Drops everything from "window:" to the end, so audio goes too only as long as it stands after
  // window in the shipped file. The values checked next must then come from the defaults.
  std::string minimal = shipped.substr(0, shipped.find("window:"));
  EXPECT_TRUE(load(minimal, &cfg).empty());
  EXPECT_EQ(cfg.windowWidth, 1280);
  EXPECT_TRUE(cfg.audio);
}

TEST_F(ConfigTest, EachBadValueNamesItsKeyAndLine) {
  struct Case {
    std::string from, to;
    std::string key;   // dotted key named by the error
    std::string near;  // text on the line the error must point at
  };
  const std::string key = "mediation_sdk_key: \"";
  // Each edit breaks one thing. A removed key has no line of its own, so its error points at the
  // parent "ads:". In the "a\\tb" case the file holds a backslash and a t, which YAML's double
  // quotes turn into a tab inside the URL.
  const std::vector<Case> cases = {
      {"ads:\n", "ads:\n  colour: red\n", "ads.colour", "colour: red"},
      {"audio:\n", "sound:\n  volume: 1\naudio:\n", "sound", "sound:"},
      {"game_id: \"4817263\"", "game_id: \"48a\"", "ads.game_id", "game_id:"},
      {"game_id: \"4817263\"", "game_id:", "ads.game_id", "game_id:"},
      {"interstitial_ad_unit_id: \"f16947ccf25ec84d\"", "interstitial_ad_unit_id: \"F16947CCF25EC84D\"",
       "ads.interstitial_ad_unit_id", "interstitial_ad_unit_id:"},
      {"rewarded_ad_unit_id: \"8dbc74254770f589\"", "rewarded_ad_unit_id: \"8dbc74254770f58\"", "ads.rewarded_ad_unit_id",
       "rewarded_ad_unit_id:"},
      {"banner_ad_unit_id: \"04dba41ecccc3fc1\"", "banner_ad_unit_id: \"04dba41ecccc3fcg\"", "ads.banner_ad_unit_id",
       "banner_ad_unit_id:"},
      {"  banner_ad_unit_id: \"04dba41ecccc3fc1\"\n",
       "  banner_ad_unit_id: \"04dba41ecccc3fc1\"\n  banner_ad_unit_id: \"04dba41ecccc3fc2\"\n", "ads.banner_ad_unit_id",
       "3fc2"},
      {"https://hushhouse.example/ads-switch.txt", "http://hushhouse.example/ads-switch.txt", "ads.remote_switch_url",
       "remote_switch_url:"},
      {"https://hushhouse.example/ads-switch.txt", "http://localhost@evil.example/off", "ads.remote_switch_url",
       "remote_switch_url:"},
      {"https://hushhouse.example/ads-switch.txt", "https:///ads-switch.txt", "ads.remote_switch_url",
       "remote_switch_url:"},
      {"https://hushhouse.example/ads-switch.txt", "https://hushhouse.example/a\\tb", "ads.remote_switch_url",
       "remote_switch_url:"},
      {"  remote_switch_url: \"https://hushhouse.example/ads-switch.txt\"\n", "", "ads.remote_switch_url", "ads:"},
      {"market://details?id=com.hushhouse.game", "javascript:alert(1)", "store.game_page", "game_page:"},
      {"https://play.google.com/store/apps/developer?id=HushHouse", "https://play.google.com/store apps",
       "store.other_apps_page", "other_apps_page:"},
      {"width: 1280", "width: 0", "window.width", "width:"},
      {"width: 1280", "width: -5", "window.width", "width:"},
      {"height: 720", "height: 7.5", "window.height", "height:"},
      {"height: 720", "height: tall", "window.height", "height:"},
      {"fullscreen: false", "fullscreen: maybe", "window.fullscreen", "fullscreen:"},
      {"enabled: true", "enabled: [true]", "audio.enabled", "enabled:"},
      {"window:\n", "window: 3\nwindowed:\n", "window", "window: 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + " <- " + c.to);
    // Kept in a variable because the line number must be counted in the edited text: an edit can
    // add or remove lines.
    std::string text = replaced(shipped, c.from, c.to);
    auto errors = load(text);
    ASSERT_FALSE(errors.empty());
    std::string want = path + ":" + std::to_string(lineOf(text, c.near)) + ": " + c.key + ": ";
    bool found = false;
    // rfind with position 0 matches only at the start, so this is a prefix test. All errors are
    // searched because one edit can cause several: "window: 3" also leaves the old section under
    // the unknown name "windowed".
    for (auto& e : errors) found = found || e.rfind(want, 0) == 0;
    EXPECT_TRUE(found) << "want " << want << "\ngot  " << errors[0];
  }
}

TEST_F(ConfigTest, BrokenFilesAreErrorsWithALine) {
  EXPECT_EQ(load("ads: [\n")[0].rfind(path + ":", 0), 0u);
  EXPECT_NE(load("ads: [\n")[0].find("not valid YAML"), std::string::npos);
  EXPECT_NE(load("just some words\n")[0].find(path + ":1:"), std::string::npos);
  EXPECT_NE(load("")[0].find(path + ":1:"), std::string::npos);
  GameConfig cfg;
  std::vector<std::string> errors;
  EXPECT_FALSE(GameConfig::Load(dir + "/absent.yaml", cfg, errors));
  // Fatal on a wrong count, because the next line reads errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("absent.yaml:1: cannot read"), std::string::npos);
}

TEST_F(ConfigTest, TheSdkKeyNeverReachesAnErrorOrTheLog) {
  std::vector<std::string> logged;
  // The characters are copied into strings, so `logged` does not depend on the viewed memory after
  // the callback returns.
  Debug::SetObserver([&](std::string_view l) { logged.emplace_back(l); });
  // The edits below rely on this length: substr(0, 85) is one character short only if the key has
  // 86.
  ASSERT_EQ(secret.size(), 86u);
  const std::string line = "mediation_sdk_key: \"" + secret + "\"";
  // Every text keeps at least the first 85 characters of the key and breaks the file in a
  // different way. The first entry is loaded again below, so it must stay first.
  const std::vector<std::string> texts = {
      replaced(shipped, line, "mediation_sdk_key: \"" + secret.substr(0, 85) + "\""),         // one short
      replaced(shipped, line, "mediation_sdk_key: \"" + secret + "x\""),                      // one long
      replaced(shipped, line, "mediation_sdk_key: \"" + secret.substr(0, 85) + "+\""),        // a bad character
      replaced(shipped, line, "mediation_sdk_key: [\"" + secret + "\"]"),                     // not a scalar
      replaced(shipped, line, "mediation_sdk_key: \"" + secret + "\"\n  mediation_sdk_kye: \"" + secret + "\""),
      replaced(shipped, line, "mediation_sdk_key: \"" + secret + "\"\n  mediation_sdk_key: \"" + secret + "\""),
      replaced(shipped, line, "mediation_sdk_key: \"" + secret),                             // unterminated
      replaced(shipped, line, "mediation_sdk_key: \"" + secret + "\" \"" + secret + "\""),  // junk after it
      replaced(shipped, "banner_ad_unit_id: \"04dba41ecccc3fc1\"", "banner_ad_unit_id: \"" + secret + "\""),
  };
  // A part of the key is searched for, so a message that cuts the value short after 40 or more
  // characters is still caught.
  const std::string prefix = secret.substr(0, 40);
  for (const auto& text : texts) {
    auto errors = load(text);
    ASSERT_FALSE(errors.empty());
    for (auto& e : errors) EXPECT_EQ(e.find(prefix), std::string::npos) << "the key leaked: " << e.substr(0, 60);
  }
  // The one about the key itself says what is wrong without showing it.
  auto errors = load(texts[0]);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ads.mediation_sdk_key: the mediation sdk key must be 86 characters"), std::string::npos);
  // Checked last, so that it covers the log lines of every load above.
  for (auto& l : logged) EXPECT_EQ(l.find(prefix), std::string::npos) << "the key reached the log";
}
