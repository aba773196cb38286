// Labels in ten languages: each takes the stored language when it is shown, not before.
#include <gtest/gtest.h>

#include <string>

#include "flow/translate_text.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui/widgets.h"

using namespace hh;

namespace {

// Loads a scene with one label and checks which of its texts is shown as the stored language
// number changes. The fixture loads this scene for each test, and reshow() hides and shows the
// label so that it takes up a newly stored number.
constexpr const char* kSign = R"(
objects:
  - name: Sign
    components:
      - {type: Text, text: "as placed"}
      - type: TranslateText
        text0: zero
        text2: two
        text1: one
        text3: three
        text4: four
        text5: five
        text6: six
        text7: seven
        text8: ""
        text9: nine
)";

class TranslateTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(SceneManager::LoadSceneTextNow(kSign, err)) << err;
    engine.step(1.0 / 60.0);
    sign = GameObject::find("Sign");
    ASSERT_NE(sign, nullptr);
  }
  const std::string& shown() const { return sign->getComponent<Text>()->text; }
  // A frame is stepped after each switch, so the label spends a whole frame hidden before it
  // returns.
  void reshow() {
    sign->setActive(false);
    engine.step(1.0 / 60.0);
    sign->setActive(true);
    engine.step(1.0 / 60.0);
  }

  Engine engine;
  GameObject* sign = nullptr;
};

TEST_F(TranslateTextTest, AFreshInstallShowsTheFirstText) { EXPECT_EQ(shown(), "zero"); }

TEST_F(TranslateTextTest, AVisibleLabelKeepsItsTextUntilShownAgain) {
  struct Case {
    int language;
    const char* text;
  } cases[] = {{1, "one"}, {2, "two"}, {3, "three"}, {8, ""}, {9, "nine"}, {0, "zero"}};
  // Rows build on each other: after 1 is stored, the label must still read "zero" for five frames
  // and turn to "one" only once it is shown again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const std::string before = shown();
    PlayerPrefs::SetInt("Language", c.language);
    for (int i = 0; i < 5; ++i) engine.step(1.0 / 60.0);
    EXPECT_EQ(shown(), before);
    reshow();
    EXPECT_EQ(shown(), c.text);
  }
}

TEST_F(TranslateTextTest, AnUnknownLanguageLeavesTheLabelAsItWas) {
  for (int language : {10, -1, 1000}) {
    SCOPED_TRACE(language);
    // Starting from "four" tells a kept text apart from a fall back to the first one, which would
    // read "zero".
    PlayerPrefs::SetInt("Language", 4);
    reshow();
    PlayerPrefs::SetInt("Language", language);
    reshow();
    EXPECT_EQ(shown(), "four");
  }
}

}  // namespace
