/*
 * Keeps one process-wide table from command name to handler and argument limits, and turns
 * argument text into finite numbers.
 */
#include "platform/script.h"

#include <charconv>
#include <cmath>
#include <map>

namespace hh {

namespace {
struct Entry {
  int minArgs, maxArgs;
  ScriptHandler handler;
};
std::map<std::string, Entry, std::less<>>& table() {
  // Created on first use, so registrations that run during static initialisation of other source
  // files find it ready.
  static std::map<std::string, Entry, std::less<>> t;
  return t;
}
}  // namespace

bool ScriptCommands::Register(std::string name, int minArgs, int maxArgs, ScriptHandler handler) {
  // Registering a name again replaces its earlier entry.
  table()[std::move(name)] = Entry{minArgs, maxArgs, std::move(handler)};
  return true;
}

const ScriptHandler* ScriptCommands::Find(std::string_view name, int* minArgs, int* maxArgs) {
  auto it = table().find(name);
  if (it == table().end()) return nullptr;
  if (minArgs) *minArgs = it->second.minArgs;
  if (maxArgs) *maxArgs = it->second.maxArgs;
  return &it->second.handler;
}

bool ScriptCommands::ParseNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // from_chars stops at the first character it cannot use, so p == end is what refuses trailing
  // text.
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool ScriptCommands::ParseNumber(const std::string& text, float& out) {
  double d = 0;
  if (!ParseNumber(text, d)) return false;
  out = static_cast<float>(d);
  // 1e39 is finite as a double but beyond float's range.
  return std::isfinite(out);
}

std::vector<std::string> ScriptCommands::Names() {
  std::vector<std::string> out;
  for (auto& [n, e] : table()) out.push_back(n);
  return out;
}

}  // namespace hh
