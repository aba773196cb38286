// The showcase and its menu as shipped: the real scene files through the real loader, the keys
// pressed as a player would.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow/menu_button.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/physics/physics_module.h"
#include "platform/scene.h"
#include "samples/agent.h"
#include "samples/camera_follow.h"
#include "samples/ragdoll_toggle.h"

using namespace hh;

namespace {

// Each test gets a fresh engine with the showcase loaded. A failed assertion in SetUp keeps the
// test body from running on a half-loaded scene.
class Showcase : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(SceneManager::LoadBuildList(ContentPath("scenes.yaml"), err)) << err;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Showcase", err)) << err;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(1.0 / 60.0);
  }
  // The step after the simulated key lets the components react before the caller checks anything.
  void press(const char* key) {
    Input::SimulateKeyDown(key);
    run(1);
  }
  // Looks the walkers up by name on each call, always in the order 1 to 12. A missing one is
  // skipped without a failure, so a caller that needs all twelve has to check the size.
  std::vector<RagdollToggle*> walkers() {
    std::vector<RagdollToggle*> out;
    for (int i = 1; i <= 12; ++i)
      if (GameObject* go = GameObject::find("Walker" + std::to_string(i))) out.push_back(go->getComponent<RagdollToggle>());
    return out;
  }

  Engine engine;
};

}  // namespace

TEST_F(Showcase, ADozenWanderersWalkTheCourtyardSomeArmed) {
  std::vector<Vec3> start;
  for (auto* w : walkers()) start.push_back(w->transform().position());
  ASSERT_EQ(start.size(), 12u);
  run(8 * 60);
  int moved = 0, armed = 0;
  // Same lookup order as for `start`, so index i means the same walker in both lists.
  auto all = walkers();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (glm::distance(all[i]->transform().position(), start[i]) > 1.f) ++moved;
    auto* agent = all[i]->getComponent<Agent>();
    if (!agent->isArmed) continue;
    ++armed;
    Transform* hand = agent->animController->GetBoneTransform(HumanBodyBones::RightHand);
    ASSERT_NE(hand, nullptr);
    Transform* weapon = hand->find("Weapon");
    ASSERT_NE(weapon, nullptr) << "the weapon rides in the right hand";
    EXPECT_EQ(weapon->localPosition(), Vec3(0.f));
    // Attached before the first pose, while the hand was at rest: a quarter turn to the left.
    EXPECT_GT(std::abs(glm::dot(weapon->localRotation(), AngleAxis(-90.f, vec3::up))), 0.9999f);
  }
  // Three of the twelve may be within one unit of their start after eight seconds, for instance
  // while waiting or on the way back.
  EXPECT_GE(moved, 9);
  EXPECT_GT(armed, 0);
  EXPECT_LT(armed, 12);
}

// A single press has to reach every walker, and a second one has to undo it for all of them.
TEST_F(Showcase, RDropsEveryoneIntoRagdollAndBackAndSpaceMovesTheCamera) {
  run(60);
  press("r");
  for (auto* w : walkers()) EXPECT_TRUE(w->isRagdoll);
  run(60);
  press("r");
  for (auto* w : walkers()) {
    EXPECT_FALSE(w->isRagdoll);
    EXPECT_TRUE(w->getComponent<Agent>()->enabled());
  }
  auto* cam = GameObject::find("MainCamera")->getComponent<CameraFollow>();
  // The camera must be on the first walker beforehand, or the move to Walker2 would not show a
  // single step through the list.
  EXPECT_EQ(cam->target.get(), GameObject::find("Walker1"));
  press("space");
  EXPECT_EQ(cam->target.get(), GameObject::find("Walker2"));
}

TEST_F(Showcase, EscapeLeavesForTheMenuWhoseButtonComesBack) {
  run(2);
  press("escape");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "SchoolSceneMenu");
  // The press that left the showcase is over: the menu does not take it for a held key.
  run(2);
  auto* button = GameObject::find("ShowcaseButton")->getComponent<MenuButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->sceneName, "Showcase");
  EXPECT_FALSE(engine.quitRequested());
  // Calls the handler directly instead of simulating a pointer click; one more frame is enough for
  // the scene to change.
  button->ButtonClick();
  run(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Showcase");
}

// The same key that leaves the showcase ends the program here. The menu is loaded directly, so no
// earlier escape press is involved.
TEST_F(Showcase, EscapeHeldOnTheMenuQuits) {
  std::string err;
  ASSERT_TRUE(SceneManager::LoadSceneNow("SchoolSceneMenu", err)) << err;
  run(2);
  // Checked before the press too, so that the request seen afterwards can only come from the key.
  EXPECT_FALSE(engine.quitRequested());
  press("escape");
  EXPECT_TRUE(engine.quitRequested());
}
