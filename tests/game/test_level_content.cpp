// Level 1 as shipped: the house, its goal and the scene invariants the player's code relies on.
#include <set>

#include "house/door_contr_script.h"
#include "house/hiding_cam.h"
#include "house/lock_control.h"
#include "platform/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "player/sound_contr.h"
#include "tests/game/game_scene.h"

using namespace hh;
using hh::gametest::GameScene;

namespace {

// Loads level 1 through the real build list and checks that its objects fit together the way the
// game code looks them up. SetUp loads the list, then the scene, then fetches the player and the
// HUD and runs two frames. One test follows fixed paths and fields from those two objects. The
// other sends a single visitor over the object tree with everyObject(), checks each tagged object
// on the way and compares the totals at the end.
class LevelOne : public GameScene {
 protected:
  void SetUp() override {
    GameScene::SetUp();
    std::string error;
    // The build list comes first, because the level is then asked for by name alone. A fatal
    // failure in SetUp keeps gtest from running the test body, so the tests can rely on player and
    // hud having been looked up.
    ASSERT_TRUE(SceneManager::LoadBuildList(ContentPath("scenes.yaml"), error)) << error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("1", error)) << error;
    player = GameObject::find("Player")->getComponent<FirstPersonController>();
    hud = GameObject::find("Canvas")->getComponent<UIGameControl>();
    frames(2);
  }
  template <class F>
  static void everyObject(F f) {
    // Walks depth first with its own stack instead of recursion. A parent is visited before its
    // children, and the children are read after f returns, so f must not destroy the object it is
    // given.
    std::vector<Transform*> stack;
    for (GameObject* g : FindRoots()) stack.push_back(&g->transform());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      f(t->gameObject());
      for (std::size_t i = 0; i < t->childCount(); ++i) stack.push_back(t->child(i));
    }
  }
  static std::vector<GameObject*> FindRoots() {
    std::vector<GameObject*> roots;
    // Just these root names are searched, and a missing one is skipped silently. Objects under a
    // new root stay out of the totals until its name is added here.
    for (const char* n : {"Player", "Canvas", "House", "Settings", "Sun", "Garden"})
      if (GameObject* g = FindObjectByPath(n)) roots.push_back(g);
    return roots;
  }
};

TEST_F(LevelOne, PlayerAndHudAreWiredAsTheCodeExpects) {
  EXPECT_EQ(player->levelNumber, 1);
  EXPECT_TRUE(player->compareTag("Player"));
  // The order of children matters: the camera has to be the player's first child, and the hold
  // point the camera's only one.
  Transform* first = player->transform().child(0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject()->compareTag("MainCamera"));
  EXPECT_EQ(Camera::main(), player->m_PlayerCamera.get());
  ASSERT_EQ(first->childCount(), 1u);
  EXPECT_EQ(first->child(0)->gameObject(), player->holdPoint.get());
  EXPECT_NE(player->soundController.get(), nullptr);
  EXPECT_GE(player->m_FootstepSounds.size(), 2u);
  // Every element of the HUD record is set.
  for (auto f : {&UIGameControl::staminaBar, &UIGameControl::optionsWindow, &UIGameControl::tasksWindow,
                  &UIGameControl::introObject, &UIGameControl::playControl1, &UIGameControl::playControl2,
                  &UIGameControl::playControl3, &UIGameControl::gameOverPanel, &UIGameControl::winPanel,
                  &UIGameControl::itemIndicator, &UIGameControl::eatButton, &UIGameControl::keyIndicator,
                  &UIGameControl::lockButton, &UIGameControl::hideButton, &UIGameControl::unhideButton,
                  &UIGameControl::doorButton, &UIGameControl::activateButton, &UIGameControl::deactivateButton,
                  &UIGameControl::playControl4, &UIGameControl::playControl5, &UIGameControl::playControl6,
                  &UIGameControl::playControl7})
    EXPECT_NE((hud->*f).get(), nullptr);
  // A braced list in a range-for needs one common type, so the slider members cannot join the list
  // above.
  for (auto s : {&UIGameControl::sensitivitySlider, &UIGameControl::volumeSlider, &UIGameControl::musicSlider,
                  &UIGameControl::staminaSlider, &UIGameControl::throwPowerSlider})
    EXPECT_NE((hud->*s).get(), nullptr);
  EXPECT_NE(hud->pickButton.get(), nullptr);
  EXPECT_NE(hud->throwButton.get(), nullptr);
  EXPECT_NE(hud->foodCountText.get(), nullptr);
  EXPECT_FLOAT_EQ(hud->throwPowerSlider->maxValue(), 2.3f);
  // What a player sees at the start: play controls, no context buttons, no panels.
  EXPECT_TRUE(shown(hud->playControl1.get()));
  for (GameObject* g : {hud->winPanel.get(), hud->gameOverPanel.get(), hud->doorButton.get(), hud->lockButton.get(),
                        hud->throwButton->gameObject(), hud->staminaBar.get()})
    EXPECT_FALSE(shown(g)) << g->name();
}

TEST_F(LevelOne, TheHouseHoldsEverythingItsGoalNeeds) {
  int lockedDoors = 0, doors = 0, beds = 0, throwables = 0, food = 0, windows = 0, waypoints = 0;
  // Starts below any accepted height, so a level without a key fails the final check instead of
  // passing unnoticed.
  float keyHeight = -1.f;
  std::set<std::string> storeys;
  everyObject([&](GameObject* g) {
    const std::string& n = g->name();
    // rfind with position 0 is a prefix test, and the set keeps one entry per distinct storey
    // name.
    if (n.rfind("Storey", 0) == 0) storeys.insert(n);
    // A tagged part on the aim layer may have the door script on itself or on a parent. Only the
    // object that carries the script is counted, so a door made of several tagged parts adds one.
    if (g->compareTag("Door") && g->layer() == LayerMask::NameToLayer("DoorMainLayer")) {
      EXPECT_NE(g->getComponentInParent<DoorContrScript>(), nullptr) << n;
      if (auto* d = g->getComponent<DoorContrScript>()) {
        ++doors;
        lockedDoors += d->isUnlocked ? 0 : 1;
      }
    }
    if (g->compareTag("Lock")) {
      EXPECT_NE(g->getComponent<LockControl>(), nullptr);
      EXPECT_TRUE(g->getComponent<Rigidbody>()->isKinematic);
      EXPECT_EQ(g->layer(), LayerMask::NameToLayer("LockLayer"));
    }
    if (g->compareTag("Pick")) {
      EXPECT_NE(g->getComponent<Rigidbody>(), nullptr) << n;
      ++throwables;
    }
    if (n == "Bed") {
      EXPECT_NE(g->getComponent<HidingCam>(), nullptr);
      // The hiding camera must be the bed's first child, since it is looked up by index.
      EXPECT_NE(g->transform().child(0)->gameObject()->getComponent<Camera>(), nullptr);
      ++beds;
    }
    if (n == "Key") keyHeight = g->transform().position().y;
    if (g->compareTag("Donut")) ++food;
    if (n == "Window") ++windows;
    if (g->compareTag("Waypoint")) ++waypoints;
  });
  EXPECT_GE(storeys.size(), 2u);
  // An exact count, unlike the lower bounds below it: more beds or food may be added freely, but a
  // second locked door breaks this test.
  EXPECT_EQ(lockedDoors, 1);
  EXPECT_GE(doors, 5);
  EXPECT_GE(beds, 2);
  EXPECT_GE(throwables, 3);
  EXPECT_GE(food, 1);
  EXPECT_GE(windows, 4);
  EXPECT_GE(waypoints, 4);
  EXPECT_GE(keyHeight, 3.f) << "the key waits upstairs";
}

}  // namespace
