/*
 * Draws the widgets and all their text into ImGui's background draw list. InitUiDrawing loads the
 * fonts and touch-friendly style once an ImGui context exists. DrawWidgets then walks the objects
 * in the order given, so later ones cover earlier ones, and drawObject chooses the painting for
 * each enabled component. Widget text and GUI::Label both end in DrawLabel, which picks the font,
 * breaks lines and aligns them. Without a context nothing is drawn.
 */
#include "platform/ui/ui_draw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>
#include <string>

#include <imgui.h>

#include "platform/gameobject.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/ui/gui.h"
#include "platform/ui/onscreen_controls.h"
#include "platform/ui/widgets.h"

namespace hh {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Two sizes of one face: the ImGui default for windows and overlays, and a large one that keeps
// big HUD labels sharp. Text between sizes is scaled from the nearer one above.
ImFont* g_uiFont = nullptr;
ImFont* g_bigFont = nullptr;
float g_uiFontPx = 13.f;

ImU32 col(Vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }
Vec4 mul(Vec4 a, Vec4 b) { return a * b; }
ImVec2 iv(Vec2 v) { return ImVec2(v.x, v.y); }

float canvasScale(const GameObject* go) {
  Canvas* c = CanvasOf(go);
  return c ? c->scaleFactor() : 1.f;
}

// Null without a context, which callers must test. The background list lies behind all ImGui
// windows.
ImDrawList* drawList() { return ImGui::GetCurrentContext() ? ImGui::GetBackgroundDrawList() : nullptr; }

void drawImage(ImDrawList* dl, const Image& img, const Rect& r, Vec4 tint) {
  Rect shown = r;
  float u0 = 0.f, u1 = 1.f;
  if (img.filled) {
    // A partial fill crops the picture instead of squeezing it, because width and texture range
    // shrink together. A 200 pixel image at 0.25 shows 50 pixels with u from 0 to 0.25; with
    // fillOrigin 1 it starts 150 pixels in, with u from 0.75 to 1.
    float f = std::clamp(img.fillAmount, 0.f, 1.f);
    shown.width = r.width * f;
    if (img.fillOrigin == 1) {
      shown.x = r.x + r.width - shown.width;
      u0 = 1.f - f;
    } else {
      u1 = f;
    }
    if (shown.width <= 0.f) return;
  }
  Vec4 c = mul(img.color, tint);
  if (img.textureId) {
    // Render targets are stored bottom row first.
    dl->AddImage(static_cast<ImTextureID>(img.textureId), iv(shown.min()), iv(shown.max()), ImVec2(u0, 1.f),
                 ImVec2(u1, 0.f), col(c));
  } else {
    dl->AddRectFilled(iv(shown.min()), iv(shown.max()), col(c));
  }
}

void drawSlider(ImDrawList* dl, const Slider& s, const Rect& r, float scale) {
  // Tinted like a button: a read-only bar (stamina) sets its disabledColor to white.
  Vec4 tint = s.stateColor();
  // A 40 pixel high slider gets a 14 pixel bar, centred vertically. The fill is painted over the
  // background and the handle last, centred on the fill's end.
  float barH = std::max(4.f, r.height * 0.35f);
  float cy = r.y + r.height * 0.5f;
  Vec2 b0{r.x, cy - barH * 0.5f}, b1{r.x + r.width, cy + barH * 0.5f};
  dl->AddRectFilled(iv(b0), iv(b1), col(s.backgroundColor * tint), barH * 0.5f);
  float hx = r.x + r.width * std::clamp(s.normalizedValue(), 0.f, 1.f);
  dl->AddRectFilled(iv(b0), ImVec2(hx, b1.y), col(s.fillColor * tint), barH * 0.5f);
  dl->AddCircleFilled(ImVec2(hx, cy), std::max(8.f * scale, r.height * 0.5f), col(s.handleColor * tint));
}

void drawToggle(ImDrawList* dl, const Toggle& t, const Rect& r, float scale) {
  float side = r.height;
  Vec4 tint = t.stateColor();
  dl->AddRectFilled(iv(r.min()), ImVec2(r.x + side, r.y + side), col(tint), 6.f * scale);
  if (t.isOn()) {
    // The mark is inset by 22% on each side: a 50 pixel box has an 11 pixel margin and a 28 pixel
    // mark.
    float pad = side * 0.22f;
    dl->AddRectFilled(ImVec2(r.x + pad, r.y + pad), ImVec2(r.x + side - pad, r.y + side - pad), col(t.checkColor),
                      4.f * scale);
  }
  if (!t.text.empty())
    DrawLabel({r.x + side * 1.25f, r.y, r.width - side * 1.25f, r.height}, t.text, t.fontSize * scale,
              TextAnchor::MiddleLeft, Vec4(1.f));
}

void drawObject(ImDrawList* dl, GameObject* go) {
  Rect r = ScreenRectOf(go);
  float scale = canvasScale(go);
  Selectable* sel = go->getComponent<Selectable>();
  // The state colour of an enabled Selectable also tints an Image on the same object; otherwise
  // the tint is white and changes nothing.
  Vec4 tint = sel && sel->isActiveAndEnabled() ? sel->stateColor() : Vec4(1.f);
  bool hasImage = false;
  for (auto& cp : go->components()) {
    Component* c = cp.get();
    if (!GameObject::componentAlive(c) || !c->isActiveAndEnabled()) continue;
    if (auto* img = dynamic_cast<Image*>(c)) {
      hasImage = true;
      drawImage(dl, *img, r, tint);
    } else if (auto* b = dynamic_cast<Button*>(c)) {
      // A button paints its own background only when the object has no Image. hasImage covers one
      // already drawn, getComponent one further down the list.
      if (!hasImage && !go->getComponent<Image>()) dl->AddRectFilled(iv(r.min()), iv(r.max()), col(tint), 10.f * scale);
      if (!b->text.empty()) DrawLabel(r, b->text, b->fontSize * scale, TextAnchor::MiddleCenter, b->textColor);
    } else if (auto* s = dynamic_cast<Slider*>(c)) {
      drawSlider(dl, *s, r, scale);
    } else if (auto* t = dynamic_cast<Toggle*>(c)) {
      drawToggle(dl, *t, r, scale);
    } else if (auto* tx = dynamic_cast<Text*>(c)) {
      DrawLabel(r, tx->text, tx->fontSize * scale, tx->alignment, tx->color, tx->wrap);
    } else if (auto* j = dynamic_cast<Joystick*>(c)) {
      Vec2 centre = r.center();
      float rad = j->radius * scale;
      dl->AddCircleFilled(iv(centre), rad, col(j->baseColor), 48);
      // The stick's y grows upward and the screen's downward, hence the sign: value (0, 1) with a
      // 150 pixel radius puts the knob 150 pixels above the centre.
      Vec2 knob = centre + Vec2(j->value().x, -j->value().y) * rad;
      dl->AddCircleFilled(iv(knob), rad * 0.45f, col(j->knobColor), 32);
    } else if (auto* p = dynamic_cast<TouchPad*>(c)) {
      if (p->color.w > 0.f) dl->AddRectFilled(iv(r.min()), iv(r.max()), col(p->color));
    } else if (auto* vb = dynamic_cast<VirtualButton*>(c)) {
      float rad = std::min(r.width, r.height) * 0.5f;
      dl->AddCircleFilled(iv(r.center()), rad, col(vb->held() ? vb->pressedColor : vb->color), 40);
      if (!vb->text.empty()) DrawLabel(r, vb->text, vb->fontSize * scale, TextAnchor::MiddleCenter, Vec4(1.f));
    }
  }
}

}  // namespace

void InitUiDrawing() {
  if (!ImGui::GetCurrentContext()) return;
  ImGuiIO& io = ImGui::GetIO();
  // A null name stops ImGui from reading and saving window layout in an ini file.
  io.IniFilename = nullptr;
  float screenScale = std::max(1.f, static_cast<float>(Screen::height()) / 720.f);

  // Latin and Cyrillic: the menu's ten languages (Polish and Turkish need Latin Extended-A). The
  // ranges must outlive the atlas build.
  static ImVector<ImWchar> ranges;
  // Filled once and kept, so a later call does not alter ranges that an earlier atlas may still
  // point to.
  if (ranges.empty()) {
    static const ImWchar latinExtendedA[] = {0x0100, 0x017F, 0};
    ImFontGlyphRangesBuilder b;
    b.AddRanges(io.Fonts->GetGlyphRangesDefault());
    b.AddRanges(latinExtendedA);
    b.AddRanges(io.Fonts->GetGlyphRangesCyrillic());
    b.BuildRanges(&ranges);
  }
  g_uiFontPx = std::round(22.f * screenScale);
  // At 720 pixels of height the fonts are 22 and 56 pixels, at 1080 they are 33 and 84. At 1440
  // the large one would be 112 and is held at 96.
  float bigPx = std::min(96.f, std::round(56.f * screenScale));
  ImFontConfig cfg;
  cfg.OversampleH = 2;
  g_uiFont = io.Fonts->AddFontFromFileTTF(kFontPath, g_uiFontPx, &cfg, ranges.Data);
  // When the first size fails the second is not tried, and DrawLabel falls back to ImGui's current
  // font.
  if (g_uiFont) {
    g_bigFont = io.Fonts->AddFontFromFileTTF(kFontPath, bigPx, &cfg, ranges.Data);
    io.FontDefault = g_uiFont;
  } else {
    Debug::LogWarning(std::string("UI: cannot load the font ") + kFontPath + "; using the built-in one");
  }

  // Big enough for fingers.
  ImGuiStyle& style = ImGui::GetStyle();
  // This multiplies the sizes already in the style, so a second call on the same context would
  // enlarge them again. The two assignments below must stay after it, or they would be scaled as
  // well.
  style.ScaleAllSizes(1.5f * screenScale);
  style.TouchExtraPadding = ImVec2(6.f * screenScale, 6.f * screenScale);
  style.GrabMinSize = 24.f * screenScale;
}

void DrawWidgets(const std::vector<GameObject*>& order) {
  ImDrawList* dl = drawList();
  if (!dl) return;
  for (GameObject* go : order)
    if (go->alive()) drawObject(dl, go);
}

bool MouseOverImGuiWindow() { return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse; }

// Works in two passes: first it splits the text into pointer ranges without copying, because the
// line count is needed to place the block vertically, then it aligns and draws each line. `text`
// need not end in a null character.
void DrawLabel(const Rect& r, std::string_view text, float fontPx, TextAnchor a, Vec4 color, bool wrap) {
  ImDrawList* dl = drawList();
  if (!dl || text.empty() || fontPx <= 0.f) return;
  // Our fonts only if they belong to this context's atlas (a context made without our init).
  const auto& fonts = ImGui::GetIO().Fonts->Fonts;
  ImFont* ui = g_uiFont && fonts.contains(g_uiFont) ? g_uiFont : ImGui::GetFont();
  ImFont* big = g_bigFont && fonts.contains(g_bigFont) ? g_bigFont : ui;
  // Text up to a quarter larger than the UI font is enlarged from it, and beyond that the large
  // font is used: with a 22 pixel UI font, 27 stays and 28 switches.
  ImFont* font = fontPx > g_uiFontPx * 1.25f ? big : ui;
  const char* b = text.data();
  const char* e = b + text.size();
  // Lines (broken at '\n' and, with wrap, at spaces to fit the width), each aligned on its own.
  float wrapWidth = wrap && r.width > 0.f ? r.width : 0.f;
  std::vector<std::pair<const char*, const char*>> lines;
  for (const char* s = b; s < e;) {
    const char* lineEnd = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(e - s)));
    if (!lineEnd) lineEnd = e;
    if (wrapWidth > 0.f) {
      // ImGui expects a scale here, not a size: 33 pixel text in a 22 pixel font passes 1.5.
      const char* cut = font->CalcWordWrapPositionA(fontPx / font->FontSize, s, lineEnd, wrapWidth);
      if (cut > s && cut < lineEnd) lineEnd = cut;  // a single word wider than the box stays whole
    }
    lines.emplace_back(s, lineEnd);
    s = lineEnd;
    // A newline is consumed once, so "a\n\nb" gives three lines with an empty one between, while a
    // trailing newline adds none. After a wrap the spaces at the break are skipped, so the next
    // line starts with a word.
    if (s < e && *s == '\n') {
      ++s;
    } else {
      while (s < e && *s == ' ') ++s;
    }
  }
  float lineHeight = fontPx;
  // Two 20 pixel lines in a 100 pixel box start 30 pixels down when anchored in the middle. A
  // block taller than the box gets a negative offset and spills over both edges.
  float y = r.y + (r.height - lineHeight * static_cast<float>(lines.size())) * AnchorY(a);
  for (auto [ls, le] : lines) {
    while (le > ls && le[-1] == ' ') --le;
    // Measured after trailing spaces are trimmed, otherwise they would shift centred and
    // right-aligned lines to the left.
    float w = font->CalcTextSizeA(fontPx, FLT_MAX, 0.f, ls, le).x;
    float x = r.x + (r.width - w) * AnchorX(a);
    // Whole-pixel positions keep the glyphs sharp.
    dl->AddText(font, fontPx, ImVec2(std::round(x), std::round(y)), col(color), ls, le);
    y += lineHeight;
  }
}

void GUI::Label(const Rect& pixels, std::string_view text, const GUIStyle& style) {
  // The font size is already in screen pixels, so no canvas scale is applied, unlike widget text.
  DrawLabel(pixels, text, static_cast<float>(style.fontSize), style.alignment, style.color);
}

}  // namespace hh
