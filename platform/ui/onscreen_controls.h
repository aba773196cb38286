// On-screen controls: a stick, a look pad and a held button, each a widget on an object under a
// Canvas (its UIRect is the control's touch area). They feed the input layer
// (platform/input/input.h): the stick and the button through CrossPlatformInput, the look pad
// through OnScreenInput. Several fingers work at once, one per control. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/pointer.h"

namespace hh {

// A stick: the finger's offset from the area's centre, divided by `radius`, clamped to length 1,
// written as two input-layer axes (+x right, +y up). Letting go, or the object being hidden,
// writes 0 to both. The movement stick uses "Horizontal"/"Vertical", the look stick of the
// joystick control type "Horizontal1"/"Vertical1".
class Joystick : public Component, public PointerHandler {
 public:
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  float radius = 100.f;  // reference pixels of full deflection
  Vec4 baseColor{1.f, 1.f, 1.f, 0.25f};
  Vec4 knobColor{1.f, 1.f, 1.f, 0.6f};

  // The stick's current value (what it last wrote).
  Vec2 value() const { return value_; }
  bool held() const { return finger_ != kNone; }

  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  static constexpr std::int64_t kNone = INT64_MIN;
  void follow(Vec2 screenPos);
  void write(Vec2 v);
  std::int64_t finger_ = kNone;
  Vec2 value_{0.f};
};

// A look pad: each movement of the finger on it adds (dx, -dy) in reference pixels, times
// `sensitivity`, to the on-screen package's axes for that frame only, so they read 0 in a frame
// without movement. One finger at a time.
class TouchPad : public Component, public PointerHandler {
 public:
  std::string horizontalAxisName = "Horizontal1";
  std::string verticalAxisName = "Vertical1";
  float sensitivity = 0.5f;  // axis units per reference pixel
  Vec4 color{1.f, 1.f, 1.f, 0.0f};

  // One frame's movement in reference pixels (+y down the screen, as a finger moves).
  void swipe(Vec2 referenceDelta);
  bool held() const { return finger_ != kNone; }

  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e) override;
  void OnDisable() override { finger_ = kNone; }

 private:
  static constexpr std::int64_t kNone = INT64_MIN;
  std::int64_t finger_ = kNone;
};

// A held button of the input layer (the jump button): down while a finger is on it.
class VirtualButton : public Component, public PointerHandler {
 public:
  std::string buttonName = "Jump";
  std::string text;
  float fontSize = 32.f;
  Vec4 color{1.f, 1.f, 1.f, 0.35f};
  Vec4 pressedColor{1.f, 1.f, 1.f, 0.7f};

  bool held() const { return fingers_ > 0; }

  void pointerDown(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  int fingers_ = 0;
};

}  // namespace hh
