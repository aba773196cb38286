// The widget model of menus and HUDs: images and panels (with horizontal fill), text labels,
// buttons, sliders and toggles. Each is a component on an object under a Canvas, placed by the
// object's UIRect (platform/ui/ui_rect.h); the UI module routes fingers to them and, in a window,
// draws them. Showing and hiding a widget is its object's active flag.
//
// Colours are RGBA, 0..1. Sizes are reference pixels of the canvas. Main thread only.
#pragma once

#include <algorithm>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui/pointer.h"
#include "platform/ui/text_anchor.h"
#include "platform/ui/ui_event.h"

namespace hh {

// A coloured (or textured) rectangle. With `filled`, only `fillAmount` of its width is drawn,
// growing from the left (fillOrigin 0) or the right (1): loading and stamina bars.
class Image : public Component {
 public:
  Vec4 color{1.f, 1.f, 1.f, 1.f};
  bool filled = false;
  float fillAmount = 1.f;  // 0..1, clamped when drawn
  int fillOrigin = 0;      // 0 left, 1 right
  // Stops fingers from reaching widgets beneath it.
  bool raycastTarget = true;
  // A texture the renderer provides (a render target such as the minimap); null draws `color`.
  // Set from code only; it does not outlive the renderer's texture.
  void* textureId = nullptr;
};

// A plain background rectangle (windows, HUD groups); an Image by another name.
class Panel : public Image {
 public:
  Panel() { color = Vec4(0.f, 0.f, 0.f, 0.6f); }
};

class Text : public Component {
 public:
  std::string text;
  float fontSize = 32.f;
  Vec4 color{1.f, 1.f, 1.f, 1.f};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Long lines break at spaces to fit the width (translations differ in length).
  bool wrap = true;
  bool raycastTarget = false;
};

// Common part of the widgets a finger can operate.
class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Vec4 normalColor{1.f, 1.f, 1.f, 1.f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool acceptsPointer() const override { return interactable; }
  bool pressed() const { return pressCount_ > 0; }
  // The tint for the current state (disabled, pressed, normal).
  Vec4 stateColor() const;

  void OnDisable() override { pressCount_ = 0; }

 protected:
  int pressCount_ = 0;
};

// A button. Drawn as its object's Image tinted by the state colour, or as a plain rectangle when
// the object has none; `text` is an optional label of its own (a child Text works as well).
class Button : public Selectable {
 public:
  std::string text;
  float fontSize = 32.f;
  Vec4 textColor{0.1f, 0.1f, 0.1f, 1.f};
  // Released over the button it went down on, while interactable.
  UIEvent onClick;
  // Finger down on an interactable button; up when that finger (or the script) lets go.
  UIEvent onPointerDown;
  UIEvent onPointerUp;

  void pointerDown(const PointerEvent&) override;
  void pointerUp(const PointerEvent&) override;
  void pointerClick(const PointerEvent&) override;
};

// A horizontal slider. The value always lies in [minValue, maxValue]: setting it outside, or
// moving a bound past it, clamps it. A maximum below the minimum is raised to the minimum.
class Slider : public Selectable {
 public:
  // Always in range, also before Awake (a slider in a window that was never shown).
  float value() const { return clamped(value_); }
  float minValue() const { return min_; }
  float maxValue() const { return std::max(min_, max_); }
  // Fire onValueChanged when the stored value changes.
  void setValue(float v);
  void setMinValue(float v);
  void setMaxValue(float v);
  // 0..1 position of the value in the range.
  float normalizedValue() const;

  bool wholeNumbers = false;
  Vec4 backgroundColor{0.25f, 0.25f, 0.25f, 0.9f};
  Vec4 fillColor{0.35f, 0.65f, 1.f, 1.f};
  Vec4 handleColor{1.f, 1.f, 1.f, 1.f};
  UIEvent onValueChanged;

  void Awake() override;
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e) override;

  static void Describe(TypeBuilder<Slider>& r);

 private:
  void setFromPointer(Vec2 screenPos);
  float clamped(float v) const;
  float min_ = 0.f, max_ = 1.f, value_ = 0.f;
};

class Toggle : public Selectable {
 public:
  bool isOn() const { return isOn_; }
  // Fires onValueChanged when the state changes.
  void setIsOn(bool on);

  std::string text;
  float fontSize = 32.f;
  Vec4 checkColor{0.1f, 0.1f, 0.1f, 1.f};
  UIEvent onValueChanged;

  void pointerDown(const PointerEvent&) override;
  void pointerUp(const PointerEvent&) override;
  void pointerClick(const PointerEvent&) override;

  static void Describe(TypeBuilder<Toggle>& r);

 private:
  bool isOn_ = false;
};

}  // namespace hh
