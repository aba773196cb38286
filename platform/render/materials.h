// The material library: a fixed set of named surface looks, each a base colour and a texture
// generated on the CPU at start-up (no image files). Most materials map their texture in world
// space (metres per repeat) so a wall made of a scaled box keeps bricks and planks at their real
// size; the rest use the mesh's UVs. Main thread only; the library is immutable after start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace hh {

struct Material {
  std::string name;
  Vec4 baseColor{1.f};       // main colour of the surface (rgba 0..1), baked into the texture
  float metresPerRepeat = 1.f;  // world-space texture scale; 0 = use the mesh's UVs
  bool transparent = false;  // drawn after opaque objects, blended, sorted far to near
  bool unlit = false;        // texture x tint as is: no lights, no fog (markers)
  float specular = 0.1f;     // strength of the highlight 0..1
  float shininess = 16.f;    // highlight exponent
};

class Materials {
 public:
  // Library order: "default", "wood_floor", "wallpaper", "tiles", "brick", "plaster", "glass",
  // "metal", "fabric", "unlit".
  static const std::vector<Material>& all();
  // Null for an unknown name.
  static const Material* find(std::string_view name);
  // Index into all(); the index of "default" for an unknown name.
  static int indexOf(std::string_view name);

  // The material's texture, `size` x `size` RGBA8, rows from v = 0 upward, tiling seamlessly.
  // Deterministic: the same name and size give the same pixels.
  static std::vector<std::uint8_t> GenerateTexture(const Material& m, int size);
};

}  // namespace hh
