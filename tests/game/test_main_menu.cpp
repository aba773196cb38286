// The main menu as shipped (content/scenes/main_menu.yaml), driven with taps as a player would.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "flow/control_type_script.h"
#include "flow/general_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/config.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"
#include "tests/game/menu_flow.h"

using namespace hh;
using hh::flowtest::CountAds;

namespace {

// Opens the shipped main menu, clicks its buttons by name and checks the windows, marks, labels,
// stored preferences and ad requests that result. Preferences are written before open() when a
// test needs earlier progress or settings, because the menu takes them over as it starts. The
// helpers read the buttons back and at the same time check that the mark and the pressable state
// agree. Static values such as GeneralMenu::selectedLevel and ControlTypeScript::activeContrType
// are set by the tests that compare them later.
class MainMenu : public hh::flowtest::FlowTest {
 protected:
  void open() {
    load("MainMenu");
    frame();
    // Looked up again on each open(), since loading the scene anew builds a new menu. Tests that
    // call open() in a loop depend on this.
    menu = GameObject::find("Canvas")->getComponent<GeneralMenu>();
    ASSERT_NE(menu, nullptr);
  }
  // The child index selects the mark: 0 on level and language buttons, 1 on the two control type
  // buttons. A button without that child counts as unmarked.
  static bool shown(const Ref<Button>& b, std::size_t child) {
    Transform* t = b->transform().child(child);
    return t && t->gameObject()->activeSelf();
  }
  // Level buttons a player can press, by level number.
  std::vector<int> playableLevels() const {
    std::vector<int> out;
    for (std::size_t k = 0; k < menu->levelButtons.size(); ++k) {
      const Ref<Button>& b = menu->levelButtons[k];
      // On level buttons the mark and the pressable state go together. k counts from 0, so index 0
      // is level 1.
      EXPECT_EQ(b->interactable, shown(b, 0)) << "level " << k + 1 << ": the mark follows the state";
      if (b->interactable) out.push_back(static_cast<int>(k) + 1);
    }
    return out;
  }
  // Marked language buttons; the marked one is the one that cannot be pressed.
  std::vector<int> markedLanguages() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < menu->languageButtons.size(); ++i) {
      const Ref<Button>& b = menu->languageButtons[i];
      if (shown(b, 0)) out.push_back(static_cast<int>(i));
      // The reverse of the level buttons: here the marked button is the one that is disabled. It
      // holds only once the options window has been opened, because before that every language
      // button is disabled.
      EXPECT_EQ(b->interactable, !shown(b, 0)) << "language " << i;
    }
    return out;
  }
  std::string text(const char* path) const {
    GameObject* go = ResolveUiTarget(path);
    EXPECT_NE(go, nullptr) << path;
    // A missing object is reported above and then read as empty text, so the test goes on without
    // a null access.
    return go ? go->getComponent<Text>()->text : "";
  }

  GeneralMenu* menu = nullptr;
};

TEST_F(MainMenu, FirstStartWritesTheDefaultsAndOffersLevelOneWithSwipeControl) {
  Time::setTimeScale(0.f);  // as a paused level may leave it
  open();
  EXPECT_EQ(Time::timeScale(), 1.f);
  std::set<std::string> keys;
  PlayerPrefs::ForEach([&](const std::string& key, PlayerPrefs::Type, double) { keys.insert(key); });
  // The sets must be equal, so an extra key written on the first start fails as surely as a
  // missing one.
  EXPECT_EQ(keys, (std::set<std::string>{"1stTimeInGame", "Sensitivity", "Language", "Volume", "MusicVolume"}));
  EXPECT_EQ(PlayerPrefs::GetInt("1stTimeInGame"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 4.9f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 1.f);
  EXPECT_FLOAT_EQ(menu->musicSlider->value(), 1.f);
  EXPECT_FLOAT_EQ(menu->musicSource->volume, 1.f);

  EXPECT_TRUE(menu->mainPanel->activeSelf());
  EXPECT_FALSE(menu->levelWindow->activeSelf());
  EXPECT_FALSE(menu->optionsWindow->activeSelf());
  EXPECT_EQ(playableLevels(), std::vector<int>{1});
  EXPECT_FALSE(menu->swipeButton->interactable);
  EXPECT_TRUE(shown(menu->swipeButton, 1));
  EXPECT_TRUE(menu->joystickButton->interactable);
  EXPECT_FALSE(shown(menu->joystickButton, 1));

  // The language buttons wait for the options window.
  for (auto& b : menu->languageButtons) EXPECT_FALSE(b->interactable);
  ASSERT_TRUE(click("OptionsButton"));
  EXPECT_EQ(markedLanguages(), std::vector<int>{0});
  EXPECT_EQ(text("Canvas/OptionsWindow/MusicLabel"), "Music");
}

TEST_F(MainMenu, ASecondStartKeepsWhatThePlayerChanged) {
  // With this flag already set, the start must not write the defaults over the values stored
  // below.
  PlayerPrefs::SetInt("1stTimeInGame", 1);
  PlayerPrefs::SetFloat("Sensitivity", 12.f);
  PlayerPrefs::SetFloat("MusicVolume", 0.4f);
  PlayerPrefs::SetInt("Language", 7);
  open();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 12.f);
  EXPECT_EQ(PlayerPrefs::GetInt("Language"), 7);
  EXPECT_FLOAT_EQ(menu->musicSlider->value(), 0.4f);
  EXPECT_FLOAT_EQ(menu->musicSource->volume, 0.4f);
  EXPECT_EQ(text("Canvas/MainPanel/PlayButton/Label"), "Oyna");
}

TEST_F(MainMenu, StoredProgressUnlocksTheLevelButtons) {
  // n completed levels open levels 1 to n + 1, with 15 as the ceiling: 3 gives 1 to 4, while 14
  // and 15 both give all 15. Values outside the range, such as 16 and -2, fall back to level 1
  // alone.
  struct Case {
    int completed;
    int playable;  // levels 1 to this
  } cases[] = {{0, 1}, {1, 2}, {3, 4}, {13, 14}, {14, 15}, {15, 15}, {16, 1}, {-2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.completed);
    PlayerPrefs::SetInt("CompletedLevels", c.completed);
    open();
    std::vector<int> expected;
    for (int n = 1; n <= c.playable; ++n) expected.push_back(n);
    EXPECT_EQ(playableLevels(), expected);
  }
}

TEST_F(MainMenu, LevelButtonsStartTheirLevelThroughTheLoadingScreen) {
  PlayerPrefs::SetInt("CompletedLevels", 1);
  open();
  ASSERT_TRUE(click("PlayButton"));
  EXPECT_FALSE(menu->mainPanel->activeSelf());
  EXPECT_TRUE(menu->levelWindow->activeSelf());
  // Reset so that the 2 checked below can only come from the click on Level2.
  GeneralMenu::selectedLevel = 0;
  EXPECT_FALSE(click("Level3")) << "a locked level cannot be pressed";
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
  ASSERT_TRUE(click("Level2"));
  EXPECT_EQ(GeneralMenu::selectedLevel, 2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
}

TEST_F(MainMenu, MuteHoldsTheMusicAtZeroAndLeavesItThereWhenTurnedOff) {
  open();
  menu->musicSlider->setValue(0.7f);
  // A frame passes before the store and the music source are read, so the menu can carry the
  // slider's value over to both.
  frame();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.7f);
  EXPECT_FLOAT_EQ(menu->musicSource->volume, 0.7f);
  ASSERT_TRUE(click("OptionsButton"));
  ASSERT_TRUE(click("MuteToggle"));
  // Muting overwrites the stored volume as well. The earlier 0.7 is not remembered, which is why
  // turning mute off later still finds 0.
  EXPECT_FLOAT_EQ(menu->musicSlider->value(), 0.f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.f);
  EXPECT_FLOAT_EQ(menu->musicSource->volume, 0.f);
  // While on, moving the slider does not bring the music back.
  menu->musicSlider->setValue(0.5f);
  frame();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.f);
  ASSERT_TRUE(click("MuteToggle"));
  frame();
  // The 0.5 set while muted is gone too; the slider itself is back at 0.
  EXPECT_FLOAT_EQ(menu->musicSlider->value(), 0.f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.f);
  menu->musicSlider->setValue(0.5f);
  frame();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.5f);
}

TEST_F(MainMenu, OptionsWindowHidesTheBannerAndClosingItAsksForAdsUnlessSwitchedOff) {
  AdSimModule* sim = startAds();
  ASSERT_NE(sim, nullptr);
  for (bool adsOff : {false, true}) {
    SCOPED_TRACE(adsOff ? "ads off remotely" : "ads on");
    ADSInit::adsOffRemotely = adsOff;
    open();
    // Remembers how many calls exist so far, so CountAds looks only at those made after this point
    // and not at the menu's own requests on opening.
    std::size_t from = sim->calls().size();
    ASSERT_TRUE(click("OptionsButton"));
    auto opened = CountAds(*sim, from);
    EXPECT_EQ(opened.bannerHides, 1);
    EXPECT_EQ(opened.bannerShows, 0);
    EXPECT_EQ(opened.interstitials, 0);

    from = sim->calls().size();
    ASSERT_TRUE(click("CloseButton"));
    EXPECT_TRUE(menu->mainPanel->activeSelf());
    EXPECT_FALSE(menu->optionsWindow->activeSelf());
    auto closed = CountAds(*sim, from);
    EXPECT_EQ(closed.bannerShows, 1);
    // The remote switch stops the interstitial only; the banner is asked for in both rounds.
    EXPECT_EQ(closed.interstitials, adsOff ? 0 : 1);
    // Ends the interstitial that may still be showing, so the request made by the back button
    // below does not meet an open ad.
    sim->closeShowing(AdShowCompletionState::Completed);
    frame();

    // Back from the level window: the same two requests.
    ASSERT_TRUE(click("PlayButton"));
    from = sim->calls().size();
    ASSERT_TRUE(click("BackButton"));
    auto back = CountAds(*sim, from);
    EXPECT_EQ(back.bannerShows, 1);
    EXPECT_EQ(back.interstitials, adsOff ? 0 : 1);
  }
}

TEST_F(MainMenu, ControlTypeButtonsSwapAndMoveTheMarkWithoutTouchingTheLevelsChoice) {
  // This static is what a running level uses. Starting from a known 0 lets the test show that the
  // joystick button changes the stored preference to 1 and nothing more.
  ControlTypeScript::activeContrType = 0;
  open();
  ASSERT_TRUE(click("OptionsButton"));
  EXPECT_FALSE(click("SwipeButton")) << "the chosen type cannot be pressed again";
  ASSERT_TRUE(click("JoystickButton"));
  EXPECT_EQ(PlayerPrefs::GetInt("ContrType"), 1);
  EXPECT_TRUE(menu->swipeButton->interactable);
  EXPECT_FALSE(menu->joystickButton->interactable);
  EXPECT_FALSE(shown(menu->swipeButton, 1));
  EXPECT_TRUE(shown(menu->joystickButton, 1));
  EXPECT_EQ(ControlTypeScript::activeContrType, 0) << "the running choice changes when a level starts";
  ASSERT_TRUE(click("SwipeButton"));
  EXPECT_EQ(PlayerPrefs::GetInt("ContrType"), 0);
  EXPECT_TRUE(shown(menu->swipeButton, 1));
  EXPECT_FALSE(shown(menu->joystickButton, 1));
}

TEST_F(MainMenu, AnOddStoredControlTypeMarksNeitherButton) {
  // Neither 0 (swipe) nor 1 (joystick), so no button may claim it.
  PlayerPrefs::SetInt("ContrType", 5);
  open();
  EXPECT_FALSE(shown(menu->swipeButton, 1));
  EXPECT_FALSE(shown(menu->joystickButton, 1));
}

TEST_F(MainMenu, ChoosingALanguageRemarksTheButtonsAndRelabelsTheOptionsAtOnce) {
  // Index 0 comes last on purpose: a fresh menu starts with it marked, and a marked language
  // cannot be pressed. After the other four it can be chosen again.
  struct Case {
    int index;
    const char* music;  // the options window's music label
    const char* play;   // the main panel's play button, once shown again
  } cases[] = {{1, "Музыка", "Играть"}, {2, "Musik", "Spielen"}, {3, "Musique", "Jouer"}, {9, "Музика", "Грати"}, {0, "Music", "Play"}};
  open();
  ASSERT_TRUE(click("OptionsButton"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ASSERT_TRUE(click("Language" + std::to_string(c.index)));
    EXPECT_EQ(PlayerPrefs::GetInt("Language"), c.index);
    EXPECT_EQ(markedLanguages(), std::vector<int>{c.index});
    EXPECT_TRUE(menu->optionsWindow->activeSelf());
    EXPECT_EQ(text("Canvas/OptionsWindow/MusicLabel"), c.music);
  }
  ASSERT_TRUE(click("Language3"));
  // The main panel has been hidden since the options opened, so it still carries the label from
  // the start. Closing the options shows it again, and only then is it relabelled.
  EXPECT_EQ(text("Canvas/MainPanel/PlayButton/Label"), "Play") << "a hidden screen keeps its text until shown";
  ASSERT_TRUE(click("CloseButton"));
  EXPECT_EQ(text("Canvas/MainPanel/PlayButton/Label"), "Jouer");
}

// The store buttons open the configured links (headless runs log them instead); Quit ends the run.
TEST_F(MainMenu, StoreButtonsOpenTheConfiguredLinksAndQuitEndsTheRun) {
  GameConfig& config = GameConfig::current();
  // The configuration is shared by the whole program, so a copy is kept and put back once both
  // links have been used.
  const GameConfig saved = config;
  config.storeLinkSelf = "https://store.example/app/hushhouse";
  config.storeLinkOtherApps = "market://dev?id=hush";
  std::vector<std::string> log;
  Debug::SetObserver([&](std::string_view line) { log.emplace_back(line); });
  open();
  ASSERT_TRUE(click("RateButton"));
  ASSERT_TRUE(click("OtherAppsButton"));
  Debug::SetObserver(nullptr);
  config = saved;
  std::vector<std::string> opened;
  for (const auto& line : log)
    if (line.rfind("OpenURL", 0) == 0) opened.push_back(line);
  // Comparing the whole list checks the order as well, and that each button opened its link
  // exactly once.
  EXPECT_EQ(opened, (std::vector<std::string>{"OpenURL (headless, not opened): https://store.example/app/hushhouse",
                                              "OpenURL (headless, not opened): market://dev?id=hush"}));
  // Checked before the click too, so the quit request is known to come from the quit button.
  EXPECT_FALSE(engine.quitRequested());
  ASSERT_TRUE(click("QuitButton"));
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
