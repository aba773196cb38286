// The one seeded random generator (--seed), so a seed and a script replay a run exactly.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace hh {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // Uniform float in the closed range [min, max].
  static float Range(float min, float max);
  // Uniform int in the half-open range [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform point inside the unit sphere.
  static Vec3 insideUnitSphere();
  static float value();  // [0, 1]
};

}  // namespace hh
