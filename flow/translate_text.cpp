/*
 * Copies one of ten strings, chosen by the stored language index, into a Text. OnEnable fetches
 * the label first, because the update does nothing without it.
 */
#include "flow/translate_text.h"

#include "platform/prefs.h"
#include "platform/reflect.h"

namespace hh {

void TranslateText::OnEnable() {
  label = getComponent<Text>();
  UpdateLangauges();
}

void TranslateText::UpdateLangauges() {
  // Listed in digit order, so texts[i] matches language i whatever order the members are declared
  // in.
  const std::string* texts[] = {&text0, &text1, &text2, &text3, &text4, &text5, &text6, &text7, &text8, &text9};
  const int i = PlayerPrefs::GetInt("Language");
  if (i < 0 || i > 9 || !label) return;
  label->text = *texts[i];
}

HH_COMPONENT(TranslateText) {
  using T = TranslateText;
  r.field("text0", &T::text0);
  r.field("text2", &T::text2);
  r.field("text1", &T::text1);
  r.field("text3", &T::text3);
  r.field("text4", &T::text4);
  r.field("text5", &T::text5);
  r.field("text6", &T::text6);
  r.field("text7", &T::text7);
  r.field("text8", &T::text8);
  r.field("text9", &T::text9);
  r.field("label", &T::label);
}

}  // namespace hh
