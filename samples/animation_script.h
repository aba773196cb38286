// Animates a prop: spins it, moves it back and forth along its own forward axis, pulses its scale.
#pragma once

#include "platform/component.h"

namespace hh {

class AnimationScript : public Component {
 public:
  bool isAnimated = false;  // master switch
  bool isRotating = false;
  bool isFloating = false;
  bool isScaling = false;

  Vec3 rotationAngle{0.f};  // degrees per second about local x, y, z per unit of rotationSpeed
  float rotationSpeed = 0.f;

  float floatSpeed = 0.f;  // metres per frame along the local forward axis
  bool floatGoingUp = true;
  float floatRate = 0.f;  // seconds per leg
  float floatTimer = 0.f;

  Vec3 startScale{1.f};
  Vec3 endScale{1.f};
  bool scalingUp = true;
  float scaleSpeed = 0.f;  // blend rate per second
  float scaleRate = 0.f;   // seconds per leg
  float scaleTimer = 0.f;

  void Update() override;
};

}  // namespace hh
