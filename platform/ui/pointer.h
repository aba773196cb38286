// What a widget implements to take fingers. The UI module finds the top-most widget under a
// finger and sends it, in order: pointerDown, pointerDrag for every move while the finger stays
// down (wherever it goes), pointerUp, and pointerClick when the finger is released over the
// widget it went down on. Positions are screen pixels, y-down. Main thread only.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace hh {

struct PointerEvent {
  std::int64_t finger = 0;  // the finger's id (the mouse and scripts have their own, see UIModule)
  Vec2 position{0.f};       // screen pixels
  Vec2 delta{0.f};          // movement since the previous event of this finger, screen pixels
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void pointerDown(const PointerEvent&) {}
  virtual void pointerDrag(const PointerEvent&) {}
  virtual void pointerUp(const PointerEvent&) {}
  virtual void pointerClick(const PointerEvent&) {}
  // False while the widget ignores fingers (a non-interactable button). Fingers still stop at it:
  // a disabled button does not pass its touches to what lies beneath.
  virtual bool acceptsPointer() const { return true; }
};

}  // namespace hh
