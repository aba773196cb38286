// Draws a built-in primitive with a named material at its object's world placement.
// Primitives are unit-sized (see primitives.h) and take their size from the transform's scale.
// Main thread only.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace hh {

class MeshRenderer : public Component {
 public:
  std::string mesh = "box";          // "box" | "plane" | "sphere" | "capsule" | "cylinder" | "quad"
  std::string material = "default";  // a name from materials.h; unknown names draw "default"
  Vec4 color{1.f, 1.f, 1.f, 1.f};     // tint multiplied into the material's texture (rgba 0..1)
  bool castShadows = true;            // kept for scenes; this renderer draws no shadows yet

  static const std::vector<MeshRenderer*>& allEnabled();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hh
