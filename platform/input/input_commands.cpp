// Script commands of the input layer:
//   axis NAME VALUE   the input-layer axis holds VALUE until changed
//   press NAME        the button is down for one frame
//   key NAME          the key is pressed this frame ("key left shift" joins its words)
#include <cmath>

#include "platform/input/input.h"
#include "platform/script.h"

namespace hh {

namespace {

const bool registered = [] {
  ScriptCommands::Register("axis", 2, 2, [](const ScriptCommand& c, std::string& error) {
    float v = 0;
    if (!ScriptCommands::ParseNumber(c.args[1], v)) {
      error = "axis: '" + c.args[1] + "' is not a number";
      return false;
    }
    CrossPlatformInput::SetAxis(c.args[0], v);
    return true;
  });
  ScriptCommands::Register("press", 1, 1, [](const ScriptCommand& c, std::string&) {
    CrossPlatformInput::PressButton(c.args[0]);
    return true;
  });
  ScriptCommands::Register("key", 1, 2, [](const ScriptCommand& c, std::string& error) {
    std::string name = c.args[0];
    if (c.args.size() == 2) name += " " + c.args[1];
    if (!Input::IsKeyName(name)) {
      error = "key: unknown key '" + name + "'";
      return false;
    }
    Input::SimulateKeyDown(name);
    return true;
  });
  return true;
}();

}  // namespace

}  // namespace hh
