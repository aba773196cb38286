/*
 * Turns finger events on the stick, look pad and button into input-layer values. The stick and the
 * pad remember the id of the finger that holds them and ignore others, while the button counts its
 * fingers. Stick and button write state that lasts, so both pointerUp and OnDisable have to
 * release it; the pad only adds movement and has nothing to undo.
 */
#include "platform/ui/onscreen_controls.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/reflect.h"
#include "platform/ui/ui_rect.h"

namespace hh {

HH_COMPONENT(Joystick) {
  r.field("horizontalAxisName", &Joystick::horizontalAxisName);
  r.field("verticalAxisName", &Joystick::verticalAxisName);
  r.field("radius", &Joystick::radius);
  r.field("baseColor", &Joystick::baseColor);
  r.field("knobColor", &Joystick::knobColor);
}

HH_COMPONENT(TouchPad) {
  r.field("horizontalAxisName", &TouchPad::horizontalAxisName);
  r.field("verticalAxisName", &TouchPad::verticalAxisName);
  r.field("sensitivity", &TouchPad::sensitivity);
  r.field("color", &TouchPad::color);
}

HH_COMPONENT(VirtualButton) {
  r.field("buttonName", &VirtualButton::buttonName);
  r.field("text", &VirtualButton::text);
  r.field("fontSize", &VirtualButton::fontSize);
  r.field("color", &VirtualButton::color);
  r.field("pressedColor", &VirtualButton::pressedColor);
}

namespace {
float canvasScale(const Component* c) {
  Canvas* cv = CanvasOf(c->gameObject());
  return cv ? cv->scaleFactor() : 1.f;
}
}  // namespace

// Joystick ----------------------------------------------------------------------------------------

void Joystick::write(Vec2 v) {
  value_ = v;
  CrossPlatformInput::SetAxis(horizontalAxisName, v.x);
  CrossPlatformInput::SetAxis(verticalAxisName, v.y);
}

void Joystick::follow(Vec2 p) {
  Vec2 centre = ScreenRectOf(gameObject()).center();
  // The radius in screen pixels: 100 at canvas scale 1.5 is 150, so a finger 75 pixels right of
  // the centre gives x = 0.5. The floor prevents a division by zero.
  float r = std::max(1e-3f, radius * canvasScale(this));
  // Screen y grows downward; the stick's vertical axis grows upward.
  Vec2 v{(p.x - centre.x) / r, -(p.y - centre.y) / r};
  float len = glm::length(v);
  // Only longer offsets are shortened, which keeps their direction: (1.2, 1.6) has length 2 and
  // becomes (0.6, 0.8).
  if (len > 1.f) v /= len;
  write(v);
}

void Joystick::pointerDown(const PointerEvent& e) {
  if (held()) return;  // a second finger on a held stick is ignored
  finger_ = e.finger;
  // The stick deflects on the touch itself, before any drag.
  follow(e.position);
}

void Joystick::pointerDrag(const PointerEvent& e) {
  if (e.finger == finger_) follow(e.position);
}

void Joystick::pointerUp(const PointerEvent& e) {
  if (e.finger != finger_) return;
  finger_ = kNone;
  write(Vec2(0.f));
}

void Joystick::OnDisable() {
  // Hidden controls must not keep the player walking.
  bool wasHeld = held() || value_ != Vec2(0.f);
  finger_ = kNone;
  // An idle stick writes nothing here, so hiding it does not overwrite axes set from elsewhere.
  if (wasHeld) write(Vec2(0.f));
}

// TouchPad ------------------------------------------------------------------------------------------

void TouchPad::swipe(Vec2 d) {
  OnScreenInput::AddAxisDelta(horizontalAxisName, d.x * sensitivity);
  // Moving the finger up looks up.
  OnScreenInput::AddAxisDelta(verticalAxisName, -d.y * sensitivity);
}

void TouchPad::pointerDown(const PointerEvent& e) {
  if (finger_ == kNone) finger_ = e.finger;
}

void TouchPad::pointerDrag(const PointerEvent& e) {
  if (e.finger != finger_) return;
  // Dividing by the canvas scale makes a swipe independent of resolution: 30 pixels at scale 1.5
  // are 20 reference pixels, or 10 axis units at sensitivity 0.5.
  swipe(e.delta / canvasScale(this));
}

void TouchPad::pointerUp(const PointerEvent& e) {
  if (e.finger == finger_) finger_ = kNone;
}

// VirtualButton -------------------------------------------------------------------------------------

void VirtualButton::pointerDown(const PointerEvent&) {
  // Only the first finger presses and only the last one to leave releases.
  if (fingers_++ == 0) CrossPlatformInput::SetButton(buttonName, true);
}

void VirtualButton::pointerUp(const PointerEvent&) {
  // OnDisable may have zeroed the count while a finger was still down; its late release must not
  // take the count below zero.
  if (fingers_ == 0) return;
  if (--fingers_ == 0) CrossPlatformInput::SetButton(buttonName, false);
}

void VirtualButton::OnDisable() {
  if (fingers_ > 0) CrossPlatformInput::SetButton(buttonName, false);
  fingers_ = 0;
}

}  // namespace hh
