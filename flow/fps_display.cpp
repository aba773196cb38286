/*
 * Keeps a running average of the frame time and draws it as text. Update feeds the average; OnGUI
 * combines the three const helpers.
 */
#include "flow/fps_display.h"

#include <fmt/format.h>

#include "platform/reflect.h"
#include "platform/screen.h"
#include "platform/time.h"

namespace hh {

// Moves a tenth of the way to the newest frame: 0.020 s followed by a 0.030 s frame gives 0.021 s.
// Unscaled time keeps it working while the game is paused.
void FPSDisplay::Update() { smoothedDeltaTime += (Time::unscaledDeltaTime() - smoothedDeltaTime) * 0.1f; }

Rect FPSDisplay::labelRect(int w, int h) const {
  return Rect{0.f, 0.f, static_cast<float>(w), static_cast<float>(h * 2 / 100)};
}

GUIStyle FPSDisplay::labelStyle(int h) const {
  GUIStyle style;
  style.alignment = TextAnchor::UpperLeft;
  // Integer arithmetic, rounded down: a height of 1080 gives 21.
  style.fontSize = h * 2 / 100;
  style.color = Vec4(1.f, 1.f, 1.f, 1.f);
  return style;
}

std::string FPSDisplay::labelText() const {
  const float ms = smoothedDeltaTime * 1000.f;
  const float fps = 1.f / smoothedDeltaTime;
  return fmt::format("{:.1f} ms ({:.0f} fps)", ms, fps);
}

void FPSDisplay::OnGUI() {
  const int w = Screen::width(), h = Screen::height();
  GUI::Label(labelRect(w, h), labelText(), labelStyle(h));
}

HH_COMPONENT(FPSDisplay) { r.field("smoothedDeltaTime", &FPSDisplay::smoothedDeltaTime); }

}  // namespace hh
