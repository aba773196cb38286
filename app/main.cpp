// hushhouse: the game, and the same binary headless for tests and tools (docs/automation.md).
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "ads/bootstrap.h"
#include "platform/ads/ad_overlay_events.h"
#include "platform/ads/ad_sim.h"
#include "platform/audio/audio_listener.h"
#include "platform/config.h"
#include "platform/dump.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/script.h"
#include "platform/script_runner.h"

namespace {

// Accepts WIDTHxHEIGHT with both sides from 1 to 16384. On failure w or h may already be
// overwritten, so the caller must not go on with them.
bool ParseScreen(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  try {
    std::size_t a = 0, b = 0;
    w = std::stoi(s.substr(0, x), &a);
    h = std::stoi(s.substr(x + 1), &b);
    // The counts a and b prove that stoi used up each part. For "1280x720", x is 4, a is 4 and b
    // is 3, which equals 8 - 4 - 1; "1280x720p" leaves one character over and is refused. Text
    // with no digits or a number too large for int throws and ends in the catch.
    return a == x && b == s.size() - x - 1 && w > 0 && h > 0 && w <= 16384 && h <= 16384;
  } catch (...) {
    return false;
  }
}

// Prints the message and hands back the exit code without ending the process, so the caller has to
// return the result.
int Fail(const std::string& message, int code = 2) {
  std::fprintf(stderr, "hushhouse: %s\n", message.c_str());
  return code;
}

}  // namespace

// Sets up in a fixed order: options, log, build list, configuration, stores, then the engine, the
// ad manager and the first scene. Everything before the engine can fail with a message and no
// engine to tear down.
int main(int argc, char** argv) {
  CLI::App app{"Hush House: sneak through the house, reach the level's goal, keep out of the neighbor's sight."};
  bool headless = false, gles = false;
  std::string scene, sceneFile, script, dump, prefs, config, logFile, screenshot, screen, adSim;
  std::uint64_t seed = 0;
  // Optional values tell an option that was not given from any number the user could pass.
  std::optional<double> dt;
  std::optional<long> frames;
  std::optional<double> seconds;
  app.add_flag("--headless", headless, "No window, no GPU, silent audio; everything else runs");
  app.add_flag("--gles", gles, "Ask for an OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core");
  auto* sceneOpt = app.add_option("--scene", scene, "Start in the scene of this name (build list: content/scenes.yaml)");
  app.add_option("--scene-file", sceneFile, "Start in a scene read from this file")->excludes(sceneOpt);
  app.add_option("--seed", seed, "Seed of the random generator (same seed and script: same run)");
  app.add_option("--dt", dt, "Fixed real frame step in seconds (headless default 1/60)")->check(CLI::PositiveNumber);
  auto* framesOpt = app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::PositiveNumber);
  app.add_option("--seconds", seconds, "Stop after this many seconds of unscaled time")
      ->check(CLI::PositiveNumber)
      ->excludes(framesOpt);
  app.add_option("--script", script, "Run an automation script (lines: at SECONDS COMMAND ARGS...)");
  app.add_option("--dump", dump, "Write the state dump (JSON) here when the run ends");
  app.add_option("--prefs", prefs, "Settings store file (default: prefs.sqlite in the user's data folder)");
  app.add_option("--config", config, "Game configuration file (default: content/config.yaml)");
  app.add_option("--log", logFile, "Write the debug log to this file instead of stderr");
  app.add_option("--screenshot", screenshot, "Write a PNG of the last frame here");
  app.add_option("--screen", screen, "Screen size WxH in pixels (default 1280x720)");
  app.add_option("--ad-sim", adSim, "How the desktop ad stand-ins behave (latency, fill, failures per ad): a YAML file");
  // The macro returns from main by itself on a bad option or on --help.
  CLI11_PARSE(app, argc, argv);

  // Done first so that debug output from the later steps goes to the chosen file.
  if (!logFile.empty() && !hh::Debug::SetLogFile(logFile)) return Fail("cannot open the log file '" + logFile + "'");

  std::string err;
  if (!hh::SceneManager::LoadBuildList(hh::ContentPath("scenes.yaml"), err)) return Fail(err);

  std::vector<std::string> configErrors;
  hh::GameConfig& cfg = hh::GameConfig::current();
  if (!hh::GameConfig::Load(config.empty() ? hh::GameConfig::DefaultPath() : config, cfg, configErrors)) {
    // Starts at 1 because Fail prints the first error below. With three errors the order is
    // second, third, first, each once.
    for (std::size_t i = 1; i < configErrors.size(); ++i) std::fprintf(stderr, "hushhouse: %s\n", configErrors[i].c_str());
    return Fail(configErrors.empty() ? "the configuration cannot be read" : configErrors.front());
  }
  hh::PrefsModule::SetPath(prefs.empty() ? hh::PrefsModule::DefaultUserPath() : prefs);
  if (!adSim.empty()) {
    std::vector<std::string> adErrors;
    if (!hh::AdSimConfig::Load(adSim, hh::AdSimConfig::current(), adErrors))
      return Fail(adErrors.empty() ? "the ad stand-in file cannot be read" : adErrors.front());
  }
  // A full-screen ad silences the game, as it does on a phone.
  hh::AdOverlayEvents::SetFullscreenChanged([](bool showing) { hh::AudioListener::setPause(showing); });

  // The configuration supplies the window and audio settings; --screen then replaces the size in
  // place, so it must be parsed after these assignments.
  hh::EngineOptions opt;
  opt.screenWidth = cfg.windowWidth;
  opt.screenHeight = cfg.windowHeight;
  opt.fullscreen = cfg.fullscreen;
  opt.audio = cfg.audio;
  opt.headless = headless;
  opt.gles = gles;
  opt.seed = seed;
  opt.fixedRealDelta = dt;
  if (!screen.empty() && !ParseScreen(screen, opt.screenWidth, opt.screenHeight))
    return Fail("--screen expects WIDTHxHEIGHT, for example 1280x720");
  hh::Screen::setSize(opt.screenWidth, opt.screenHeight);

  // A broken script fails before anything runs.
  std::vector<hh::ScriptLine> lines;
  if (!script.empty() && !hh::LoadScriptFile(script, lines, err)) return Fail(err);

  hh::Engine engine(opt);
  // The ad manager exists before the first scene, whichever scene the run starts with.
  hh::CreateAdManager(engine);
  if (!script.empty()) engine.addModule(std::make_unique<hh::ScriptModule>(std::move(lines)));

  bool loaded = false;
  if (!sceneFile.empty()) {
    loaded = hh::SceneManager::LoadSceneFileNow(sceneFile, err);
  } else {
    // Without a scene name the run starts in the first entry of the build list. The list is tested
    // first because front() on an empty list is undefined.
    if (scene.empty()) {
      if (hh::SceneManager::BuildList().empty()) return Fail("the build list content/scenes.yaml is empty");
      scene = hh::SceneManager::BuildList().front().name;
    }
    loaded = hh::SceneManager::LoadSceneNow(scene, err);
  }
  if (!loaded) return Fail(err);

  using Clock = std::chrono::steady_clock;
  // Taken after the scene has loaded, so loading time does not count in the first frame's real
  // time.
  auto last = Clock::now();
  long frame = 0;
  while (!engine.quitRequested()) {
    auto now = Clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    // Asked for before the step, so that the last frame can still be captured: with --frames 100
    // this holds when frame is 99, just ahead of the hundredth step.
    if (!screenshot.empty() && frames && frame + 1 == *frames) {
      if (const hh::ScriptHandler* h = hh::ScriptCommands::Find("screenshot")) {
        std::string e;
        (*h)(hh::ScriptCommand{"screenshot", {screenshot}, "--screenshot"}, e);
      }
    }
    engine.step(real);
    ++frame;
    if (frames && frame >= *frames) break;
    // The small tolerance absorbs rounding: sixty steps of 1/60 s may add up to slightly less than
    // 1, which would otherwise cost an extra frame.
    if (seconds && engine.time().unscaledTime >= *seconds - 1e-9) break;
  }

  // Written while the engine is still alive, since the dump reads its state.
  if (!dump.empty() && !hh::WriteDump(engine, dump)) return Fail("cannot write the dump to '" + dump + "'");
  hh::Debug::Flush();
  return engine.exitCode();
}
