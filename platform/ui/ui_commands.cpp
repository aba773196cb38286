// Script commands of the UI:
//   click TARGET   a whole tap on the widget (down, up, click)
//   down TARGET    a finger goes down on it and stays
//   up TARGET      that finger comes up
//   swipe DX DY    one frame's movement on the shown look pad, in reference pixels (+DY down)
// TARGET is a field of the HUD on "Canvas" or an object name or path (ResolveUiTarget). A target
// that names nothing is a script error; a hidden or disabled one logs a line and does nothing.
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/script.h"
#include "platform/ui/onscreen_controls.h"
#include "platform/ui/ui_module.h"

namespace hh {

namespace {

ScriptHandler pointerCommand(PointerAction action, const char* verb) {
  return [action, verb](const ScriptCommand& c, std::string& error) {
    GameObject* target = ResolveUiTarget(c.args[0]);
    if (!target) {
      error = std::string(verb) + ": no HUD field or object named '" + c.args[0] + "'";
      return false;
    }
    UiPointer(target, action);
    return true;
  };
}

const bool registered = [] {
  ScriptCommands::Register("click", 1, 1, pointerCommand(PointerAction::Click, "click"));
  ScriptCommands::Register("down", 1, 1, pointerCommand(PointerAction::Down, "down"));
  ScriptCommands::Register("up", 1, 1, pointerCommand(PointerAction::Up, "up"));
  ScriptCommands::Register("swipe", 2, 2, [](const ScriptCommand& c, std::string& error) {
    float dx = 0, dy = 0;
    if (!ScriptCommands::ParseNumber(c.args[0], dx) || !ScriptCommands::ParseNumber(c.args[1], dy)) {
      error = "swipe: expected two numbers, found '" + c.args[0] + " " + c.args[1] + "'";
      return false;
    }
    TouchPad* pad = nullptr;
    if (Engine* e = Engine::currentOrNull())
      e->forEachLiveComponent([&pad](Component* comp) {
        if (!pad && comp->isActiveAndEnabled()) pad = dynamic_cast<TouchPad*>(comp);
      });
    if (!pad) {
      Debug::Log("UI swipe: no look pad is shown; nothing happens");
      return true;
    }
    pad->swipe({dx, dy});
    return true;
  });
  return true;
}();

}  // namespace

}  // namespace hh
