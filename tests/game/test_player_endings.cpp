// Hiding in a bed, the music, being caught and winning each kind of level, with the real
// prefabs in small scenes.
#include <functional>

#include "ads/ads_init.h"
#include "ads/bootstrap.h"
#include "house/hiding_cam.h"
#include "platform/ads/ad_sim.h"
#include "platform/render/camera.h"
#include "player/sound_contr.h"
#include "tests/game/game_scene.h"

using namespace hh;
using hh::gametest::GameScene;
using hh::gametest::kLockedDoor;

namespace {

// The bed stands 4 m ahead of the origin. No name is given here, yet the lookups below ask for
// "Bed", so the prefab must bring that name itself.
const char* kBed = "  - {prefab: prefabs/bed, position: [0, 0, 4]}\n";
// This spot is 0.95 m to the side of the bed's position, near enough for the hide button to show.
// kAway lies 9 m from the bed along z, where it must not show.
const Vec3 kAtTheBed{0.95f, 0.f, 4.f};
const Vec3 kAway{0.f, 0.f, -5.f};

class Hiding : public GameScene {
 protected:
  // The camera is reached as the bed's first child, so the tests depend on the order of children
  // in the prefab.
  GameObject* bedCamera() { return GameObject::find("Bed")->transform().child(0)->gameObject(); }
  // Element i of the result is the visibility of playControl(i+1). A lone true at index 4
  // therefore means that playControl5 is shown and the other six are hidden.
  std::vector<bool> playControls() {
    std::vector<bool> v;
    for (auto* c : {&hud->playControl1, &hud->playControl2, &hud->playControl3, &hud->playControl4,
                    &hud->playControl5, &hud->playControl6, &hud->playControl7})
      v.push_back(shown(c->get()));
    return v;
  }
  Quat bedCameraRotation() { return bedCamera()->transform().localRotation(); }
  // Degrees turned since `from` (the camera turns about its own, tilted, up axis).
  float turnedSince(const Quat& from) {
    // d is the rotation that leads from `from` to the present one, and its w is the cosine of half
    // the angle. The absolute value is needed because q and -q are the same rotation, and the min
    // keeps rounding above 1 from turning acos into NaN. A turn of 2.5 degrees gives w = cos(1.25
    // degrees), hence 2.5 again. The result has no sign, so it does not tell left from right.
    Quat d = glm::inverse(from) * bedCameraRotation();
    return 2.f * std::acos(std::min(1.f, std::abs(d.w))) * kRad2Deg;
  }
};

TEST_F(Hiding, HideAndGetUpAtABed) {
  load(kBed);
  ASSERT_FALSE(bedCamera()->activeSelf());
  player->Hide();  // outside a bed: nothing
  EXPECT_FALSE(player->isHidden);

  standAt(kAtTheBed);
  EXPECT_TRUE(shown(hud->hideButton.get()));
  Time::setTimeScale(0.f);  // paused: hiding also resumes the game
  ASSERT_TRUE(press(hud->hideButton.get()));
  EXPECT_TRUE(player->isHidden);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
  EXPECT_TRUE(bedCamera()->activeInHierarchy());
  // Picks the enabled camera with the greatest depth among those in the active hierarchy, which is
  // the one drawn last. On a tie the first one found stays.
  Camera* top = nullptr;
  for (Camera* c : Camera::allEnabled())
    if (c->gameObject()->activeInHierarchy() && (!top || c->depth > top->depth)) top = c;
  EXPECT_EQ(top, bedCamera()->getComponent<Camera>());  // its view is on top
  // Of the seven play controls, playControl5 alone stays visible while hidden.
  EXPECT_EQ(playControls(), (std::vector<bool>{false, false, false, false, true, false, false}));
  EXPECT_TRUE(shown(hud->unhideButton.get()));
  EXPECT_FALSE(shown(hud->hideButton.get()));

  ASSERT_TRUE(press(hud->unhideButton.get()));
  EXPECT_FALSE(player->isHidden);
  EXPECT_FALSE(bedCamera()->activeSelf());
  EXPECT_EQ(playControls(), std::vector<bool>(7, true));
  EXPECT_FALSE(shown(hud->unhideButton.get()));
  EXPECT_FALSE(shown(hud->hideButton.get()));  // until the bed is entered again
}

TEST_F(Hiding, LeavingTheBedWhileHiddenKeepsTheWayBack) {
  load(kBed);
  standAt(kAtTheBed);
  ASSERT_TRUE(press(hud->hideButton.get()));
  // The player is moved out of the bed's reach without getting up. The hiding spot has to be kept
  // here, since getting up must still switch that bed's camera off.
  standAt(kAway);
  EXPECT_NE(player->hidingSpot.get(), nullptr);
  ASSERT_TRUE(press(hud->unhideButton.get()));
  EXPECT_FALSE(player->isHidden);
  EXPECT_FALSE(bedCamera()->activeSelf());

  // Leaving it when not hidden lets it go.
  standAt(kAtTheBed);
  standAt(kAway);
  EXPECT_FALSE(shown(hud->hideButton.get()));
  EXPECT_EQ(player->hidingSpot.get(), nullptr);
  // With the spot let go, a direct call must do nothing, just as before any bed was visited.
  player->Hide();
  EXPECT_FALSE(player->isHidden);
}

TEST_F(Hiding, BedCameraTurnsWithTheLookInputAtTheSensitivityOfTheLastHide) {
  load(kBed);
  auto swipeFrames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      // The delta is added anew before each frame, so n frames turn the camera by n times the
      // amount of one frame.
      OnScreenInput::AddAxisDelta("Horizontal1", 1.f);
      frames(1);
    }
  };
  Quat start = bedCameraRotation();
  swipeFrames(10);
  EXPECT_LT(turnedSince(start), 0.1f);  // no hide yet: sensitivity 0

  standAt(kAtTheBed);
  ASSERT_TRUE(press(hud->hideButton.get()));
  start = bedCameraRotation();
  // The hide above took the stored value of 5, so this change to 10 must not show in the next two
  // measurements.
  PlayerPrefs::SetFloat("Sensitivity", 10.f);  // read at the next hide, not now
  swipeFrames(10);
  // Ten frames x axis 1 x sensitivity 5, divided by the swipe factor 20, make 2.5 degrees.
  EXPECT_NEAR(turnedSince(start), 10 * 1.f * 5.f / 20.f, 1e-3f);

  ASSERT_TRUE(press(hud->unhideButton.get()));
  start = bedCameraRotation();
  swipeFrames(10);  // walking about still turns the stored heading
  EXPECT_NEAR(turnedSince(start), 2.5f, 1e-3f);

  // The hide button stays away after getting up until the bed is entered again, so the player has
  // to leave and come back before the next hide can read the new value.
  standAt(kAway);
  standAt(kAtTheBed);
  ASSERT_TRUE(press(hud->hideButton.get()));
  start = bedCameraRotation();
  swipeFrames(10);
  // The same ten frames now run at sensitivity 10: 10 x 10 / 20 = 5 degrees.
  EXPECT_NEAR(turnedSince(start), 5.f, 1e-3f);
}

TEST_F(Hiding, ChaseSwitchesTheMusic) {
  load();
  SoundContr* music = player->soundController.get();
  ASSERT_NE(music, nullptr);
  frames(1);
  EXPECT_EQ(music->musicAudio->clip, music->musicClip);
  EXPECT_TRUE(music->musicAudio->isPlaying());
  // The chase flag is set by hand, with no neighbor in the scene. One frame must be enough for the
  // sound controller to change the clip and have it playing.
  player->isChased = true;
  frames(1);
  EXPECT_EQ(music->musicAudio->clip, music->catchClip);
  EXPECT_TRUE(music->musicAudio->isPlaying());
  EXPECT_FLOAT_EQ(music->musicAudio->volume, 1.f);  // the stored music volume
}

class LevelEnd : public GameScene {
 protected:
  // Seconds from now until the win panel shows, or -1 within `limit`.
  float secondsUntilWinPanel(float limit = 25.f) {
    // The panel is checked before each step, so a panel already on screen gives 0 and f is the
    // number of frames that have passed. The default limit of 25 s leaves room beyond the longest
    // delay in the tests, 20 s.
    for (int f = 0; f <= static_cast<int>(limit * 60.f); ++f) {
      if (shown(hud->winPanel.get())) return f / 60.f;
      frames(1);
    }
    return -1.f;
  }
};

TEST_F(LevelEnd, CaughtWhileCarrying) {
  load(
      "  - name: Crate\n"
      "    tag: Pick\n"
      "    position: [0, 1.65, 1.2]\n"
      "    scale: [0.4, 0.4, 0.4]\n"
      "    components: [{type: BoxCollider}, {type: Rigidbody, useGravity: false}]\n");
  ASSERT_TRUE(press(hud->pickButton.get()));
  GameObject* crate = GameObject::find("Crate");
  // Being caught must also take the carried crate out of the scene and hide all seven play
  // controls, both at once and not with the panel.
  player->GameOver();
  EXPECT_TRUE(player->isGameOver);
  EXPECT_FALSE(crate->activeSelf());
  for (auto* c : {&hud->playControl1, &hud->playControl2, &hud->playControl3, &hud->playControl4,
                  &hud->playControl5, &hud->playControl6, &hud->playControl7})
    EXPECT_FALSE(shown(c->get()));
  // The two waits bracket the delay: no panel after 3.4 s, a panel by 3.6 s.
  seconds(3.4f);
  EXPECT_FALSE(shown(hud->gameOverPanel.get()));
  seconds(0.2f);
  EXPECT_TRUE(shown(hud->gameOverPanel.get()));
}

TEST_F(LevelEnd, EachLevelRuleWinsAfterItsDelay) {
  // The lock and home acts go through the scene, by a button press or by standing in the home
  // area. The two switch acts call the player's methods directly, so no activation place or item
  // is needed.
  enum class Act { Lock, SwitchOff, HomeWithLoot, HomeWithoutLoot, SwitchOn };
  struct Case {
    const char* level;
    Act act;
    float delay;  // -1: no win
  } cases[] = {
      {"1", Act::Lock, 5.f},           {"12", Act::Lock, 10.f},          {"5", Act::Lock, -1.f},
      {"3", Act::SwitchOff, 5.f},      {"5", Act::SwitchOff, -1.f},      {"2", Act::HomeWithLoot, 5.f},
      {"2", Act::HomeWithoutLoot, -1}, {"3", Act::HomeWithLoot, -1.f},   {"15", Act::HomeWithLoot, 15.f},
      {"5", Act::SwitchOn, 15.f},      {"6", Act::SwitchOn, 20.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " action " << static_cast<int>(c.act));
    // The saved progress outlives a scene load. Without this reset, the win on level 12 would
    // leave 12 stored and the next case, which expects 0 after no win, would fail.
    PlayerPrefs::SetInt("CompletedLevels", 0);
    load(std::string(kLockedDoor) +
             "  - {prefab: prefabs/home, position: [0, 0, -5]}\n"
             "  - {name: Finale, active: false}\n"
             "  - {name: Machine}\n",
         c.level);
    // Both references are filled in after each load and before the act, because the switch acts
    // and level 15's ending work on these objects.
    player->finaleObject = FindObjectByPath("Finale");
    player->activationObject = FindObjectByPath("Machine");
    switch (c.act) {
      case Act::Lock:
        player->hasKey = true;
        aimAt(GameObject::find("Padlock"));
        ASSERT_TRUE(press(hud->lockButton.get()));
        break;
      case Act::SwitchOff:
        player->DisActivateObject();
        break;
      case Act::HomeWithLoot:
      case Act::HomeWithoutLoot:
        player->hasLoot = c.act == Act::HomeWithLoot;
        standAt(Vec3(0.f, 0.f, -5.f));
        break;
      case Act::SwitchOn:
        player->ActivateObject();
        EXPECT_TRUE(FindObjectByPath("Machine")->activeSelf());
        break;
    }
    // On level 15 the finale object appears and the controls change as soon as the player is home,
    // well before the panel, so this is checked before the wait.
    if (std::string(c.level) == "15" && c.act == Act::HomeWithLoot) {
      EXPECT_TRUE(FindObjectByPath("Finale")->activeSelf());
      EXPECT_TRUE(shown(hud->playControl7.get()));
      EXPECT_FALSE(shown(hud->playControl5.get()));
    }
    // The count starts once the act has returned. The tolerance of 0.1 s below is six frames.
    float took = secondsUntilWinPanel();
    if (c.delay < 0) {
      // An exact comparison is fine here, as -1 is returned as a constant and not calculated.
      EXPECT_EQ(took, -1.f);
      EXPECT_FALSE(player->levelWon);
      EXPECT_EQ(PlayerPrefs::GetInt("CompletedLevels"), 0);
    } else {
      EXPECT_NEAR(took, c.delay, 0.1f);
      EXPECT_TRUE(player->levelWon);
      EXPECT_EQ(PlayerPrefs::GetInt("CompletedLevels"), std::stoi(c.level));
    }
  }
}

TEST_F(LevelEnd, CompletedLevelsNeverGoesDown) {
  struct Case {
    int stored;
    const char* level;
    int after;
  } cases[] = {{9, "7", 9}, {9, "10", 10}, {0, "2", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // The old progress has to be stored before the win, which compares it with the level just
    // finished: 9 stays 9 after level 7 but becomes 10 after level 10.
    PlayerPrefs::SetInt("CompletedLevels", c.stored);
    load("  - {prefab: prefabs/home, position: [0, 0, -5]}\n", c.level);
    player->hasLoot = true;
    standAt(Vec3(0.f, 0.f, -5.f));
    // The win and the saved progress are there on arrival, without waiting for the panel's 5 s
    // delay.
    EXPECT_TRUE(player->levelWon);
    EXPECT_EQ(PlayerPrefs::GetInt("CompletedLevels"), c.after);
    // Entering home again wins again: the same value, another panel.
    standAt(Vec3(0.f, 0.f, 5.f));
    standAt(Vec3(0.f, 0.f, -5.f));
    EXPECT_EQ(PlayerPrefs::GetInt("CompletedLevels"), c.after);
  }
}

TEST_F(LevelEnd, BannerIsRequestedWithTheEndPanels) {
  struct Case {
    const char* what;
    bool caught;
    float delay;
  } cases[] = {{"caught", true, 3.5f}, {"won", false, 5.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine fresh;  // one ad manager per run, as the game has
    ASSERT_NE(CreateAdManager(fresh), nullptr);
    std::string error;
    // The scene is loaded without the fixture's load() so that it runs in the fresh engine. Level
    // 3 serves both cases, since switching the object off wins there and being caught does not
    // depend on the goal. The ground's top face is at y = 0.
    ASSERT_TRUE(SceneManager::LoadSceneTextNow(
        "objects:\n  - {name: Ground, position: [0, -0.5, 0], scale: [40, 1, 40], components: [{type: BoxCollider}]}\n"
        "  - {prefab: prefabs/player, position: [0, 0.95, 0]}\n  - {prefab: prefabs/canvas}\n",
        error, "3"))
        << error;
    auto step = [&](float s) {
      // Rounding to the nearest frame keeps a float error from costing a frame: 3.3 s must be 198
      // steps, not 197.
      for (int i = 0; i < static_cast<int>(std::lround(s * 60.f)); ++i) fresh.step(1.0 / 60.0);
    };
    step(3.f);  // the ad SDKs start up
    auto* fpc = GameObject::find("Player")->getComponent<FirstPersonController>();
    AdSimModule* sim = fresh.module<AdSimModule>();
    ASSERT_NE(sim, nullptr);
    // Requests to show a banner from now on (the ad manager may have shown one on its own).
    const std::size_t from = sim->calls().size();
    auto bannerRequests = [&] {
      int n = 0;
      // A banner request can be logged under either of two names, so both are counted from the
      // remembered position on; each comparison adds 0 or 1.
      for (std::size_t i = from; i < sim->calls().size(); ++i)
        n += sim->calls()[i].what == "network.bannerShow" || sim->calls()[i].what == "mediation.showBanner";
      return n;
    };
    if (c.caught) {
      fpc->GameOver();
    } else {
      fpc->DisActivateObject();  // level 3's goal
    }
    // The check falls 0.2 s on each side of the panel's delay: for "caught", none at 3.3 s and
    // exactly one by 3.7 s.
    step(c.delay - 0.2f);
    EXPECT_EQ(bannerRequests(), 0);
    step(0.4f);
    EXPECT_EQ(bannerRequests(), 1);
  }
}

}  // namespace
