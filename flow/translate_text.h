// A label in ten languages: copies the text of the stored "Language" into the Text on the same
// object each time the object becomes active. There is no broadcast of a language change; a
// label that stays visible keeps its text until it is shown again.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ui/widgets.h"

namespace hh {

class TranslateText : public Component {
 public:
  // The digit is the language index (the odd order of the first three is the scenes' own).
  std::string text0;
  std::string text2;
  std::string text1;
  std::string text3;
  std::string text4;
  std::string text5;
  std::string text6;
  std::string text7;
  std::string text8;
  std::string text9;
  Ref<Text> label;  // taken from this object each time it becomes active

  void OnEnable() override;
  // Sets the label to the text of the stored language; an index outside 0..9 leaves it alone.
  void UpdateLangauges();
};

}  // namespace hh
