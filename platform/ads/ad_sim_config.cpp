// Reading the stand-ins' behaviour from YAML. A bad file is reported key by key and leaves the
// configuration it was read into untouched.
#include <fstream>
#include <sstream>

#include <yaml-cpp/yaml.h>

#include "platform/ads/ad_sim.h"

namespace hh {

namespace {

// Reads YAML values into settings and adds each complaint to the caller's list, so one pass can
// report several bad keys. A rejected value leaves its target as it was. The list is borrowed and
// must outlive the reader.
class Reader {
 public:
  Reader(std::string source, std::vector<std::string>& errors) : source_(std::move(source)), errors_(errors) {}

  void error(const YAML::Node& n, const std::string& key, const std::string& what) {
    // YAML marks count lines from 0, hence the + 1. A message has the form "source:3:
    // mediationBanner.duration: expected seconds from 0 to 3600".
    errors_.push_back(source_ + ":" + std::to_string(n.Mark().line + 1) + ": " + key + ": " + what);
  }

  template <class T>
  void scalar(const YAML::Node& n, const std::string& key, T& out, const char* expected) {
    try {
      // The conversion throws before the assignment, so out keeps its old value. Nothing is
      // returned; Parse learns of the failure from the length of the error list.
      out = n.as<T>();
    } catch (const YAML::Exception&) {
      error(n, key, std::string("expected ") + expected);
    }
  }

  void seconds(const YAML::Node& n, const std::string& key, double& out) {
    // Starts from the current value so that text such as "abc" gives one error: v stays at, say,
    // 1.0 and passes the range test below.
    double v = out;
    scalar(n, key, v, "a number of seconds");
    // Written as a negation so that NaN, which fails every comparison, is refused too. Both 0 and
    // 3600 are accepted.
    if (!(v >= 0.0) || v > 3600.0) {
      error(n, key, "expected seconds from 0 to 3600");
      return;
    }
    out = v;
  }

  void ad(const YAML::Node& n, const std::string& key, AdSimAd& out, bool kindAllowed) {
    if (!n.IsMap()) return error(n, key, "expected a map of ad settings");
    for (auto it = n.begin(); it != n.end(); ++it) {
      std::string k = it->first.as<std::string>();
      YAML::Node v = it->second;  // a copy: the iterator hands out temporaries
      std::string path = key + "." + k;
      // Where kindAllowed is false, as for the mediation ads, "kind" falls through to the
      // unknown-key error, because the field being read already settles the kind.
      if (k == "kind" && kindAllowed) {
        std::string s;
        scalar(v, path, s, "interstitial, rewarded or banner");
        if (s == "interstitial") out.kind = AdSimKind::Interstitial;
        else if (s == "rewarded") out.kind = AdSimKind::Rewarded;
        else if (s == "banner") out.kind = AdSimKind::Banner;
        else error(v, path, "expected interstitial, rewarded or banner");
      } else if (k == "loadLatency") {
        seconds(v, path, out.loadLatency);
      } else if (k == "duration") {
        seconds(v, path, out.duration);
      } else if (k == "fills") {
        scalar(v, path, out.fills, "true or false");
      } else if (k == "showFails") {
        scalar(v, path, out.showFails, "true or false");
      } else if (k == "outcomes") {
        if (!v.IsSequence()) {
          error(v, path, "expected a list of true/false");
          continue;
        }
        // A list replaces the earlier answers instead of extending them; an empty list makes
        // `fills` apply from the first load.
        out.outcomes.clear();
        for (const auto& e : v) {
          bool b = true;
          scalar(e, path, b, "true or false");
          out.outcomes.push_back(b);
        }
      } else {
        error(it->first, path, "unknown key");
      }
    }
  }

 private:
  std::string source_;
  std::vector<std::string>& errors_;
};

}  // namespace

bool AdSimConfig::Parse(const std::string& yamlText, const std::string& sourceName, AdSimConfig& out,
                        std::vector<std::string>& errors) {
  YAML::Node root;
  try {
    root = YAML::Load(yamlText);
  } catch (const YAML::ParserException& e) {
    errors.push_back(sourceName + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    return false;
  }
  // All changes go into a copy, and errors are counted from here because the caller's list may
  // already hold some from another file.
  AdSimConfig c = out;
  std::size_t before = errors.size();
  Reader r(sourceName, errors);
  // An empty document is valid and changes nothing.
  if (root.IsNull()) return true;
  if (!root.IsMap()) {
    r.error(root, "(top)", "expected a map");
    return false;
  }
  for (auto it = root.begin(); it != root.end(); ++it) {
    std::string k = it->first.as<std::string>();
    YAML::Node v = it->second;  // a copy: the iterator hands out temporaries
    if (k == "initLatency") {
      r.seconds(v, k, c.initLatency);
    } else if (k == "networkInitFails") {
      r.scalar(v, k, c.networkInitFails, "true or false");
    } else if (k == "mediationInitFails") {
      r.scalar(v, k, c.mediationInitFails, "true or false");
    } else if (k == "placements") {
      if (!v.IsMap()) {
        r.error(v, k, "expected a map of placement names to ad settings");
        continue;
      }
      for (auto p = v.begin(); p != v.end(); ++p) {
        std::string name = p->first.as<std::string>();
        // A name already present keeps the settings its map leaves out: {duration: 8} for
        // Rewarded_Android stays rewarded with a latency of 1. A new name starts from the AdSimAd
        // defaults, so it is an interstitial unless it gives a kind.
        r.ad(p->second, k + "." + name, c.placements[name], true);
      }
    } else if (k == "mediationInterstitial") {
      r.ad(v, k, c.mediationInterstitial, false);
    } else if (k == "mediationRewarded") {
      r.ad(v, k, c.mediationRewarded, false);
    } else if (k == "mediationBanner") {
      r.ad(v, k, c.mediationBanner, false);
    } else {
      r.error(it->first, k, "unknown key");
    }
  }
  // A single new error discards the whole copy, including the values that were read correctly.
  if (errors.size() != before) return false;
  out = std::move(c);
  return true;
}

// The path doubles as the source name in messages. An empty file parses as an empty document and
// succeeds.
bool AdSimConfig::Load(const std::string& path, AdSimConfig& out, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot be read");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, out, errors);
}

}  // namespace hh
