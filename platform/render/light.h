// Lights and the scene-wide look (ambient light and fog). Each frame the renderer uses the first
// enabled directional light and the point lights nearest the camera (up to 8).
// Main thread only.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace hh {

class Light : public Component {
 public:
  // "directional" (shines along the transform's +Z) | "point". Not called `type`: scene files
  // use that key for the component's class.
  std::string lightType = "point";
  Vec4 color{1.f, 1.f, 1.f, 1.f};
  float intensity = 1.f;
  float range = 10.f;  // metres; a point light fades to nothing at this distance

  bool directional() const { return lightType == "directional"; }
  static const std::vector<Light*>& allEnabled();

  void OnEnable() override;
  void OnDisable() override;
};

// Optional scene object: when one is enabled it overrides the renderer's defaults.
class RenderSettings : public Component {
 public:
  Vec4 ambientSkyColor{0.32f, 0.30f, 0.28f, 1.f};     // ambient from above
  Vec4 ambientGroundColor{0.16f, 0.13f, 0.11f, 1.f};  // ambient from below
  Vec4 fogColor{0.08f, 0.07f, 0.07f, 1.f};
  float fogDensity = 0.03f;  // per metre, exponential fog; 0 = none

  static RenderSettings* active();  // first enabled one, or null
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hh
