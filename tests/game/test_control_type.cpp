// The look control switch in a level: the options window's two buttons, their marks and the
// control set shown after the switch's two pauses.
#include <gtest/gtest.h>

#include "hud_scene.h"

namespace hh::gametest {
namespace {

class ControlType : public LevelHudScene {
 protected:
  Button* swipe() const { return hud->controlTypeSwitch->swipeButton.get(); }
  Button* joystick() const { return hud->controlTypeSwitch->joystickButton.get(); }
  static bool marked(const Button* b) { return b->transform().child(1)->gameObject()->activeSelf(); }
  bool padShown() const { return shown(at("Canvas/LookPadGroup/LookPad")); }
  bool stickShown() const { return shown(at("Canvas/LookStickGroup/LookStick")); }
};

TEST_F(ControlType, ChoosingJoystickTakesEffectAtOnceAndShowsItsSetAfterTwoPausesOfPlay) {
  load();
  seconds(3.f);  // the start's own routine has shown the swipe set
  ASSERT_TRUE(padShown());
  ASSERT_FALSE(stickShown());
  tap("Canvas/PauseButton");
  tap("Canvas/TasksWindow/Options");
  EXPECT_TRUE(marked(swipe()));
  EXPECT_FALSE(swipe()->interactable);
  tap("Canvas/OptionsWindow/JoystickButton");
  EXPECT_EQ(PlayerPrefs::GetInt("ContrType"), 1);
  EXPECT_EQ(ControlTypeScript::activeContrType, 1);
  EXPECT_FALSE(joystick()->interactable);
  EXPECT_TRUE(marked(joystick()));
  EXPECT_TRUE(swipe()->interactable);
  EXPECT_FALSE(marked(swipe()));
  seconds(5.f);  // paused: the sets keep their state
  EXPECT_TRUE(padShown());
  EXPECT_FALSE(stickShown());
  tap("Canvas/OptionsWindow/Close");
  tap("Canvas/TasksWindow/Close");
  seconds(1.f);
  EXPECT_TRUE(padShown());
  seconds(0.2f);
  EXPECT_FALSE(padShown());
  EXPECT_FALSE(stickShown());
  seconds(0.9f);
  EXPECT_FALSE(stickShown());
  seconds(0.2f);
  EXPECT_TRUE(stickShown());
  EXPECT_FALSE(padShown());
}

TEST_F(ControlType, QuickPressesOfBothButtonsLeaveTheLastChoiceShown) {
  struct Case {
    const char* first;
    const char* last;
    bool stick;  // the last choice is the joystick
  } cases[] = {{"JoystickButton", "SwipeButton", false}, {"SwipeButton", "JoystickButton", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    PlayerPrefs::SetInt("ContrType", c.stick ? 1 : 0);  // so that the first button is interactable
    load();
    seconds(3.f);
    hud->OpenOptionsWindow();
    tap(std::string("Canvas/OptionsWindow/") + c.first);
    hud->CloseOptionsWindow();
    seconds(0.5f);
    hud->OpenOptionsWindow();
    tap(std::string("Canvas/OptionsWindow/") + c.last);
    hud->CloseOptionsWindow();
    // The first press's routine ends first and already shows what is stored by then.
    seconds(1.8f);
    EXPECT_EQ(stickShown(), c.stick);
    EXPECT_EQ(padShown(), !c.stick);
    seconds(1.2f);
    EXPECT_EQ(stickShown(), c.stick);
    EXPECT_EQ(padShown(), !c.stick);
    EXPECT_EQ(ControlTypeScript::activeContrType, c.stick ? 1 : 0);
  }
}

TEST_F(ControlType, LevelStartedAfterChoosingJoystickShowsTheStickAfterTwoPauses) {
  PlayerPrefs::SetInt("ContrType", 1);  // chosen in the main menu
  load();
  EXPECT_EQ(ControlTypeScript::activeContrType, 1);
  seconds(1.f);
  EXPECT_TRUE(padShown());  // the scene's own state
  EXPECT_FALSE(stickShown());
  seconds(0.2f);
  EXPECT_FALSE(padShown());
  EXPECT_FALSE(stickShown());
  seconds(0.9f);
  EXPECT_FALSE(stickShown());
  seconds(0.2f);
  EXPECT_TRUE(stickShown());
  EXPECT_FALSE(padShown());
}

TEST_F(ControlType, AStoredTypeOutsideTheTwoLeavesBothSetsHiddenAndLooksBySwipe) {
  PlayerPrefs::SetInt("ContrType", 5);
  load();
  EXPECT_EQ(ControlTypeScript::activeContrType, 0);
  EXPECT_FALSE(marked(swipe()));
  EXPECT_FALSE(marked(joystick()));
  seconds(3.f);
  EXPECT_FALSE(padShown());
  EXPECT_FALSE(stickShown());
}

}  // namespace
}  // namespace hh::gametest
