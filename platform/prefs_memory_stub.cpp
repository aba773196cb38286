// Temporary in-memory store until the SQLite store lands; removed with that merge.
#include <map>

#include "platform/prefs.h"

namespace hh {
namespace {
// A double holds every 32-bit int and every float exactly, so one field serves both types without
// loss.
struct V {
  PlayerPrefs::Type t;
  double v;
};
// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, V, std::less<>>& m() {
  static std::map<std::string, V, std::less<>> s;
  return s;
}
}  // namespace
// The type must match too: after SetFloat with 2.5, GetInt on that key gives 0, not 2.
int PlayerPrefs::GetInt(std::string_view k) {
  auto it = m().find(k);
  return it != m().end() && it->second.t == Type::Int ? static_cast<int>(it->second.v) : 0;
}
float PlayerPrefs::GetFloat(std::string_view k) {
  auto it = m().find(k);
  return it != m().end() && it->second.t == Type::Float ? static_cast<float>(it->second.v) : 0.f;
}
void PlayerPrefs::SetInt(std::string_view k, int v) { m()[std::string(k)] = {Type::Int, double(v)}; }
void PlayerPrefs::SetFloat(std::string_view k, float v) { m()[std::string(k)] = {Type::Float, double(v)}; }
void PlayerPrefs::ForEach(const std::function<void(const std::string&, Type, double)>& fn) {
  for (auto& [k, v] : m()) fn(k, v.t, v.v);
}
}  // namespace hh
