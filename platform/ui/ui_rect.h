// UI layout: a Canvas is the root of a widget tree and scales it with the screen; a UIRect places
// one object inside its parent's rectangle.
//
// Coordinates: screen pixels with the origin at the top-left corner and y growing downward (the
// same as SDL's fingers and the mouse). Layout values are in the canvas's reference pixels (e.g.
// 1280x720); the canvas scales them by one factor to the real screen (Screen::width/height).
//
// UIRect, like an anchored rectangle of common engines but y-down:
//   anchorMin, anchorMax  corners of the anchor box as fractions of the parent's rectangle
//                         ((0,0) top-left, (1,1) bottom-right); equal values pin to a point
//   size                  added to the anchor box's size (the whole size when the anchors meet)
//   position              offset of the pivot from its place in the anchor box
//   pivot                 the rectangle's own reference point ((0,0) top-left, (0.5,0.5) centre)
// Scene example, a 200x80 button 40 px from the bottom-right corner:
//   UIRect: {anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], position: [-40, -40], size: [200, 80]}
// A full-parent stretch: {anchorMin: [0, 0], anchorMax: [1, 1], size: [0, 0]}.
// An object under a canvas without a UIRect takes its parent's rectangle.
// Main thread only.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace hh {

// A rectangle in pixels (screen) or reference pixels (layout), y-down.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
};

class Canvas : public Component {
 public:
  // The screen size the layout is written for.
  Vec2 referenceResolution{1280.f, 720.f};
  // 0 scales with the width, 1 with the height, in between a geometric blend of the two.
  float matchWidthOrHeight = 0.5f;
  // Canvases draw and take touches in this order (higher on top); equal values keep scene order.
  int sortingOrder = 0;

  // Screen pixels per reference pixel for the current screen size.
  float scaleFactor() const;
  // The canvas's own rectangle in reference pixels: the screen divided by the scale factor.
  Rect referenceRect() const;
};

class UIRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 position{0.f, 0.f};
  Vec2 size{100.f, 100.f};
  Vec2 pivot{0.5f, 0.5f};

  // This rectangle inside `parent` (both in reference pixels).
  Rect layout(const Rect& parent) const;
};

// The canvas an object's widgets belong to: the nearest Canvas on the object or its parents.
Canvas* CanvasOf(const GameObject* go);
// The object's rectangle in reference pixels of its canvas, and in screen pixels. Outside any
// canvas both are empty.
Rect ReferenceRectOf(const GameObject* go);
Rect ScreenRectOf(const GameObject* go);

}  // namespace hh
