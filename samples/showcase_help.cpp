#include "samples/showcase_help.h"

#include "platform/reflect.h"
#include "platform/ui/gui.h"

namespace hh {

void ShowcaseHelp::OnGUI() {
  GUIStyle shadow;
  shadow.fontSize = fontSize;
  shadow.color = {0.f, 0.f, 0.f, 0.7f};
  GUIStyle style = shadow;
  style.color = {1.f, 0.95f, 0.8f, 1.f};
  // A dark copy one pixel down-right keeps the text readable over a bright floor.
  GUI::Label(Rect{17.f, 17.f, 600.f, 200.f}, text, shadow);
  GUI::Label(Rect{16.f, 16.f, 600.f, 200.f}, text, style);
}

HH_COMPONENT(ShowcaseHelp) {
  r.field("text", &ShowcaseHelp::text);
  r.field("fontSize", &ShowcaseHelp::fontSize);
}

}  // namespace hh
