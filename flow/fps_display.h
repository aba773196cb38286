// Frame time and frame rate in the top-left corner, smoothed over about ten frames. Drawn in a
// window only (OnGUI); the smoothing runs headless too. Main thread only.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ui/gui.h"

namespace hh {

class FPSDisplay : public Component {
 public:
  float smoothedDeltaTime = 0.f;  // seconds

  void Update() override;
  void OnGUI() override;

  // What OnGUI draws for a screen of w x h pixels: the rectangle, the style and the text.
  Rect labelRect(int w, int h) const;
  GUIStyle labelStyle(int h) const;
  std::string labelText() const;
};

}  // namespace hh
