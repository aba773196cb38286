#include "platform/debug_draw.h"

namespace hh {

namespace {
std::vector<DebugLine>& store() {
  static std::vector<DebugLine> v;
  return v;
}
}  // namespace

void DebugDraw::Line(const Vec3& a, const Vec3& b, const Vec4& color) {
  // A runaway overlay must not eat memory: past this many lines a frame, the rest are dropped.
  if (store().size() < 200000) store().push_back({a, b, color});
}
const std::vector<DebugLine>& DebugDraw::lines() { return store(); }
void DebugDraw::Clear() { store().clear(); }

}  // namespace hh
