// Breakable windows: the real window prefab, hit by real bodies and the player's motor.
#include <gtest/gtest.h>

#include <string>

#include "house/break_glass_logic.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs.h"
#include "platform/scene.h"

using namespace hh;

namespace {

// The tests load a window standing on a floor, send bodies at it in fixed steps of a sixtieth of a
// second, then read the broken flag, the pane and shard objects and the audio sources on the
// window. SetUp fills window and glass, and can() makes the bodies. Tests with several cases call
// SetUp again for each one, which loads a new whole window and looks both pointers up afresh.
constexpr double kFrame = 1.0 / 60.0;

// A window in a gap facing +Z at the origin, standing on a floor; the stored sound volume is 0.6.
class BreakGlass : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(SceneManager::LoadSceneTextNow(R"(
objects:
  - name: Floor
    position: [0, -0.1, 0]
    components:
      - {type: BoxCollider, size: [20, 0.2, 20]}
  - prefab: prefabs/window
    name: Window
)",
                                               err, "GlassScene"))
        << err;
    // Stored before the first step; the break sound is later expected to play at this volume.
    PlayerPrefs::SetFloat("Volume", 0.6f);
    step(2);
    window = GameObject::find("Window");
    ASSERT_NE(window, nullptr);
    glass = window->getComponent<BreakGlassLogic>();
    ASSERT_NE(glass, nullptr);
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(kFrame);
  }

  // The defaults describe a body that breaks the glass: tagged Pick, with gravity on. The layer
  // stays Pick whatever the tag, so a case with another tag differs in the tag alone.
  Rigidbody* can(const Vec3& at, const Vec3& velocity, bool gravity = true, const char* tag = "Pick") {
    GameObject* go = engine.createGameObject("Can");
    go->setTag(tag);
    go->setLayer(layers::Pick);
    go->transform().setPosition(at);
    go->addComponent<BoxCollider>()->size = Vec3(0.14f, 0.2f, 0.14f);
    auto* rb = go->addComponent<Rigidbody>();
    rb->useGravity = gravity;
    rb->setVelocity(velocity);
    return rb;
  }

  // Breaking adds the sound source to the window, so this goes from 0 to 1 and would show a second
  // break as 2.
  int sourcesOnWindow() const { return static_cast<int>(window->getComponents<AudioSource>().size()); }

  Engine engine;
  GameObject* window = nullptr;
  BreakGlassLogic* glass = nullptr;
};

TEST_F(BreakGlass, StartsWholeWithItsShardsPutAway) {
  ASSERT_TRUE(glass->intactGlass);
  ASSERT_TRUE(glass->brokenGlass);
  EXPECT_EQ(glass->intactGlass->name(), "Pane");
  EXPECT_EQ(glass->brokenGlass->name(), "Shards");
  EXPECT_TRUE(glass->intactGlass->activeSelf());
  EXPECT_FALSE(glass->brokenGlass->activeSelf());
  EXPECT_FALSE(glass->isBroken);
  EXPECT_EQ(sourcesOnWindow(), 0);
}

TEST_F(BreakGlass, ADroppedOrThrownPickBreaksIt) {
  // The starting speeds run from about 7 m/s down to rest, so a hard throw is not required for a
  // break.
  struct Case {
    const char* what;
    Vec3 from, velocity;
  } cases[] = {
      {"thrown from the room", {0.f, 1.5f, 2.f}, {0.f, 1.f, -7.f}},
      {"dropped onto the sill side", {0.2f, 2.05f, 0.25f}, {0.f, 0.f, 0.f}},
      {"slow lob", {0.f, 1.6f, 0.9f}, {0.f, 0.5f, -1.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    can(c.from, c.velocity);
    // One second is ample: the thrown can covers its 2 m at 7 m/s in about 17 frames. It is also
    // well short of the eight seconds after which the shards are removed.
    step(60);
    EXPECT_TRUE(glass->isBroken);
    EXPECT_FALSE(glass->intactGlass->activeSelf());
    ASSERT_TRUE(glass->brokenGlass);
    EXPECT_TRUE(glass->brokenGlass->activeSelf());
    ASSERT_TRUE(glass->breakAudio);
    EXPECT_FLOAT_EQ(glass->breakAudio->volume, 0.6f);
    ASSERT_TRUE(glass->breakAudio->clip);
    EXPECT_EQ(glass->breakAudio->clip->name(), "sounds/glass_break");
    EXPECT_EQ(sourcesOnWindow(), 1);
  }
}

TEST_F(BreakGlass, CarriedThingsTheWrongTagAndThePlayerLeaveItWhole) {
  struct Case {
    const char* what;
    bool gravity;
    const char* tag;
  } cases[] = {{"carried (gravity off)", false, "Pick"}, {"not a throwable", true, "Untagged"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Held at the hold point, carried straight through the volume up to the glass.
    Rigidbody* rb = can({0.f, 1.5f, 1.2f}, vec3::zero, c.gravity, c.tag);
    // A carried body is kinematic and moves only where the loop puts it; the untagged one stays a
    // normal moving body.
    rb->isKinematic = !c.gravity;
    for (int i = 0; i < 40; ++i) {
      // The carried can goes from z = 1.2 to 1.2 - 0.025 * 39 = 0.225, stopping just short of the
      // pane's plane. The other has its velocity set anew every frame, which also wipes out the
      // fall gravity has added.
      if (!c.gravity) rb->transform().setPosition(Vec3(0.f, 1.5f, 1.2f - 0.025f * static_cast<float>(i)));
      else rb->setVelocity(Vec3(0.f, 0.f, -3.f));
      step();
    }
    EXPECT_FALSE(glass->isBroken);
    EXPECT_TRUE(glass->intactGlass->activeSelf());
    EXPECT_EQ(sourcesOnWindow(), 0);
  }
  // The player walks up against the pane (his motor enters the volume).
  SetUp();
  GameObject* player = engine.createGameObject("Player");
  player->setTag("Player");
  player->setLayer(layers::Player);
  player->transform().setPosition(Vec3(0.f, 1.0f, 1.5f));
  auto* cc = player->addComponent<CharacterController>();
  cc->radius = 0.3f;
  cc->height = 1.8f;
  for (int i = 0; i < 90; ++i) {
    // Ninety moves of 0.03 ask for 2.7 m from z = 1.5, more than the way to the pane, so he ends
    // up pushing against it. The small downward part keeps him on the floor.
    cc->Move(Vec3(0.f, -0.05f, -0.03f));
    step();
  }
  // Without this check, a player who got stuck on the way would also leave the glass whole and the
  // test would prove nothing.
  EXPECT_LT(player->transform().position().z, 0.6f) << "he reached the volume";
  EXPECT_FALSE(glass->isBroken);
  EXPECT_TRUE(glass->intactGlass->activeSelf());
}

TEST_F(BreakGlass, BreaksOnlyOnceAndTheShardsGoAfterEightSeconds) {
  can({0.f, 1.5f, 2.f}, {0.f, 1.f, -7.f});
  // Stepping stops on the frame of the break, so the waits below are counted from it; the limit of
  // 60 ends the loop if nothing breaks.
  int frames = 0;
  while (!glass->isBroken && frames < 60) step(), ++frames;
  ASSERT_TRUE(glass->isBroken);
  // Kept to compare identity: a second break that replaced the source would change the pointer
  // even if the count stayed at one.
  AudioSource* first = glass->breakAudio.get();
  // A second can flies through where the pane was.
  can({0.1f, 1.5f, 2.f}, {0.f, 1.f, -7.f});
  step(60);
  EXPECT_EQ(glass->breakAudio.get(), first);
  EXPECT_EQ(sourcesOnWindow(), 1);
  EXPECT_FALSE(glass->intactGlass->activeSelf());
  // 8 s after the break the shards are gone; the window and its sound stay.
  step(static_cast<int>(6.9 * 60));
  // The 60 frames above count too: 1 + 6.9 = 7.9 s since the break, just before the limit. The
  // next 0.2 s carries it to 8.1 s.
  EXPECT_TRUE(glass->brokenGlass);
  step(static_cast<int>(0.2 * 60));
  // The reference tests false once its object has been destroyed, so this checks removal and not
  // merely hiding.
  EXPECT_FALSE(glass->brokenGlass);
  EXPECT_NE(GameObject::find("Window"), nullptr);
  EXPECT_TRUE(glass->breakAudio);
}

}  // namespace
