// Immediate-mode labels for Component::OnGUI (the frame-rate display). OnGUI runs in a window
// only, once a frame after the scene and the widgets are drawn; headless it is never called and
// GUI calls draw nothing. Rectangles are screen pixels, origin top-left, y down. Main thread only.
#pragma once

#include <string_view>

#include "platform/math.h"
#include "platform/ui/text_anchor.h"
#include "platform/ui/ui_rect.h"

namespace hh {

struct GUIStyle {
  int fontSize = 14;  // pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  Vec4 color{1.f, 1.f, 1.f, 1.f};
};

class GUI {
 public:
  // The text placed in `pixels` by the style's alignment (not clipped, not wrapped; '\n' breaks).
  static void Label(const Rect& pixels, std::string_view text, const GUIStyle& style = {});
};

}  // namespace hh
