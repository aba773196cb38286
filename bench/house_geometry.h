// The reference house: the fixed workload of the navigation (and later physics) benchmarks, and
// the test house of the navigation tests. 77 static boxes, 12 x 10 m, three storeys 3 m apart.
// Header-only so tests and benchmarks share it without a library.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/nav/nav_geometry.h"

namespace hh::house {

struct Box {
  Vec3 min, max;
};

inline constexpr int kStoreys = 3;
inline constexpr float kStoreyHeight = 3.f;
inline constexpr float kWallHeight = 2.8f;  // interior walls reach the slab above
// Where the flight leaving each storey starts (x); storey 2 has none.
inline constexpr float kFlightStart[2] = {1.0f, 6.2f};
inline constexpr int kSteps = 14;
inline constexpr float kRise = 0.2f, kRun = 0.3f;

// A wall of boxes 0.1 thick centred on a line, with gaps; `along` from..to on the line's axis.
inline void addWallX(std::vector<Box>& out, float y, float z, float from, float to, std::vector<std::pair<float, float>> gaps) {
  float x = from;
  for (auto [g0, g1] : gaps) {
    out.push_back({{x, y, z - 0.05f}, {g0, y + kWallHeight, z + 0.05f}});
    x = g1;
  }
  out.push_back({{x, y, z - 0.05f}, {to, y + kWallHeight, z + 0.05f}});
}
inline void addWallZ(std::vector<Box>& out, float y, float x, float from, float to, std::vector<std::pair<float, float>> gaps) {
  float z = from;
  for (auto [g0, g1] : gaps) {
    out.push_back({{x - 0.05f, y, z}, {x + 0.05f, y + kWallHeight, g0}});
    z = g1;
  }
  out.push_back({{x - 0.05f, y, z}, {x + 0.05f, y + kWallHeight, to}});
}

inline std::vector<Box> Boxes() {
  std::vector<Box> b;
  for (int k = 0; k < kStoreys; ++k) {
    const float y = kStoreyHeight * static_cast<float>(k);
    // Floor slab, with the stair hole above the flight arriving from below.
    if (k == 0) {
      b.push_back({{0.f, -0.2f, 0.f}, {12.f, 0.f, 10.f}});
    } else {
      const float hx0 = kFlightStart[k - 1], hx1 = hx0 + kRun * kSteps;
      b.push_back({{0.2f, y - 0.2f, 1.2f}, {11.8f, y, 9.8f}});
      b.push_back({{0.2f, y - 0.2f, 0.2f}, {hx0, y, 1.2f}});
      b.push_back({{hx1, y - 0.2f, 0.2f}, {11.8f, y, 1.2f}});
    }
    // Outer walls.
    b.push_back({{0.f, y, 0.f}, {12.f, y + 3.f, 0.2f}});
    b.push_back({{0.f, y, 9.8f}, {12.f, y + 3.f, 10.f}});
    b.push_back({{0.f, y, 0.2f}, {0.2f, y + 3.f, 9.8f}});
    b.push_back({{11.8f, y, 0.2f}, {12.f, y + 3.f, 9.8f}});
    // Interior walls with their door gaps.
    addWallX(b, y, 2.6f, 0.2f, 11.8f, {{2.5f, 3.5f}, {8.5f, 9.5f}});
    addWallX(b, y, 6.0f, 0.2f, 11.8f, {{4.0f, 5.0f}, {8.5f, 9.5f}});
    if (k < 2) addWallZ(b, y, 6.0f, 2.6f, 6.0f, {{3.8f, 4.8f}});
    addWallZ(b, y, 6.0f, 6.0f, 9.8f, {{7.5f, 8.5f}});
    if (k == 0) addWallZ(b, y, 3.0f, 6.0f, 9.8f, {{8.0f, 9.0f}});
    // The flight up to the next storey: solid steps.
    if (k < 2) {
      const float x0 = kFlightStart[k];
      for (int i = 1; i <= kSteps; ++i)
        b.push_back({{x0 + kRun * static_cast<float>(i - 1), y, 0.2f},
                     {x0 + kRun * static_cast<float>(i), y + kRise * static_cast<float>(i), 1.2f}});
    }
  }
  return b;
}

inline NavInputGeometry Geometry() {
  NavInputGeometry g;
  for (const Box& box : Boxes()) g.addBox(box.min, box.max);
  return g;
}

// Storey of a point on the mesh: k when within half a metre of storey k's floor, else -1 (stairs).
inline int StoreyAt(float y) {
  for (int k = 0; k < kStoreys; ++k)
    if (std::abs(y - kStoreyHeight * static_cast<float>(k)) < 0.5f) return k;
  return -1;
}

}  // namespace hh::house
