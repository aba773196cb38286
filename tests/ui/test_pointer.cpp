#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/script.h"
#include "platform/ui/onscreen_controls.h"
#include "platform/ui/widgets.h"
#include "tests/ui/ui_test_util.h"

using namespace hh;
using hh::uitest::UiFixture;

namespace {

// Records a button's events.
struct Tally {
  int clicks = 0, downs = 0, ups = 0;
  void watch(Button* b) {
    b->onClick.addListener([this] { ++clicks; });
    b->onPointerDown.addListener([this] { ++downs; });
    b->onPointerUp.addListener([this] { ++ups; });
  }
};

// A HUD record with the kinds of fields the game's HUD has, under a test-only name.
struct UiTestHud : Component {
  Ref<GameObject> pauseButton;
  Ref<Button> pickButton;
  std::vector<Ref<GameObject>> levelButtons;
  Ref<GameObject> unsetButton;
};

}  // namespace

HH_COMPONENT(UiTestHud) {
  r.field("pauseButton", &UiTestHud::pauseButton);
  r.field("pickButton", &UiTestHud::pickButton);
  r.field("levelButtons", &UiTestHud::levelButtons);
  r.field("unsetButton", &UiTestHud::unsetButton);
}

class Pointer : public UiFixture {
 protected:
  void tap(std::int64_t id, Vec2 at) {
    ui->fingerDown(id, at);
    ui->fingerUp(id, at);
  }
  std::vector<std::string> logged;
  void captureLog() {
    Debug::SetObserver([this](std::string_view l) { logged.emplace_back(l); });
  }
  void TearDown() override {
    Debug::SetObserver(nullptr);
    UiFixture::TearDown();
  }
};

TEST_F(Pointer, ClickNeedsReleaseOnTheSameButton) {
  auto* a = place("A", 0, 0, 100, 100)->addComponent<Button>();
  auto* b = place("B", 200, 0, 100, 100)->addComponent<Button>();
  Tally ta, tb;
  ta.watch(a);
  tb.watch(b);

  tap(1, {50, 50});
  EXPECT_EQ(ta.clicks, 1);

  // Down on A, slide to B, release there: nobody clicks, A gets its up.
  ui->fingerDown(1, {50, 50});
  EXPECT_TRUE(a->pressed());
  ui->fingerMove(1, {250, 50});
  ui->fingerUp(1, {250, 50});
  EXPECT_EQ(ta.clicks, 1);
  EXPECT_EQ(tb.clicks, 0);
  EXPECT_EQ(ta.downs, 2);
  EXPECT_EQ(ta.ups, 2);
  EXPECT_EQ(tb.downs, 0);
  EXPECT_FALSE(a->pressed());

  // Sliding off and back on still clicks.
  ui->fingerDown(2, {50, 50});
  ui->fingerMove(2, {500, 500});
  ui->fingerMove(2, {60, 60});
  ui->fingerUp(2, {60, 60});
  EXPECT_EQ(ta.clicks, 2);
}

TEST_F(Pointer, HiddenAndDisabledButtonsIgnoreFingersAndScripts) {
  struct Case {
    const char* name;
    bool hideSelf, hideParent, disable, disableComponent;
    const char* logMentions;
  };
  const Case cases[] = {
      {"shown and interactable", false, false, false, false, nullptr},
      {"object hidden", true, false, false, false, "hidden"},
      {"parent hidden", false, true, false, false, "hidden"},
      {"not interactable", false, false, true, false, "not interactable"},
      {"button switched off", false, false, false, true, "no pointer"},
  };
  captureLog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* window = place("Window", 0, 0, 400, 400);
    GameObject* go = place("Close", 10, 10, 100, 100, window);
    auto* b = go->addComponent<Button>();
    Tally t;
    t.watch(b);
    if (c.hideSelf) go->setActive(false);
    if (c.hideParent) window->setActive(false);
    if (c.disable) b->interactable = false;
    if (c.disableComponent) b->setEnabled(false);
    bool expectAct = c.logMentions == nullptr;

    tap(1, {50, 50});
    EXPECT_EQ(t.clicks, expectAct ? 1 : 0);
    EXPECT_EQ(t.downs, expectAct ? 1 : 0);

    logged.clear();
    EXPECT_EQ(UiPointer(go, PointerAction::Click), expectAct);
    EXPECT_EQ(t.clicks, expectAct ? 2 : 0);
    if (!expectAct) {
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_NE(logged[0].find(c.logMentions), std::string::npos) << logged[0];
    }
    engine.destroyImmediate(window);
  }
}

TEST_F(Pointer, DownAndUpFromScriptsAndFingers) {
  auto* run = place("Run", 0, 0, 100, 100)->addComponent<Button>();
  Tally t;
  t.watch(run);
  EXPECT_TRUE(UiPointer(run->gameObject(), PointerAction::Down));
  EXPECT_EQ(t.downs, 1);
  EXPECT_EQ(t.ups, 0);
  frame();
  frame();
  EXPECT_TRUE(UiPointer(run->gameObject(), PointerAction::Up));
  EXPECT_EQ(t.ups, 1);
  EXPECT_EQ(t.clicks, 0);
  // An up without a down is not an up.
  EXPECT_TRUE(UiPointer(run->gameObject(), PointerAction::Up));
  EXPECT_EQ(t.ups, 1);
}

TEST_F(Pointer, TopMostWidgetTakesTheFinger) {
  auto* below = place("Below", 0, 0, 200, 200)->addComponent<Button>();
  auto* above = place("Above", 50, 50, 100, 100)->addComponent<Button>();
  Tally tb, ta;
  tb.watch(below);
  ta.watch(above);
  tap(1, {100, 100});
  EXPECT_EQ(ta.clicks, 1);
  EXPECT_EQ(tb.clicks, 0);
  tap(1, {20, 20});
  EXPECT_EQ(tb.clicks, 1);

  // A window panel over the HUD stops fingers; its own children still take them.
  GameObject* window = place("Window", 0, 0, 400, 400);
  window->addComponent<Panel>();
  auto* close = place("Close", 0, 0, 40, 40, window)->addComponent<Button>();
  Tally tc;
  tc.watch(close);
  tap(1, {100, 100});
  tap(1, {20, 20});
  EXPECT_EQ(ta.clicks, 1);
  EXPECT_EQ(tb.clicks, 1);
  EXPECT_EQ(tc.clicks, 1);

  // A label on a button passes its finger to the button.
  window->setActive(false);
  GameObject* label = place("Label", 0, 0, 100, 100, above->gameObject());
  label->addComponent<Text>()->text = "Go";
  tap(1, {60, 60});
  EXPECT_EQ(ta.clicks, 2);
  // Unless it is made a touch target of its own, which stops the finger there.
  label->getComponent<Text>()->raycastTarget = true;
  tap(1, {60, 60});
  EXPECT_EQ(ta.clicks, 3);  // it still bubbles up to the button it sits on

  // A canvas with a higher sorting order lies on top of the first.
  GameObject* overlay = engine.createGameObject("Overlay");
  overlay->addComponent<Canvas>()->sortingOrder = 5;
  overlay->addComponent<Panel>();
  tap(1, {60, 60});
  EXPECT_EQ(ta.clicks, 3);
  EXPECT_EQ(ui->hitObject({60, 60}), overlay);
}

TEST_F(Pointer, StickButtonAndLookPadTogether) {
  auto* stick = place("Stick", 0, 400, 300, 300)->addComponent<Joystick>();  // centre (150, 550)
  stick->radius = 100.f;
  auto* jump = place("Jump", 1100, 500, 150, 150)->addComponent<VirtualButton>();
  auto* pad = place("Pad", 640, 0, 640, 400)->addComponent<TouchPad>();
  pad->sensitivity = 0.5f;
  ASSERT_EQ(jump->buttonName, "Jump");

  ui->fingerDown(1, {150, 550});
  ui->fingerMove(1, {200, 500});  // half right, half up
  ui->fingerDown(2, {1170, 570});
  ui->fingerDown(3, {900, 200});
  ui->fingerMove(3, {920, 190});  // +20 px right, 10 px up
  EXPECT_EQ(ui->fingerCount(), 3);
  frame();
  EXPECT_FLOAT_EQ(CrossPlatformInput::GetAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(CrossPlatformInput::GetAxis("Vertical"), 0.5f);
  EXPECT_TRUE(CrossPlatformInput::GetButtonDown("Jump"));
  EXPECT_TRUE(CrossPlatformInput::GetButton("Jump"));
  EXPECT_FLOAT_EQ(OnScreenInput::GetAxis("Horizontal1"), 10.f);
  EXPECT_FLOAT_EQ(OnScreenInput::GetAxis("Vertical1"), 5.f);
  // The movement stick and the pad do not feed each other's names.
  EXPECT_EQ(CrossPlatformInput::GetAxis("Horizontal1"), 0.f);

  // Next frame: nothing moved. The stick holds, the button is held but not new, the pad reads 0.
  frame();
  EXPECT_FLOAT_EQ(CrossPlatformInput::GetAxis("Horizontal"), 0.5f);
  EXPECT_FALSE(CrossPlatformInput::GetButtonDown("Jump"));
  EXPECT_TRUE(CrossPlatformInput::GetButton("Jump"));
  EXPECT_EQ(OnScreenInput::GetAxis("Horizontal1"), 0.f);
  EXPECT_EQ(OnScreenInput::GetAxis("Vertical1"), 0.f);

  // Far past the rim: the stick's value is cut to length 1.
  ui->fingerMove(1, {150 + 600, 550 + 800});
  frame();
  Vec2 v{CrossPlatformInput::GetAxis("Horizontal"), CrossPlatformInput::GetAxis("Vertical")};
  EXPECT_NEAR(glm::length(v), 1.f, 1e-5f);
  EXPECT_NEAR(v.x, 0.6f, 1e-5f);
  EXPECT_NEAR(v.y, -0.8f, 1e-5f);

  // Letting go: the stick is back at 0, the button goes up.
  ui->fingerUp(1, {750, 1350});
  ui->fingerUp(2, {1170, 570});
  ui->fingerUp(3, {920, 190});
  frame();
  EXPECT_EQ(CrossPlatformInput::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(CrossPlatformInput::GetAxis("Vertical"), 0.f);
  EXPECT_TRUE(CrossPlatformInput::GetButtonUp("Jump"));
  EXPECT_FALSE(CrossPlatformInput::GetButton("Jump"));
  EXPECT_EQ(ui->fingerCount(), 0);
}

TEST_F(Pointer, HidingHeldControlsReleasesThem) {
  GameObject* controls = place("PlayControls", 0, 0, 1280, 720);
  auto* stick = place("Stick", 0, 400, 300, 300, controls)->addComponent<Joystick>();
  place("Jump", 1100, 500, 150, 150, controls)->addComponent<VirtualButton>();
  ui->fingerDown(1, {250, 550});
  ui->fingerDown(2, {1170, 570});
  frame();
  EXPECT_FLOAT_EQ(CrossPlatformInput::GetAxis("Horizontal"), 1.f);
  EXPECT_TRUE(CrossPlatformInput::GetButton("Jump"));
  controls->setActive(false);
  frame();
  EXPECT_EQ(CrossPlatformInput::GetAxis("Horizontal"), 0.f);
  EXPECT_FALSE(CrossPlatformInput::GetButton("Jump"));
  EXPECT_FALSE(stick->held());
}

TEST_F(Pointer, AtMostTenFingersAndEachOnlyOnce) {
  for (int i = 0; i < UIModule::kMaxFingers; ++i) EXPECT_TRUE(ui->fingerDown(i, {1, 1}));
  EXPECT_FALSE(ui->fingerDown(99, {1, 1}));
  EXPECT_FALSE(ui->fingerDown(3, {1, 1}));
  EXPECT_EQ(ui->fingerCount(), UIModule::kMaxFingers);
  ui->fingerUp(3, {1, 1});
  EXPECT_TRUE(ui->fingerDown(99, {1, 1}));
}

TEST_F(Pointer, ScriptTargetsByHudFieldThenPathThenName) {
  auto* hud = canvas->addComponent<UiTestHud>();
  GameObject* pause = place("PauseBtn", 0, 0, 50, 50);
  // An object that carries a field's name must lose against the field.
  GameObject* decoy = place("pauseButton", 0, 0, 50, 50);
  GameObject* panel = place("Panel", 0, 0, 400, 400);
  GameObject* pick = place("Pick", 0, 0, 50, 50, panel);
  GameObject* lvl0 = place("Level1", 0, 0, 50, 50, panel);
  GameObject* lvl1 = place("Level2", 0, 0, 50, 50, panel);
  hud->pauseButton = pause;
  hud->pickButton = pick->addComponent<Button>();
  hud->levelButtons = {lvl0, lvl1};
  GameObject* hidden = place("Hidden", 0, 0, 50, 50, panel);
  hidden->setActive(false);

  struct Case {
    const char* target;
    GameObject* expected;
  };
  const Case cases[] = {
      {"pauseButton", pause},      {"pickButton", pick},         {"levelButtons[1]", lvl1},
      {"levelButtons[2]", nullptr}, {"unsetButton", nullptr},     {"Panel/Level1", lvl0},
      {"Canvas/Panel/Pick", pick},  {"PauseBtn", pause},          {"Hidden", hidden},
      {"Nothing", nullptr},         {"Canvas/Panel/Nope", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(ResolveUiTarget(c.target, "UiTestHud"), c.expected);
  }
  // Without the HUD type the field names mean nothing, and the object of that name is found.
  EXPECT_EQ(ResolveUiTarget("pauseButton", "NoSuchHud"), decoy);
}

TEST_F(Pointer, ScriptCommands) {
  auto* b = place("Play", 0, 0, 100, 100)->addComponent<Button>();
  Tally t;
  t.watch(b);
  auto* pad = place("Pad", 640, 0, 640, 400)->addComponent<TouchPad>();
  pad->sensitivity = 0.25f;
  auto run = [](const char* name, std::vector<std::string> args, std::string* error = nullptr) {
    const ScriptHandler* h = ScriptCommands::Find(name);
    EXPECT_NE(h, nullptr) << name;
    std::string err;
    bool ok = h && (*h)(ScriptCommand{name, std::move(args), "walk.script:3"}, err);
    if (error) *error = err;
    return ok;
  };
  EXPECT_TRUE(run("click", {"Play"}));
  EXPECT_TRUE(run("down", {"Canvas/Play"}));
  EXPECT_TRUE(run("up", {"Play"}));
  EXPECT_EQ(t.clicks, 1);
  EXPECT_EQ(t.downs, 2);
  EXPECT_EQ(t.ups, 2);

  EXPECT_TRUE(run("swipe", {"40", "-8"}));
  frame();
  EXPECT_FLOAT_EQ(OnScreenInput::GetAxis("Horizontal1"), 10.f);
  EXPECT_FLOAT_EQ(OnScreenInput::GetAxis("Vertical1"), 2.f);
  frame();
  EXPECT_EQ(OnScreenInput::GetAxis("Horizontal1"), 0.f);

  // A hidden look pad does nothing, as a finger would not find it.
  pad->gameObject()->setActive(false);
  EXPECT_TRUE(run("swipe", {"40", "0"}));
  frame();
  EXPECT_EQ(OnScreenInput::GetAxis("Horizontal1"), 0.f);

  std::string error;
  EXPECT_FALSE(run("click", {"Nobody"}, &error));
  EXPECT_NE(error.find("Nobody"), std::string::npos);
  EXPECT_FALSE(run("swipe", {"left", "0"}, &error));
}
