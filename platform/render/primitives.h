// Built-in meshes, generated once on first use. Sizes are those of the usual engine's
// primitives except the plane, which is 1 m square like the quad:
//   "box"      1 m cube centred on the origin
//   "plane"    1 x 1 m on XZ at y = 0, facing +Y
//   "quad"     1 x 1 m on XY at z = 0, facing -Z (seen by a camera looking along +Z)
//   "sphere"   diameter 1 m
//   "capsule"  diameter 1 m, height 2 m along Y
//   "cylinder" diameter 1 m, height 2 m along Y
// Triangles face outward: seen from the side their normal points to, they run clockwise in the
// world's left-handed frame (counter-clockwise once in GL's frame). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace hh {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles
  float boundingRadius = 0.f;          // of a sphere about the origin holding every vertex
};

class Primitives {
 public:
  // Null for an unknown name.
  static const MeshData* find(std::string_view name);
  static const std::vector<std::string>& names();
};

}  // namespace hh
