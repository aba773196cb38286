/*
 * Binds the widgets' scene field names to their members and turns pointer events into state
 * changes and UIEvent calls. Button, Slider and Toggle share the press count of Selectable: a down
 * on an interactable widget raises it, an up lowers it, and stateColor() derives the tint from it.
 * Slider's own methods pass a value through clamped() before storing it, and setValue() fires the
 * change event only when the stored number differs.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/ui_rect.h"

namespace hh {

// Registration ------------------------------------------------------------------------------

namespace {
// C is the concrete widget, so Button, Slider and Toggle accept the same four inherited names in a
// scene.
template <class C>
void selectableFields(TypeBuilder<C>& r) {
  r.template field<bool>("interactable", &C::interactable);
  r.template field<Vec4>("normalColor", &C::normalColor);
  r.template field<Vec4>("pressedColor", &C::pressedColor);
  r.template field<Vec4>("disabledColor", &C::disabledColor);
}
template <class C>
void imageFields(TypeBuilder<C>& r) {
  r.template field<Vec4>("color", &C::color);
  r.template field<bool>("filled", &C::filled);
  r.template field<float>("fillAmount", &C::fillAmount);
  r.template field<int>("fillOrigin", &C::fillOrigin);
  r.template field<bool>("raycastTarget", &C::raycastTarget);
}

// A name's index is the enum's numeric value in both directions: read() casts the index to
// TextAnchor and write() indexes with the enum. The order here must therefore follow the
// enumerators, with MiddleCenter at 4.
constexpr std::array<const char*, 9> kAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter",  "LowerRight"};
}  // namespace

// The match is exact and case-sensitive. An unknown name leaves `v` unassigned here and is
// reported through the node.
void FieldTraits<TextAnchor>::read(const FieldNode& n, TextAnchor& v, LoadContext&) {
  std::string s = n.asString();
  for (std::size_t i = 0; i < kAnchorNames.size(); ++i)
    if (s == kAnchorNames[i]) {
      v = static_cast<TextAnchor>(i);
      return;
    }
  n.fail("unknown alignment '" + s + "' (UpperLeft, UpperCenter, ... LowerRight)");
}
void FieldTraits<TextAnchor>::write(FieldWriter& w, const TextAnchor& v) { w.string(kAnchorNames[static_cast<std::size_t>(v)]); }

HH_COMPONENT(Image) { imageFields(r); }
HH_COMPONENT(Panel) { imageFields(r); }

HH_COMPONENT(Text) {
  r.field("text", &Text::text);
  r.field("fontSize", &Text::fontSize);
  r.field("color", &Text::color);
  r.field("alignment", &Text::alignment);
  r.field("wrap", &Text::wrap);
  r.field("raycastTarget", &Text::raycastTarget);
}

HH_COMPONENT(Button) {
  selectableFields(r);
  r.field("text", &Button::text);
  r.field("fontSize", &Button::fontSize);
  r.field("textColor", &Button::textColor);
  r.field("onClick", &Button::onClick);
  r.field("onPointerDown", &Button::onPointerDown);
  r.field("onPointerUp", &Button::onPointerUp);
}

// A static member rather than a free function, because it names the private min_, max_ and value_.
void Slider::Describe(TypeBuilder<Slider>& r) {
  selectableFields(r);
  // Read as given; Awake brings the value into the range once every field is in.
  r.field("minValue", &Slider::min_);
  r.field("maxValue", &Slider::max_);
  r.field("value", &Slider::value_);
  r.field("wholeNumbers", &Slider::wholeNumbers);
  r.field("backgroundColor", &Slider::backgroundColor);
  r.field("fillColor", &Slider::fillColor);
  r.field("handleColor", &Slider::handleColor);
  r.field("onValueChanged", &Slider::onValueChanged);
}
// The initializer performs the registration during static initialization; the bool only gives the
// call a place to run.
[[maybe_unused]] static const bool sliderRegistered = RegisterComponentType<Slider>("Slider", &Slider::Describe);

void Toggle::Describe(TypeBuilder<Toggle>& r) {
  selectableFields(r);
  r.field("isOn", &Toggle::isOn_);
  r.field("text", &Toggle::text);
  r.field("fontSize", &Toggle::fontSize);
  r.field("checkColor", &Toggle::checkColor);
  r.field("onValueChanged", &Toggle::onValueChanged);
}
[[maybe_unused]] static const bool toggleRegistered = RegisterComponentType<Toggle>("Toggle", &Toggle::Describe);

// Selectable ----------------------------------------------------------------------------------

Vec4 Selectable::stateColor() const {
  // Disabled wins over pressed: a button switched off under a finger shows disabledColor although
  // its press count is still 1.
  if (!interactable) return disabledColor;
  return pressed() ? pressedColor : normalColor;
}

// Button ----------------------------------------------------------------------------------------

void Button::pointerDown(const PointerEvent&) {
  if (!interactable) return;
  // Counted before the event, so a handler already sees pressed() as true. Two fingers count to 2
  // and fire the event twice.
  ++pressCount_;
  onPointerDown.invoke();
}

void Button::pointerUp(const PointerEvent&) {
  // Every delivered down gets its up, even if the button was disabled meanwhile: a held run
  // button must not stay held.
  if (pressCount_ == 0) return;
  --pressCount_;
  onPointerUp.invoke();
}

void Button::pointerClick(const PointerEvent&) {
  // Tested again here because the widget may have been disabled or hidden since the finger went
  // down.
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.invoke();
}

// Slider ------------------------------------------------------------------------------------------

float Slider::clamped(float v) const {
  // NaN would slip through the comparisons of std::clamp; infinities of either sign also become
  // the minimum.
  if (!std::isfinite(v)) v = min_;
  // std::clamp requires low <= high, which raw scene bounds may break before Awake.
  v = std::clamp(v, min_, std::max(min_, max_));
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Awake() {
  // The bounds are repaired before the value, since clamped() reads them. With bounds 0 and 10, a
  // scene value of 25 becomes 10, and no event fires.
  if (!std::isfinite(min_)) min_ = 0.f;
  if (!std::isfinite(max_) || max_ < min_) max_ = min_;
  value_ = clamped(value_);
}

void Slider::setValue(float v) {
  float nv = clamped(v);
  if (nv == value_) return;  // value_ may be a raw scene value; storing the clamped one is a change
  value_ = nv;
  onValueChanged.invoke();
}

void Slider::setMinValue(float v) {
  if (!std::isfinite(v)) return;
  value_ = clamped(value_);  // what readers saw so far, not a raw scene value
  min_ = v;
  // A minimum moved past the maximum takes it along: raising the minimum to 5 in a 0..1 range
  // gives 5..5.
  if (max_ < min_) max_ = min_;
  // Fires only if the new bound moved the value: 0.2 under a new minimum of 0.5 becomes 0.5 and
  // fires, 0.7 stays silent.
  setValue(value_);
}

void Slider::setMaxValue(float v) {
  if (!std::isfinite(v)) return;
  value_ = clamped(value_);
  max_ = std::max(v, min_);
  setValue(value_);
}

// An empty range reports 0 instead of dividing by zero.
float Slider::normalizedValue() const { return max_ > min_ ? (value() - min_) / (max_ - min_) : 0.f; }

void Slider::setFromPointer(Vec2 p) {
  Rect r = ScreenRectOf(gameObject());
  // Outside any canvas the rectangle is empty, and the division below needs a positive width.
  if (r.width <= 0.f) return;
  // With x 100 and width 200, a finger at 150 gives t = 0.25, which is 10 in a 0..40 range.
  // Fingers beyond either end hold the end value.
  float t = std::clamp((p.x - r.x) / r.width, 0.f, 1.f);
  setValue(min_ + t * (max_ - min_));
}

void Slider::pointerDown(const PointerEvent& e) {
  if (!interactable) return;
  ++pressCount_;
  setFromPointer(e.position);
}
void Slider::pointerDrag(const PointerEvent& e) {
  // A drag counts only after an accepted down, so a finger that went down while the slider was
  // disabled cannot move it.
  if (interactable && pressCount_ > 0) setFromPointer(e.position);
}
void Slider::pointerUp(const PointerEvent&) {
  if (pressCount_ > 0) --pressCount_;
}

// Toggle ------------------------------------------------------------------------------------------

void Toggle::setIsOn(bool on) {
  // An unchanged state fires nothing, so a handler may set the same state again without recursing.
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.invoke();
}

void Toggle::pointerDown(const PointerEvent&) {
  if (interactable) ++pressCount_;
}
void Toggle::pointerUp(const PointerEvent&) {
  if (pressCount_ > 0) --pressCount_;
}
void Toggle::pointerClick(const PointerEvent&) {
  if (interactable && isActiveAndEnabled()) setIsOn(!isOn_);
}

}  // namespace hh
