// The level HUD's own operations, driven through its buttons the way a player taps them.
#include <gtest/gtest.h>

#include "flow/general_menu.h"
#include "hud_scene.h"

namespace hh::gametest {
namespace {

// Taps the level HUD's buttons and checks what follows: windows shown or hidden, game time stopped
// or running, settings stored, ads requested and scenes asked for. A test sets static state such
// as ADSInit::adsOffRemotely, loads a level, acts, and then compares ad counts and the requested
// list with values taken just before. The using declarations make tap and hud public because the
// action table's lambdas reach them through a LevelHud reference; from a derived test class,
// protected access through a base reference does not compile.
class LevelHud : public LevelHudScene {
 public:
  using LevelHudScene::tap;
  using GameScene::hud;
};

TEST_F(LevelHud, StartHidesTheWindowsAndPanelsAndTheIntroGoesAfterSixSeconds) {
  load();
  for (const char* path : {"Canvas/OptionsWindow", "Canvas/TasksWindow", "Canvas/WinPanel", "Canvas/GameOverPanel",
                           "Canvas/DoorButton", "Canvas/PickButton", "Canvas/EatButton", "Canvas/HideButton"})
    EXPECT_FALSE(shown(at(path))) << path;
  EXPECT_EQ(hud->foodCountText->text, "0");
  EXPECT_TRUE(hud->isInvoking("Show"));
  // The two waits straddle the six seconds: 5.8 s in, the intro is still up; at 6.1 s its path no
  // longer resolves.
  seconds(5.8f);
  EXPECT_TRUE(shown(at("Canvas/Intro")));
  seconds(0.3f);
  EXPECT_EQ(at("Canvas/Intro"), nullptr);
}

TEST_F(LevelHud, LevelStartHidesTheBanner) {
  withAds();
  load();
  seconds(3.f);  // the banner has loaded and shows
  auto hides = [&] {
    int n = 0;
    // The || gives a bool that adds 0 or 1, so a call counts once, whichever of the two names it
    // carries.
    for (const AdSimCall& c : sim->calls()) n += c.what == "network.bannerHide" || c.what == "mediation.hideBanner";
    return n;
  };
  // Counted before the second load, so the difference is what that level start alone adds.
  const int before = hides();
  load();
  EXPECT_EQ(hides(), before + 1);
  EXPECT_FALSE(sim->networkBannerVisible());
}

TEST_F(LevelHud, SpawnTemplateIsPlacedAtTheSpawnPointWhenTheHudWakes) {
  std::string error;
  // The scene is written out in full here, because the canvas needs its spawn template and spawn
  // point set in the scene text.
  ASSERT_TRUE(SceneManager::LoadSceneTextNow("objects:\n"
                                             "  - {name: Ground, position: [0, -0.5, 0], scale: [40, 1, 40], "
                                             "components: [{type: BoxCollider}]}\n"
                                             "  - {prefab: prefabs/player, position: [0, 0.95, 0]}\n"
                                             "  - {name: SpawnHere, position: [3, 0.5, 4], rotation: [0, 90, 0]}\n"
                                             "  - prefab: prefabs/canvas\n"
                                             "    set:\n"
                                             "      UIGameControl.spawnTemplate: prefabs/food\n"
                                             "      UIGameControl.spawnPoint: SpawnHere\n",
                                             error, "5"))
      << error;
  frames(1);
  GameObject* spawned = GameObject::find("Donut");
  ASSERT_NE(spawned, nullptr);
  // No parent means the object stands at the scene root, not under the spawn point or the canvas.
  EXPECT_EQ(spawned->transform().parent(), nullptr);
  EXPECT_NEAR(glm::distance(spawned->transform().position(), Vec3(3.f, 0.5f, 4.f)), 0.f, 0.05f);
  EXPECT_NEAR(spawned->transform().eulerAngles().y, 90.f, 0.5f);
}

TEST_F(LevelHud, OptionsOverTheTasksWindowResumesPlayWithTheTasksStillShown) {
  load("", "1");
  tap("Canvas/PauseButton");
  EXPECT_TRUE(shown(at("Canvas/TasksWindow")));
  EXPECT_EQ(Time::timeScale(), 0.f);
  tap("Canvas/TasksWindow/Options");
  EXPECT_TRUE(shown(at("Canvas/OptionsWindow")));
  EXPECT_EQ(Time::timeScale(), 0.f);
  tap("Canvas/OptionsWindow/Close");
  EXPECT_FALSE(shown(at("Canvas/OptionsWindow")));
  EXPECT_TRUE(shown(at("Canvas/TasksWindow")));
  // Closing the options sets the time scale to 1 even though the tasks window, which stopped the
  // game, is still open. Play under an open tasks window is the expected state here.
  EXPECT_EQ(Time::timeScale(), 1.f);
  // The game runs again: the player falls when the ground goes.
  const float y = position().y;
  DestroyImmediate(at("Ground"));
  seconds(0.5f);
  EXPECT_LT(position().y, y - 0.3f);
  tap("Canvas/TasksWindow/Close");
  EXPECT_FALSE(shown(at("Canvas/TasksWindow")));
  EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(LevelHud, OpeningTheOptionsWritesTheSliderValuesBackUnchangedAndClosingStoresChanges) {
  PlayerPrefs::SetFloat("Sensitivity", 7.5f);
  PlayerPrefs::SetFloat("Volume", 0.3f);
  PlayerPrefs::SetFloat("MusicVolume", 0.6f);
  load();
  // Opening must load the sliders from the store before anything is written back. Otherwise the
  // stored 7.5, 0.3 and 0.6 would be replaced by whatever the sliders held before.
  hud->OpenOptionsWindow();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 7.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.3f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.6f);
  EXPECT_FLOAT_EQ(hud->sensitivitySlider->value(), 7.5f);
  hud->sensitivitySlider->setValue(12.f);
  hud->volumeSlider->setValue(0.8f);
  hud->musicSlider->setValue(0.1f);
  tap("Canvas/OptionsWindow/Close");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 12.f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.8f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.1f);
  // The new sensitivity must also reach the running player, not just the stored preferences.
  EXPECT_FLOAT_EQ(player->m_MouseLook.XSensitivity, 12.f);
}

// Each way out of a window or the level, with the remote switch on and off.
TEST_F(LevelHud, InterstitialsFollowTheRemoteSwitchButContinuingAlwaysAsksForARewardedVideo) {
  // One row per way out. act is a plain function pointer, so its lambdas cannot capture and get
  // the fixture as an argument. With ads off remotely the expected interstitials drop to 0, while
  // rewarded is used unchanged: "continue" expects one rewarded video in both rounds.
  struct Action {
    const char* name;
    void (*act)(LevelHud&);
    int interstitials, rewarded;  // with ads allowed by the switch
    const char* scene;            // the scene asked for, "" for none
  } actions[] = {
      {"close tasks", [](LevelHud& t) { t.tap("Canvas/PauseButton"); t.tap("Canvas/TasksWindow/Close"); }, 1, 0, ""},
      {"close options",
       [](LevelHud& t) {
         t.hud->OpenOptionsWindow();
         t.tap("Canvas/OptionsWindow/Close");
       },
       1, 0, ""},
      {"restart",
       [](LevelHud& t) {
         // The panel is switched on by hand, so its button can be tapped without first losing the
         // level.
         t.hud->gameOverPanel->setActive(true);
         t.tap("Canvas/GameOverPanel/Restart");
       },
       1, 0, "7"},
      {"menu from the pause window",
       [](LevelHud& t) {
         t.tap("Canvas/PauseButton");
         t.tap("Canvas/TasksWindow/Menu");
       },
       1, 0, "MainMenu"},
      {"menu from the win panel",
       [](LevelHud& t) {
         t.hud->winPanel->setActive(true);
         t.tap("Canvas/WinPanel/Menu");
       },
       1, 0, "MainMenu"},
      {"continue",
       [](LevelHud& t) {
         t.hud->winPanel->setActive(true);
         t.tap("Canvas/WinPanel/Continue");
       },
       0, 1, "Loading"},
  };
  withAds();
  for (bool off : {false, true}) {
    for (const Action& a : actions) {
      SCOPED_TRACE(std::string(a.name) + (off ? ", ads off remotely" : ", ads on"));
      ADSInit::adsOffRemotely = off;
      load("", "7");
      seconds(2.f);  // the stand-in SDKs load their ads
      // Cleared, and the ad counts taken, only after loading and waiting, so requests made by the
      // level start do not count towards the action.
      requested.clear();
      const int i0 = interstitials(), r0 = rewarded();
      a.act(*this);
      frames(2);
      EXPECT_EQ(interstitials() - i0, off ? 0 : a.interstitials);
      EXPECT_EQ(rewarded() - r0, a.rewarded);
      // Holds also for the rows that begin with the pause button, which stops time: no way out may
      // leave the game frozen.
      EXPECT_EQ(Time::timeScale(), 1.f);
      // An empty scene name has '\0' as its first character, which selects the empty list. Any
      // other name must be the one and only request.
      EXPECT_EQ(requested, a.scene[0] ? std::vector<std::string>{a.scene} : std::vector<std::string>{});
    }
  }
}

TEST_F(LevelHud, ContinueGoesToTheNextLevelThroughTheLoadingScreenAndFromTheLastToTheMenu) {
  struct Case {
    const char* level;
    const char* scene;
    int selectedAfter;
  } cases[] = {{"7", "Loading", 8}, {"15", "MainMenu", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // 4 is a marker value. Continuing from level 7 must change it to 8, while continuing from
    // level 15, the last, must leave it alone.
    GeneralMenu::selectedLevel = 4;
    load("", c.level);
    hud->winPanel->setActive(true);
    requested.clear();
    tap("Canvas/WinPanel/Continue");
    frames(1);
    EXPECT_EQ(requested, std::vector<std::string>{c.scene});
    EXPECT_EQ(GeneralMenu::selectedLevel, c.selectedAfter);
  }
  // The selection is static and outlives the scene, so it is put back for later tests.
  GeneralMenu::selectedLevel = 0;
}

// The periodic interstitial counts unpaused game time only.
TEST_F(LevelHud, FirstPeriodicInterstitialComesAfterTwoMinutesOfPlay) {
  withAds();
  struct Case {
    bool off;
    int expected;
  } cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.off ? "ads off remotely" : "ads on");
    ADSInit::adsOffRemotely = c.off;
    load();
    // The unpaused time adds up like this: 60 + 59.5 = 119.5 s, no ad yet; 120.5 s, the first;
    // 419.5 s, still one; 421 s, the second. So the first is due at 120 s and the next 300 s
    // later. If the 100 s pause counted, the first would come too early.
    seconds(60.f);
    hud->OpenCurrentTasksWindow();
    seconds(100.f);  // paused
    hud->CloseTasks();
    const int before = interstitials();  // after the close button's own
    seconds(59.5f);
    EXPECT_EQ(interstitials(), before);
    seconds(1.f);
    EXPECT_EQ(interstitials(), before + c.expected);
    seconds(299.f);
    EXPECT_EQ(interstitials(), before + c.expected);
    seconds(1.5f);
    EXPECT_EQ(interstitials(), before + 2 * c.expected);
  }
}

TEST_F(LevelHud, RestartReloadsTheSameLevelWithAFreshHudAndTimer) {
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("1", error)) << error;
  frames(2);
  // Held as a Ref, which reads as null once its object is destroyed. That is how the test can tell
  // a rebuilt HUD from the old one further down.
  Ref<UIGameControl> old = GameObject::find("Canvas")->getComponent<UIGameControl>();
  seconds(3.f);
  old->gameOverPanel->setActive(true);
  Time::setTimeScale(0.f);  // the restart button works from a stopped game too
  tap("Canvas/GameOverPanel/Restart");
  frames(2);
  // The reload really happens in this test, so nothing is recorded in requested.
  EXPECT_TRUE(requested.empty());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "1");
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 3);
  EXPECT_EQ(old.get(), nullptr);
  UIGameControl* fresh = GameObject::find("Canvas")->getComponent<UIGameControl>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->isInvoking("Show"));
  EXPECT_FALSE(shown(fresh->gameOverPanel.get()));
  EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(LevelHud, RateButtonOpensTheGamesStorePage) {
  const std::string link = "https://play.example.com/store/apps/details?id=com.example.hushhouse";
  GameConfig::current().storeLinkSelf = link;
  std::vector<std::string> lines;
  // The observer writes into the local lines vector, so it has to be removed before that vector
  // goes out of scope.
  Debug::SetObserver([&lines](std::string_view line) { lines.emplace_back(line); });
  load();
  tap("Canvas/PauseButton");
  tap("Canvas/TasksWindow/Rate");
  Debug::SetObserver(nullptr);
  bool logged = false;
  for (const std::string& l : lines) logged |= l.find(link) != std::string::npos;
  EXPECT_TRUE(logged) << "no log line names " << link;
}

}  // namespace
}  // namespace hh::gametest
