// A HUD written as a scene file, loaded by the real loader and driven by script commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/script.h"
#include "platform/ui/onscreen_controls.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/widgets.h"

using namespace hh;

namespace {

// The target of the scene's button bindings. `opened` keeps each argument in order of arrival, so
// a test sees both how often Open ran and with what value.
struct UiSceneHandler : Component {
  std::vector<int> opened;
  int runDowns = 0, runUps = 0;
};

}  // namespace

// No fields to load, but the registration lets a scene name the type.
HH_COMPONENT(UiSceneHandler) {}
// The lambda runs during static initialization, so the actions are known before a test loads a
// scene that binds to them. The returned bool exists just to give the variable an initializer.
[[maybe_unused]] static const bool uiSceneActions = [] {
  UiActions::Register("UiSceneHandler", "Open", [](Component* c, int arg) { static_cast<UiSceneHandler*>(c)->opened.push_back(arg); });
  UiActions::Register("UiSceneHandler", "RunDown", [](Component* c, int) { ++static_cast<UiSceneHandler*>(c)->runDowns; });
  UiActions::Register("UiSceneHandler", "RunUp", [](Component* c, int) { ++static_cast<UiSceneHandler*>(c)->runUps; });
  return true;
}();

namespace {

// On a 1280x720 screen the canvas scale is 1. Options then hangs from the top-right corner and
// covers x 1060 to 1260, y 20 to 100, which lies within Pad's right half of the screen. Run covers
// x 20 to 180, y 540 to 700.
const char* kHud = R"(
objects:
  - name: Canvas
    components:
      - type: Canvas
        referenceResolution: [1280, 720]
      - type: UiSceneHandler
    children:
      # The look pad lies under the buttons: they are drawn, and take fingers, on top of it.
      - name: Pad
        components:
          - type: UIRect
            anchorMin: [0.5, 0]
            anchorMax: [1, 1]
            size: [0, 0]
          - type: TouchPad
            sensitivity: 0.5
      - name: Options
        components:
          - type: UIRect
            anchorMin: [1, 0]
            anchorMax: [1, 0]
            pivot: [1, 0]
            position: [-20, 20]
            size: [200, 80]
          - type: Button
            text: Options
            onClick:
              - {target: Canvas, component: UiSceneHandler, method: Open, arg: 3}
      - name: Run
        components:
          - type: UIRect
            anchorMin: [0, 1]
            anchorMax: [0, 1]
            pivot: [0, 1]
            position: [20, -20]
            size: [160, 160]
          - type: Button
            onPointerDown: [{target: Canvas, component: UiSceneHandler, method: RunDown}]
            onPointerUp: [{target: Canvas, component: UiSceneHandler, method: RunUp}]
      - name: Sensitivity
        components:
          - type: UIRect
            size: [400, 40]
          - type: Slider
            value: 25
            maxValue: 40
      - name: Locked
        active: false
        components:
          - type: Button
            onClick: [{target: Canvas, component: UiSceneHandler, method: Open, arg: 9}]
)";

// Runs one script command as a script line would. An unknown name gives false without a call, and
// the handler's error text is dropped, so a failure shows up as a plain false.
bool run(const char* name, std::vector<std::string> args) {
  const ScriptHandler* h = ScriptCommands::Find(name);
  std::string error;
  return h && (*h)(ScriptCommand{name, std::move(args), "hud.script:1"}, error);
}

}  // namespace

TEST(HudScene, LoadsAndAnswersFingersAndScripts) {
  Screen::setSize(1280, 720);
  Engine e;
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneTextNow(kHud, error, "Hud")) << error;
  auto* handler = GameObject::find("Canvas")->getComponent<UiSceneHandler>();
  ASSERT_NE(handler, nullptr);

  // The slider's value was read before its maximum and still holds.
  auto* slider = GameObject::find("Sensitivity")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 25.f);

  // A finger on the options button (top-right corner, 20 px in).
  UIModule* ui = e.module<UIModule>();
  ui->fingerDown(1, {1150, 60});
  ui->fingerUp(1, {1150, 60});
  // No step has run yet: the click must have reached the handler by the time fingerUp returns.
  EXPECT_EQ(handler->opened, (std::vector<int>{3}));

  // Scripts: by name, held run button, a hidden button, the look pad.
  EXPECT_TRUE(run("click", {"Options"}));
  EXPECT_TRUE(run("down", {"Run"}));
  e.step(1.0 / 60.0);
  // The same button as above, this time by path. The step in between keeps it held across a frame.
  EXPECT_TRUE(run("up", {"Canvas/Run"}));
  // Clicking a hidden button is not a script error: the command returns true, but the argument 9
  // must not show up in `opened`.
  EXPECT_TRUE(run("click", {"Locked"}));
  EXPECT_TRUE(run("swipe", {"10", "0"}));
  e.step(1.0 / 60.0);
  // The first 3 came from the finger, the second from the script's click.
  EXPECT_EQ(handler->opened, (std::vector<int>{3, 3}));
  EXPECT_EQ(handler->runDowns, 1);
  EXPECT_EQ(handler->runUps, 1);
  // 10 px of swipe times the pad's sensitivity of 0.5.
  EXPECT_FLOAT_EQ(OnScreenInput::GetAxis("Horizontal1"), 5.f);
}

TEST(HudScene, BrokenBindingIsALoadErrorWithItsLine) {
  Engine e;
  const std::string broken = R"(objects:
  - name: Canvas
    components:
      - type: Canvas
      - type: UiSceneHandler
      - type: Button
        onClick: [{target: Canvas, component: UiSceneHandler, method: Close}]
)";
  std::string error;
  EXPECT_FALSE(SceneManager::LoadSceneTextNow(broken, error, "Broken"));
  EXPECT_NE(error.find("Broken.yaml:7"), std::string::npos) << error;
  EXPECT_NE(error.find("Close"), std::string::npos) << error;
  // The canvas comes before the faulty line, yet a failed load must leave no part of the scene
  // behind.
  EXPECT_EQ(GameObject::find("Canvas"), nullptr);
}
