// Script commands of the automation interface (--script FILE): lines "at SECONDS COMMAND ARGS...".
// Each module registers the commands it serves (input: axis, press, key; UI: click, down, up,
// swipe; renderer: screenshot; the core: teleport, dump, quit).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

struct ScriptCommand {
  std::string name;
  std::vector<std::string> args;
  std::string where;  // "file:line" for messages
};

// A handler carries the command out (on the main thread, at the start of the frame whose unscaled
// time has reached the line's time). It returns false with `error` set for a malformed command;
// that ends the run with a non-zero exit. A command that is well-formed but cannot act (a hidden
// button) logs a line and returns true, as a finger on a hidden button would do nothing.
using ScriptHandler = std::function<bool(const ScriptCommand&, std::string& error)>;

class ScriptCommands {
 public:
  // `minArgs`/`maxArgs` are checked when the script is read, so a bad script fails before it runs.
  static bool Register(std::string name, int minArgs, int maxArgs, ScriptHandler handler);
  static const ScriptHandler* Find(std::string_view name, int* minArgs = nullptr, int* maxArgs = nullptr);
  static std::vector<std::string> Names();
  // A whole argument read as a finite number; false for anything else ("1.5x", "nan").
  static bool ParseNumber(const std::string& text, float& out);
  static bool ParseNumber(const std::string& text, double& out);
};

}  // namespace hh
