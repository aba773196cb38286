// Runs an automation script (--script FILE). Lines: "at SECONDS COMMAND ARGS...", '#' starts a
// comment. SECONDS is unscaled time since start; a line runs at the start of the first frame that
// begins at or after it, in file order. The whole file is checked before the run starts.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/script.h"

namespace hh {

struct ScriptLine {
  double at = 0.0;
  ScriptCommand command;
};

// Parses and checks a script; false with "file:line: what is wrong" in `error`.
bool ParseScript(const std::string& text, const std::string& fileLabel, std::vector<ScriptLine>& out, std::string& error);
bool LoadScriptFile(const std::string& path, std::vector<ScriptLine>& out, std::string& error);

class ScriptModule : public EngineModule {
 public:
  explicit ScriptModule(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {}
  int order() const override { return 50; }  // after input's per-frame reset
  void beginFrame() override;
  bool finished() const { return next_ >= lines_.size(); }

 private:
  std::vector<ScriptLine> lines_;
  std::size_t next_ = 0;
};

}  // namespace hh
