/*
 * Reads the YAML configuration into a GameConfig. A table of sections and fields drives it: each
 * field pairs a key with a function that checks the text and stores it, and Load walks the parsed
 * file, finds the matching entry and runs that function. Values gather in a local copy that
 * replaces the caller's only when no problem was found, so one call can report many problems at
 * once.
 */
#include "platform/config.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <charconv>
#include <functional>
#include <set>

#include "platform/application.h"
#include "platform/scene.h"

namespace hh {

namespace {

// Used both to validate the SDK key and to spot one in shown(), so the two agree on which
// characters a key may hold.
bool isKeyChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

// A value shown in an error, with anything unprintable spelled out so one error stays one line.
// A value that holds something shaped like the SDK key (a long run of its characters) is not
// shown at all: the key pasted into the wrong field must not reach the log either.
std::string shown(const std::string& v) {
  // Length of the current unbroken run of key characters; any other character resets it. A run of
  // 32 is enough to hide the value, so part of an 86-character key is caught as well as a whole
  // one.
  std::size_t run = 0;
  for (char c : v) {
    run = isKeyChar(c) ? run + 1 : 0;
    if (run >= 32) return fmt::format("the value ({} characters, not shown)", v.size());
  }
  std::string out = "'";
  // Read as unsigned char because a plain char may be signed: bytes from 0x80 up, as in UTF-8
  // text, would then be negative and be escaped as control characters. A tab comes out as \x09.
  for (unsigned char c : v.substr(0, 120)) {
    if (c < 0x20 || c == 0x7f) {
      out += fmt::format("\\x{:02x}", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  if (v.size() > 120) out += "...";
  return out + "'";
}

bool isHex16(const std::string& v) {
  if (v.size() != 16) return false;
  for (char c : v)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool isSdkKey(const std::string& v) {
  if (v.size() != 86) return false;
  for (char c : v)
    if (!isKeyChar(c)) return false;
  return true;
}

// The identifier stays text and is not converted to a number, so leading zeros survive and 32
// digits cannot overflow.
bool isDigits(const std::string& v) {
  if (v.empty() || v.size() > 32) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}

// Checks one scalar and stores it; returns "" or what is wrong (never containing a secret).
using Apply = std::function<std::string(const std::string& text, GameConfig& out)>;

// One key of a section. Load uses `required` only to report a key that is absent; a key that is
// present must pass `apply` either way.
struct Field {
  const char* key;
  bool required;
  Apply apply;
};

struct Section {
  const char* name;
  std::vector<Field> fields;
};

// Builds the Apply for a string setting. The check returns an empty string for a good value, and
// only then is the member written.
Apply text(std::string GameConfig::*member, std::function<std::string(const std::string&)> check) {
  return [member, check](const std::string& v, GameConfig& out) {
    std::string why = check(v);
    if (why.empty()) out.*member = v;
    return why;
  };
}

Apply positive(int GameConfig::*member) {
  return [member](const std::string& v, GameConfig& out) -> std::string {
    int n = 0;
    // from_chars skips no spaces and accepts no plus sign. Comparing `end` rejects trailing text:
    // "720px" parses as 720 but stops at the 'p'. A number too large for int sets `ec`.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n <= 0 || n > 16384)
      return shown(v) + " is not a whole number of pixels from 1 to 16384";
    out.*member = n;
    return {};
  };
}

Apply flag(bool GameConfig::*member) {
  return [member](const std::string& v, GameConfig& out) -> std::string {
    // Only these two spellings count. Other YAML forms such as "yes" or "True" are refused, since
    // the raw text is compared.
    if (v == "true") {
      out.*member = true;
    } else if (v == "false") {
      out.*member = false;
    } else {
      return shown(v) + " is neither true nor false";
    }
    return {};
  };
}

const std::vector<Section>& schema() {
  // Built on the first call and kept for the whole run, so the Section and Field pointers that
  // Load takes into it stay valid.
  static const std::vector<Section> s = {
      {"ads",
       {
           {"game_id", true,
            text(&GameConfig::adGameId,
                 [](const std::string& v) {
                   return isDigits(v) ? std::string() : shown(v) + " is not an ad network game identifier (digits)";
                 })},
           {"mediation_sdk_key", true,
            [](const std::string& v, GameConfig& out) -> std::string {
              // Never quote this one: the error must not carry the key.
              if (!isSdkKey(v)) return "the mediation sdk key must be 86 characters of letters, digits, '-' and '_'";
              out.mediationSdkKey = Secret(v);
              return {};
            }},
           {"interstitial_ad_unit_id", true,
            text(&GameConfig::interstitialAdUnitId,
                 [](const std::string& v) {
                   return isHex16(v) ? std::string() : shown(v) + " is not 16 lower-case hexadecimal digits";
                 })},
           {"rewarded_ad_unit_id", true,
            text(&GameConfig::rewardedAdUnitId,
                 [](const std::string& v) {
                   return isHex16(v) ? std::string() : shown(v) + " is not 16 lower-case hexadecimal digits";
                 })},
           {"banner_ad_unit_id", true,
            text(&GameConfig::bannerAdUnitId,
                 [](const std::string& v) {
                   return isHex16(v) ? std::string() : shown(v) + " is not 16 lower-case hexadecimal digits";
                 })},
           {"remote_switch_url", true,
            text(&GameConfig::remoteSwitchUrl,
                 [](const std::string& v) -> std::string {
                   if (!IsPlainUrlText(v)) return shown(v) + " is not a plain address (no spaces or control characters)";
                   std::string scheme = UrlScheme(v);
                   std::string host = UrlHost(v);
                   if (host.empty()) return shown(v) + " has no host";
                   if (scheme == "https") return {};
                   // An exact comparison with the host alone, so a longer name such as
                   // "localhost.example" does not count as loopback and needs https.
                   bool loopback = host == "127.0.0.1" || host == "localhost" || host == "::1";
                   if (scheme == "http" && loopback) return {};
                   return shown(v) + " must be an https address (http only for 127.0.0.1 or localhost)";
                 })},
       }},
      {"store",
       {
           {"game_page", true,
            text(&GameConfig::storeLinkSelf,
                 [](const std::string& v) {
                   return Application::CanOpenURL(v) ? std::string()
                                                     : shown(v) + " is not an http, https, market or itms-apps link";
                 })},
           {"other_apps_page", true,
            text(&GameConfig::storeLinkOtherApps,
                 [](const std::string& v) {
                   return Application::CanOpenURL(v) ? std::string()
                                                     : shown(v) + " is not an http, https, market or itms-apps link";
                 })},
       }},
      {"window",
       {
           {"width", false, positive(&GameConfig::windowWidth)},
           {"height", false, positive(&GameConfig::windowHeight)},
           {"fullscreen", false, flag(&GameConfig::fullscreen)},
       }},
      {"audio",
       {
           {"enabled", false, flag(&GameConfig::audio)},
       }},
  };
  return s;
}

}  // namespace

std::string GameConfig::DefaultPath() { return ContentPath("config.yaml"); }

GameConfig& GameConfig::current() {
  static GameConfig c;
  return c;
}

bool GameConfig::Load(const std::string& path, GameConfig& out, std::vector<std::string>& errors) {
  // The caller's list may already hold messages, so success is judged by whether it grew, not by
  // whether it is empty.
  const std::size_t before = errors.size();
  auto error = [&](const YAML::Mark& m, const std::string& key, const std::string& what) {
    int line = m.line >= 0 ? m.line + 1 : 1;
    errors.push_back(fmt::format("{}:{}: {}: {}", path, line, key, what));
  };

  YAML::Node root;
  try {
    root = YAML::LoadFile(path);
  } catch (const YAML::BadFile&) {
    errors.push_back(path + ":1: cannot read the file");
    return false;
  } catch (const YAML::Exception& e) {
    // The parser's own words, never the text around the fault (it could be the key).
    errors.push_back(fmt::format("{}:{}: not valid YAML: {}", path, e.mark.line >= 0 ? e.mark.line + 1 : 1, e.msg));
    return false;
  }
  // An empty file parses as a null node, so it ends here as well.
  if (!root.IsMap()) {
    errors.push_back(path + ":1: the file must hold sections (ads, store, window, audio)");
    return false;
  }

  // Starts from the defaults in GameConfig, which is what an omitted optional key keeps. `out`
  // plays no part until the end.
  GameConfig cfg;
  std::set<std::string> seenSections;
  for (auto it = root.begin(); it != root.end(); ++it) {
    const YAML::Node head = it->first;
    // A key that is itself a list or map has no text. The "?" matches no entry, so it is reported
    // as an unknown key.
    std::string name = head.IsScalar() ? head.Scalar() : std::string("?");
    const YAML::Mark mark = head.Mark();
    const Section* section = nullptr;
    for (const auto& s : schema())
      if (name == s.name) section = &s;
    if (!section) {
      error(mark, name, "unknown key");
      continue;
    }
    // The name is recorded before the body is checked. A section with a bad body is thus not
    // reported again below for each of its required keys.
    if (!seenSections.insert(name).second) {
      error(mark, name, "duplicate key");
      continue;
    }
    const YAML::Node body = it->second;
    if (!body.IsMap()) {
      error(mark, name, "must hold keys");
      continue;
    }
    std::set<std::string> seen;
    for (auto f = body.begin(); f != body.end(); ++f) {
      const YAML::Node keyNode = f->first;
      std::string key = keyNode.IsScalar() ? keyNode.Scalar() : std::string("?");
      std::string dotted = name + "." + key;
      const YAML::Mark fm = keyNode.Mark();
      const Field* field = nullptr;
      for (const auto& candidate : section->fields)
        if (key == candidate.key) field = &candidate;
      if (!field) {
        error(fm, dotted, "unknown key");
        continue;
      }
      // Recorded before the value is checked, so a required key with an empty or bad value gives
      // one error and not a second one saying it is missing.
      if (!seen.insert(key).second) {
        error(fm, dotted, "duplicate key");
        continue;
      }
      const YAML::Node value = f->second;
      // True for "width:" with nothing after it and for "~". A quoted empty string is a scalar and
      // goes on to the field's own check.
      if (value.IsNull()) {
        error(fm, dotted, "has no value");
        continue;
      }
      if (!value.IsScalar()) {
        error(fm, dotted, "must be a single value, not a list or a map");
        continue;
      }
      std::string why = field->apply(value.Scalar(), cfg);
      if (!why.empty()) error(value.Mark(), dotted, why);
    }
    for (const auto& candidate : section->fields)
      if (candidate.required && !seen.count(candidate.key))
        error(mark, name + "." + candidate.key, "missing");
  }
  for (const auto& s : schema()) {
    if (seenSections.count(s.name)) continue;
    for (const auto& candidate : s.fields)
      if (candidate.required) error(YAML::Mark(), std::string(s.name) + "." + candidate.key, "missing");
  }

  if (errors.size() != before) return false;
  out = std::move(cfg);
  return true;
}

}  // namespace hh
