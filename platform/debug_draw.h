// Debug lines for overlays (navigation mesh, sight rays, paths). Whoever has something to show
// adds lines during the frame; the renderer draws them over the scene and clears the list at the
// end of the frame. Headless, lines are collected and dropped. Main thread only.
#pragma once

#include <vector>

#include "platform/math.h"

namespace hh {

struct DebugLine {
  Vec3 a, b;
  Vec4 color;  // rgba 0..1
};

class DebugDraw {
 public:
  static void Line(const Vec3& a, const Vec3& b, const Vec4& color);
  static const std::vector<DebugLine>& lines();
  static void Clear();
};

}  // namespace hh
