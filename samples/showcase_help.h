// The key help of a sample scene, drawn as an immediate-mode label in the top-left corner.
#pragma once

#include <string>

#include "platform/component.h"

namespace hh {

class ShowcaseHelp : public Component {
 public:
  std::string text;  // one line a key; '\n' breaks
  int fontSize = 18;  // pixels

  void OnGUI() override;
};

}  // namespace hh
