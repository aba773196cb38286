/*
 * Works out where widgets lie. Each rectangle is laid out inside its parent's in the canvas's
 * reference units, by recursion up to the nearest canvas, and only the last step multiplies by the
 * canvas scale to reach screen pixels.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect.h"
#include "platform/screen.h"

namespace hh {

HH_COMPONENT(Canvas) {
  r.field("referenceResolution", &Canvas::referenceResolution);
  r.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  r.field("sortingOrder", &Canvas::sortingOrder);
}

HH_COMPONENT(UIRect) {
  r.field("anchorMin", &UIRect::anchorMin);
  r.field("anchorMax", &UIRect::anchorMax);
  r.field("position", &UIRect::position);
  r.field("size", &UIRect::size);
  r.field("pivot", &UIRect::pivot);
}

float Canvas::scaleFactor() const {
  float rw = std::max(1.f, referenceResolution.x), rh = std::max(1.f, referenceResolution.y);
  float sw = static_cast<float>(Screen::width()) / rw;
  float sh = static_cast<float>(Screen::height()) / rh;
  float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  // Blends in log space, so the two scales combine as a geometric mean: width scale 2 and height
  // scale 8 with match 0.5 give 4, not 5. Match 0 takes the width scale, 1 the height scale.
  return std::exp2((1.f - m) * std::log2(sw) + m * std::log2(sh));
}

Rect Canvas::referenceRect() const {
  float s = scaleFactor();
  return {0.f, 0.f, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Rect UIRect::layout(const Rect& parent) const {
  float ax0 = parent.x + anchorMin.x * parent.width, ax1 = parent.x + anchorMax.x * parent.width;
  float ay0 = parent.y + anchorMin.y * parent.height, ay1 = parent.y + anchorMax.y * parent.height;
  Rect r;
  // Size adds to the anchor span. In a parent 800 wide at x 0, anchors 0 and 1 with size -20,
  // pivot 0.5 and position 0 give width 780, px 400 and x 10.
  r.width = (ax1 - ax0) + size.x;
  r.height = (ay1 - ay0) + size.y;
  float px = ax0 + (ax1 - ax0) * pivot.x + position.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + position.y;
  r.x = px - pivot.x * r.width;
  r.y = py - pivot.y * r.height;
  return r;
}

Canvas* CanvasOf(const GameObject* go) { return go ? go->getComponentInParent<Canvas>() : nullptr; }

Rect ReferenceRectOf(const GameObject* go) {
  if (!go) return {};
  // The canvas object spans the whole canvas, whatever else it carries.
  if (auto* c = go->getComponent<Canvas>()) return c->referenceRect();
  const Transform* parent = go->transform().parent();
  if (!parent) return {};
  Rect p = ReferenceRectOf(parent->gameObject());
  if (auto* r = go->getComponent<UIRect>()) return r->layout(p);
  // Without a UIRect the object passes its parent's rectangle on, so its children are laid out as
  // if it were not there.
  return p;
}

Rect ScreenRectOf(const GameObject* go) {
  Canvas* c = CanvasOf(go);
  if (!c) return {};
  Rect r = ReferenceRectOf(go);
  float s = c->scaleFactor();
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

}  // namespace hh
