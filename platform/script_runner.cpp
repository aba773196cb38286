/*
 * Turns script text into a time-ordered list of checked commands and plays it against the engine's
 * unscaled clock. LoadScriptFile passes the file's text to ParseScript, which stops at the first
 * bad line; ScriptModule then walks the list with one cursor and looks each handler up by name.
 * The core commands register during static initialisation. Parsing refuses unknown names, so a
 * command must be registered before a script that uses it is parsed.
 */
#include "platform/script_runner.h"

#include <fstream>
#include <sstream>

#include "platform/dump.h"
#include "platform/log.h"

namespace hh {

namespace {

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

// The name lookup wins over a path match; only when it finds nothing are the paths of all objects
// compared.
GameObject* FindByNameOrPath(const std::string& name) {
  if (GameObject* go = GameObject::find(name)) return go;
  for (GameObject* go : Engine::current().allObjects())
    if (go->path() == name) return go;
  return nullptr;
}

// Commands the core serves.
const bool kCoreCommands = [] {
  ScriptCommands::Register("teleport", 4, 4, [](const ScriptCommand& c, std::string& err) {
    GameObject* go = FindByNameOrPath(c.args[0]);
    double x, y, z;
    // Numbers are checked before the object, so a malformed line ends the run even when its target
    // is absent too.
    if (!ScriptCommands::ParseNumber(c.args[1], x) || !ScriptCommands::ParseNumber(c.args[2], y) || !ScriptCommands::ParseNumber(c.args[3], z)) {
      err = "teleport needs three numbers";
      return false;
    }
    if (!go) {
      Debug::Log("script: no object '" + c.args[0] + "' to teleport");
      return true;
    }
    go->transform().setPosition(Vec3(float(x), float(y), float(z)));
    return true;
  });
  ScriptCommands::Register("dump", 1, 1, [](const ScriptCommand& c, std::string&) {
    WriteDump(Engine::current(), c.args[0]);
    return true;
  });
  ScriptCommands::Register("quit", 0, 0, [](const ScriptCommand&, std::string&) {
    Engine::current().requestQuit(0);
    return true;
  });
  ScriptCommands::Register("log", 1, 64, [](const ScriptCommand& c, std::string&) {
    std::string line = "script:";
    for (auto& a : c.args) line += " " + a;
    Debug::Log(line);
    return true;
  });
  return true;
}();

}  // namespace

bool ParseScript(const std::string& text, const std::string& fileLabel, std::vector<ScriptLine>& out, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  double last = 0.0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // The cut comes before splitting, so '#' cannot be part of an argument: "at 2 log a#b" logs
    // "a".
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    auto tok = Tokens(raw);
    if (tok.empty()) continue;
    std::string where = fileLabel + ":" + std::to_string(lineNo);
    if (tok.size() < 3 || tok[0] != "at") {
      error = where + ": expected 'at SECONDS COMMAND ARGS...'";
      return false;
    }
    ScriptLine l;
    if (!ScriptCommands::ParseNumber(tok[1], l.at) || l.at < 0) {
      error = where + ": '" + tok[1] + "' is not a time in seconds";
      return false;
    }
    // Equal times are allowed and keep file order. beginFrame stops at the first line that is not
    // yet due, so it depends on this ordering.
    if (l.at < last) {
      error = where + ": times must not go backwards (" + tok[1] + " after " + std::to_string(last) + ")";
      return false;
    }
    last = l.at;
    l.command.name = tok[2];
    l.command.args.assign(tok.begin() + 3, tok.end());
    l.command.where = where;
    int minArgs = 0, maxArgs = 0;
    if (!ScriptCommands::Find(l.command.name, &minArgs, &maxArgs)) {
      std::string known;
      for (auto& n : ScriptCommands::Names()) known += (known.empty() ? "" : ", ") + n;
      error = where + ": unknown command '" + l.command.name + "' (known: " + known + ")";
      return false;
    }
    int n = static_cast<int>(l.command.args.size());
    if (n < minArgs || n > maxArgs) {
      error = where + ": '" + l.command.name + "' takes " +
              (minArgs == maxArgs ? std::to_string(minArgs) : std::to_string(minArgs) + " to " + std::to_string(maxArgs)) +
              " arguments, found " + std::to_string(n);
      return false;
    }
    out.push_back(std::move(l));
  }
  return true;
}

bool LoadScriptFile(const std::string& path, std::vector<ScriptLine>& out, std::string& error) {
  // Binary mode can leave a '\r' at line ends; Tokens drops it as whitespace.
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = path + ":0: cannot read the script";
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return ParseScript(ss.str(), path, out, error);
}

void ScriptModule::beginFrame() {
  Engine& e = Engine::current();
  double now = e.time().unscaledTime;
  // The 1e-9 absorbs rounding in the summed clock: a line at 0.3 still runs when the clock reads
  // 0.2999999995. All lines that are due run in the same frame.
  while (next_ < lines_.size() && lines_[next_].at <= now + 1e-9) {
    // The cursor moves before the handler is called, so a failed line is not tried again.
    const ScriptLine& l = lines_[next_++];
    const ScriptHandler* h = ScriptCommands::Find(l.command.name);
    std::string err;
    if (!h || !(*h)(l.command, err)) {
      Debug::LogError(l.command.where + ": " + (err.empty() ? "command failed" : err));
      e.requestQuit(3);
      return;
    }
  }
}

}  // namespace hh
