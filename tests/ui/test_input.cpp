/*
 * Checks what game code reads from the input layer, frame by frame. Most tests feed input between
 * steps or from a module's beginFrame, call `e.step`, and let a probe component copy the button,
 * key and axis state in its Update; the copies are then compared with the expected values. Input
 * has to be fed before the step that should see it, since presses and swipes last for one frame.
 * The last test covers the same calls when no engine exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"
#include "platform/script.h"

using namespace hh;

namespace {

// What the game's Update would see of the input, frame by frame.
struct InputProbe : Component {
  // One frame's readings. `lookLayer` and `lookPackage` are the same axis name, Horizontal1, read
  // through CrossPlatformInput and OnScreenInput, which keep separate values.
  struct Seen {
    bool down, held, up;
    float axis;
    bool keyDown, key;
    float lookLayer, lookPackage;
  };
  std::vector<Seen> frames;
  void Update() override {
    // The braces fill Seen by position, so the order here must follow its members.
    frames.push_back({CrossPlatformInput::GetButtonDown("Jump"), CrossPlatformInput::GetButton("Jump"),
                      CrossPlatformInput::GetButtonUp("Jump"), CrossPlatformInput::GetAxis("Horizontal"),
                      Input::GetKeyDown("escape"), Input::GetKey("escape"), CrossPlatformInput::GetAxis("Horizontal1"),
                      OnScreenInput::GetAxis("Horizontal1")});
  }
};

// Feeds input from inside the frame, as the window's event pump does.
struct InFrameFeeder : EngineModule {
  // Runs in the next beginFrame and is then cleared, so one assignment feeds one frame.
  std::function<void()> feed;
  int order() const override { return 0; }
  void beginFrame() override {
    if (feed) feed();
    feed = nullptr;
  }
};

}  // namespace

TEST(InputLayer, ButtonsAndAxesOverFrames) {
  // `before` runs ahead of the step; the other members are what Update must see during that step.
  struct Step {
    std::function<void()> before;  // between frames
    bool down, held, up;
    float axis;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // PressButton lets go by itself after one frame, while SetButton holds until it is told false.
  auto press = [] { CrossPlatformInput::PressButton("Jump"); };
  auto hold = [] { CrossPlatformInput::SetButton("Jump", true); };
  auto release = [] { CrossPlatformInput::SetButton("Jump", false); };
  auto none = [] {};
  // In the tap case both changes arrive before one step, so the frame sees down and up together
  // while held is already false; code that polls held alone would miss the tap. An axis set to 3
  // reads back as 1.
  const std::vector<Case> cases = {
      {"press lasts one frame", {{press, true, true, false, 0}, {none, false, false, false, 0}}},
      {"held button: down once, up on release",
       {{hold, true, true, false, 0}, {none, false, true, false, 0}, {release, false, false, true, 0},
        {none, false, false, false, 0}}},
      {"tap between two frames still counts as down",
       {{[&] { hold(); release(); }, true, false, true, 0}, {none, false, false, false, 0}}},
      {"holding twice is one down", {{hold, true, true, false, 0}, {hold, false, true, false, 0}}},
      {"axis holds until changed",
       {{[] { CrossPlatformInput::SetAxis("Horizontal", 0.5f); }, false, false, false, 0.5f},
        {none, false, false, false, 0.5f},
        {[] { CrossPlatformInput::SetAxis("Horizontal", 3.f); }, false, false, false, 1.f},
        {[] { CrossPlatformInput::SetAxis("Horizontal", 0.f); }, false, false, false, 0.f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case drops the input state. The "holding twice" case ends with Jump
    // still held, and the next one expects it released.
    Engine e;
    auto* probe = e.createGameObject("Probe")->addComponent<InputProbe>();
    for (const Step& s : c.steps) {
      s.before();
      e.step(1.0 / 60.0);
      const auto& seen = probe->frames.back();
      EXPECT_EQ(seen.down, s.down);
      EXPECT_EQ(seen.held, s.held);
      EXPECT_EQ(seen.up, s.up);
      EXPECT_FLOAT_EQ(seen.axis, s.axis);
    }
  }
}

TEST(InputLayer, PressDuringTheFrameCountsForThatFrameOnly) {
  Engine e;
  auto* feeder = e.addModule(std::make_unique<InFrameFeeder>());
  auto* probe = e.createGameObject("Probe")->addComponent<InputProbe>();
  // A step without input, so that frame 0 shows the resting state.
  e.step(1.0 / 60.0);
  feeder->feed = [] {
    CrossPlatformInput::PressButton("Jump");
    Input::SimulateKeyDown("escape");
    OnScreenInput::AddSwipe(4.f, 0.f);
  };
  e.step(1.0 / 60.0);
  // The feeder has cleared its function by now, so this frame gets no input and the press, key and
  // swipe must all be gone.
  e.step(1.0 / 60.0);
  ASSERT_EQ(probe->frames.size(), 3u);
  EXPECT_FALSE(probe->frames[0].down);
  EXPECT_TRUE(probe->frames[1].down);
  EXPECT_TRUE(probe->frames[1].keyDown);
  EXPECT_TRUE(probe->frames[1].key);
  EXPECT_FLOAT_EQ(probe->frames[1].lookPackage, 4.f);
  EXPECT_FALSE(probe->frames[2].down);
  EXPECT_FALSE(probe->frames[2].keyDown);
  EXPECT_FALSE(probe->frames[2].key);
  EXPECT_FLOAT_EQ(probe->frames[2].lookPackage, 0.f);
}

TEST(InputLayer, MouseLookTurnsAlikeInBothLookRules) {
  // Swipe rule: degrees = package axis x sensitivity / 20; joystick rule: layer axis x sensitivity.
  Engine e;
  auto* probe = e.createGameObject("Probe")->addComponent<InputProbe>();
  auto* input = e.module<InputModule>();
  ASSERT_NE(input, nullptr);
  const float sensitivity = 4.9f;
  for (float dx : {1.f, 37.f, -250.f}) {
    SCOPED_TRACE(dx);
    input->addMouseMotion(dx, 0.f);
    e.step(1.0 / 60.0);
    const auto& seen = probe->frames.back();
    // Two zeros would pass the comparison below, so the motion must first be seen to arrive.
    EXPECT_NE(seen.lookLayer, 0.f);
    // The sensitivity cancels out: the package value must be 20 times the layer value, for example
    // 20 against 1.
    EXPECT_NEAR(seen.lookLayer * sensitivity, seen.lookPackage * sensitivity / 20.f, 1e-4f);
    // Large flicks are not cut at 1: they are one frame's turn.
    if (dx == -250.f) {
      EXPECT_LT(seen.lookLayer, -1.f);
    }
  }
  // A step without motion: the turn must not carry over into it.
  e.step(1.0 / 60.0);
  EXPECT_EQ(probe->frames.back().lookLayer, 0.f);
  EXPECT_EQ(probe->frames.back().lookPackage, 0.f);
  // Moving the mouse up the screen looks up.
  input->addMouseMotion(0.f, -10.f);
  e.step(1.0 / 60.0);
  // Read straight after the step, because the probe does not record the vertical axis.
  EXPECT_GT(CrossPlatformInput::GetAxis("Vertical1"), 0.f);
  EXPECT_GT(OnScreenInput::GetAxis("Vertical1"), 0.f);
}

TEST(InputLayer, ScriptCommands) {
  Engine e;
  auto* probe = e.createGameObject("Probe")->addComponent<InputProbe>();
  auto run = [](std::string name, std::vector<std::string> args, std::string* errorOut = nullptr) {
    const ScriptHandler* h = ScriptCommands::Find(name);
    EXPECT_NE(h, nullptr) << name;
    std::string error;
    // The EXPECT above does not stop the test, so the null check keeps a missing handler from
    // being called.
    bool ok = h && (*h)(ScriptCommand{name, std::move(args), "test.script:1"}, error);
    if (errorOut) *errorOut = error;
    return ok;
  };
  EXPECT_TRUE(run("axis", {"Horizontal", "-0.25"}));
  EXPECT_TRUE(run("press", {"Jump"}));
  EXPECT_TRUE(run("key", {"escape"}));
  e.step(1.0 / 60.0);
  EXPECT_FLOAT_EQ(probe->frames.back().axis, -0.25f);
  EXPECT_TRUE(probe->frames.back().down);
  EXPECT_TRUE(probe->frames.back().keyDown);
  // The arguments are joined with a space into one key name, "left shift".
  EXPECT_TRUE(run("key", {"left", "shift"}));
  e.step(1.0 / 60.0);
  EXPECT_TRUE(Input::GetKeyDown("left shift"));

  std::string error;
  // A value that is not a number fails the command, and the message must repeat the offending
  // word.
  EXPECT_FALSE(run("axis", {"Horizontal", "fast"}, &error));
  EXPECT_NE(error.find("fast"), std::string::npos);
  EXPECT_FALSE(run("key", {"hyperspace"}, &error));
  EXPECT_NE(error.find("hyperspace"), std::string::npos);
}

TEST(InputLayer, NoEngineReadsNothing) {
  // Holds only if the engines of earlier tests have cleared the current pointer on destruction.
  EXPECT_EQ(Engine::currentOrNull(), nullptr);
  CrossPlatformInput::PressButton("Jump");
  EXPECT_FALSE(CrossPlatformInput::GetButton("Jump"));
  EXPECT_EQ(CrossPlatformInput::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(OnScreenInput::GetAxis("Horizontal1"), 0.f);
}
