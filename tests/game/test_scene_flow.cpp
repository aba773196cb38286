// The scene chain around the levels: the logo hands over to the menu, the loading screen fills
// its bar, asks for its ads and opens the chosen level, and the escape-key components.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "flow/general_menu.h"
#include "flow/load_game.h"
#include "flow/main_menu_load.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input_module.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/ui/widgets.h"
#include "tests/game/menu_flow.h"

using namespace hh;
using hh::flowtest::CountAds;

namespace {

using SceneFlow = hh::flowtest::FlowTest;

// Frames of an empty scene, then the logo: the menu comes at frame 180 of the program, or at once
// when the logo itself started later than that.
TEST(LogoScene, HandsOverAtTheFirstFrameCountedFrom180) {
  struct Case {
    int framesBefore;  // program frames before the logo scene is loaded
    std::uint64_t menuAt;
  } cases[] = {{0, 180}, {100, 180}, {178, 180}, {179, 180}, {180, 181}, {250, 251}};
  std::string err;
  ASSERT_TRUE(SceneManager::LoadBuildList(ContentPath("scenes.yaml"), err)) << err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesBefore);
    Engine engine;
    for (int i = 0; i < c.framesBefore; ++i) engine.step(1.0 / 60.0);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Logo", err)) << err;
    std::uint64_t handedOver = 0;
    for (int i = 0; i < 400 && handedOver == 0; ++i) {
      engine.step(1.0 / 60.0);
      if (SceneManager::ActiveSceneName() == "MainMenu") handedOver = Time::frameCount();
    }
    EXPECT_EQ(handedOver, c.menuAt);
  }
}

TEST_F(SceneFlow, DelayedJumpReachesTheMenuAfterTwoPointEightSeconds) {
  std::string err;
  ASSERT_TRUE(SceneManager::LoadSceneTextNow("objects:\n  - {name: Splash, components: [{type: MainMenuLoad}]}\n", err,
                                             "Splash"))
      << err;
  run(2.75);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Splash");
  run(0.1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
}

// Seeds give different runs of the random bar; each must fill in five to seven steps of 0.15 to
// 0.22, show one hint, ask for one interstitial (none when switched off remotely) and open the
// level named by the chosen number with the banner hidden again.
TEST_F(SceneFlow, LoadingScreenFillsItsBarAsksForOneInterstitialAndOpensTheChosenLevel) {
  AdSimModule* sim = startAds();
  ASSERT_NE(sim, nullptr);
  struct Case {
    std::uint64_t seed;
    bool adsOff;
  } cases[] = {{1, false}, {2, false}, {3, false}, {7, true}, {8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << (c.adsOff ? ", ads off remotely" : ""));
    ADSInit::adsOffRemotely = c.adsOff;
    PlayerPrefs::SetFloat("MusicVolume", 0.35f);
    Random::InitState(c.seed);
    GeneralMenu::selectedLevel = 2;
    const std::size_t from = sim->calls().size();
    load("Loading");

    auto* screen = GameObject::find("Canvas")->getComponent<LoadGame>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->musicSource->volume, 0.35f);
    int hintsShown = 0;
    for (auto& h : screen->hints) hintsShown += h->activeSelf();
    EXPECT_EQ(hintsShown, 1);
    EXPECT_EQ(CountAds(*sim, from).bannerShows, 1);

    // The bar as the player last sees it: the step that completes it opens the level in the
    // same frame.
    Ref<Image> bar = screen->progressImage;
    std::vector<float> fills{bar->fillAmount};
    int interstitialsBefore60 = 0;
    for (int i = 0; i < 60 * 30 && bar; ++i) {
      frame();
      if (bar && bar->fillAmount != fills.back()) {
        fills.push_back(bar->fillAmount);
        if (bar->fillAmount < 0.6f) interstitialsBefore60 = CountAds(*sim, from).interstitials;
      }
    }
    ASSERT_EQ(SceneManager::ActiveSceneName(), "2");
    EXPECT_EQ(fills.front(), 0.f);
    // Seen steps plus the final one: five to seven in all.
    EXPECT_GE(fills.size(), 5u);
    EXPECT_LE(fills.size(), 7u);
    for (std::size_t i = 1; i < fills.size(); ++i) {
      EXPECT_GE(fills[i] - fills[i - 1], 0.15f - 1e-5f);
      EXPECT_LE(fills[i] - fills[i - 1], 0.22f + 1e-5f);
    }
    EXPECT_LT(fills.back(), 0.99f);
    EXPECT_GE(fills.back() + 0.22f, 0.99f);
    EXPECT_EQ(interstitialsBefore60, 0);
    const auto ads = CountAds(*sim, from);
    EXPECT_EQ(ads.interstitials, c.adsOff ? 0 : 1);
    EXPECT_EQ(ads.bannerShows, 1);
    EXPECT_EQ(ads.bannerHides, 1);
  }
}

TEST_F(SceneFlow, LoadingScreenWithoutAnAdManagerStillOpensTheLevel) {
  GeneralMenu::selectedLevel = 2;
  load("Loading");
  run(25.0);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "2");
}

// The escape key: a scene exit leaves once per press, however long the key is held; a menu
// button quits while the key is held, also when it went down before the button was there.
TEST_F(SceneFlow, SceneExitLeavesOncePerPress) {
  std::string err;
  ASSERT_TRUE(SceneManager::LoadSceneTextNow("objects:\n  - {name: Exit, components: [{type: SceneExit}]}\n", err,
                                             "Classroom"))
      << err;
  // Kept across loads, so it sees the key in the menu it leads to as well.
  DontDestroyOnLoad(GameObject::find("Exit"));
  auto* input = engine.module<InputModule>();
  frame();
  input->setKeyHeld("escape", true);
  frame();
  ASSERT_EQ(SceneManager::ActiveSceneName(), "SchoolSceneMenu");
  Ref<GameObject> menuTitle(GameObject::find("Title"));
  ASSERT_TRUE(menuTitle);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_TRUE(menuTitle) << "a held key loaded the menu again";
  input->setKeyHeld("escape", false);
  frame();
  frame();
  EXPECT_TRUE(menuTitle);
  input->setKeyHeld("escape", true);
  frame();
  EXPECT_FALSE(menuTitle) << "a second press loads the menu again";
}

TEST_F(SceneFlow, MenuButtonQuitsWhileEscapeIsHeld) {
  std::string err;
  ASSERT_TRUE(SceneManager::LoadSceneTextNow(
      "objects:\n  - {name: Back, active: false, components: [{type: MenuButton, sceneName: Showcase}]}\n", err, "Menu"))
      << err;
  auto* input = engine.module<InputModule>();
  input->setKeyHeld("escape", true);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FALSE(engine.quitRequested());
  // The key went down five frames ago and is still held.
  GameObject* back = ResolveUiTarget("Back");  // hidden objects are not found by name
  ASSERT_NE(back, nullptr);
  back->setActive(true);
  frame();
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
