// Queries on the running engine's navigation mesh, in the engine's vocabulary. Main thread only.
#pragma once

#include <functional>

#include "platform/math.h"

namespace hh {

// Area masks: bit i selects area i. Area 0 is "Walkable", the only area the builder makes so far.
namespace NavAreas {
inline constexpr int Walkable = 1 << 0;
inline constexpr int AllAreas = -1;
}  // namespace NavAreas

struct NavMeshHit {
  Vec3 position{0.f};  // the nearest point on the mesh
  Vec3 normal{0.f, 1.f, 0.f};
  float distance = 0.f;  // from the source to `position`, in metres
  int mask = 0;          // area mask of the polygon found
  bool hit = false;
};

class NavMesh {
 public:
  // Nearest point of the mesh within `maxDistance` (a sphere, metres) of `source`, on polygons of
  // the areas in `areaMask`. The vertical search reach is `maxDistance` too, so a small radius
  // never lands on another storey. False, with hit.hit cleared, when no mesh point is that near or
  // no mesh is built.
  static bool SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask);

  // A random point of the mesh connected to `from` (same island), uniform over area; `rand01`
  // gives floats in [0, 1). False when `from` is not on the mesh.
  static bool RandomReachablePoint(const Vec3& from, Vec3& out, const std::function<float()>& rand01);
};

}  // namespace hh
