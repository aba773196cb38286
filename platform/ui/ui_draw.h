// Drawing of the widget UI with Dear ImGui draw lists (inside the UI module; nothing else includes
// this). Every function does nothing without an ImGui context, so headless runs never draw.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ui/text_anchor.h"
#include "platform/ui/ui_rect.h"

namespace hh {

class GameObject;

// Fonts and the touch-sized style; once, before the first ImGui frame.
void InitUiDrawing();
// The widgets of these objects, in this order (UIModule::drawOrder).
void DrawWidgets(const std::vector<GameObject*>& order);
// With `wrap`, lines longer than the rectangle's width break at spaces (the block is aligned).
void DrawLabel(const Rect& pixels, std::string_view text, float fontPixels, TextAnchor alignment, Vec4 color,
               bool wrap = false);
// True when ImGui has a window of its own under the mouse.
bool MouseOverImGuiWindow();

}  // namespace hh
