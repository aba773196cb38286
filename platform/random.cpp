/*
 * Draws random numbers from one shared 64-bit Mersenne Twister. Each draw advances it, so adding
 * or reordering calls changes the later results.
 */
#include "platform/random.h"

#include <random>

namespace hh {

namespace {
std::mt19937_64& gen() {
  static std::mt19937_64 g(0);
  return g;
}
// 24 random bits over 2^24 - 1 reach both ends of [0, 1] exactly.
float unit01() { return static_cast<float>(gen()() >> 40) / 16777215.f; }
}  // namespace

void Random::InitState(std::uint64_t seed) { gen().seed(seed); }

float Random::value() { return unit01(); }

float Random::Range(float min, float max) { return min + (max - min) * unit01(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, so Range(0, 3) draws from 0 to 2.
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(gen());
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    // Rejecting cube points outside the sphere keeps the density uniform.
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

}  // namespace hh
