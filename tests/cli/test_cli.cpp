// The automation interface end to end: the real binary, headless.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Tests here start the built game through a shell and judge it by its exit code, its printed text
// and the JSON files it leaves behind. RunGame blocks until the process has ended, so a dump can
// be read as soon as it returns. CliTest owns a temporary folder that holds the input files and
// the results, and removes it with the fixture.
struct GameRun {
  int exitCode;
  std::string output;  // stdout and stderr
};

// The arguments are pasted into a shell command as they stand, so a space inside a path would
// split it in two.
GameRun RunGame(const std::string& args) {
  std::string cmd = std::string(HH_BINARY_DIR) + "/hushhouse " + args + " 2>&1";
  GameRun r{-1, {}};
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  // The pipe is read to its end first: pclose waits for the child, which could block on a full
  // pipe if nobody read it.
  int status = ::pclose(p);
  // A shell that did not exit normally gives -1, the same value as a pipe that never opened.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

struct CliTest : ::testing::Test {
  // The process id keeps test programs that run at the same time out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("hh_cli_" + std::to_string(::getpid()));
  CliTest() { fs::create_directories(dir); }
  ~CliTest() override { fs::remove_all(dir); }
  std::string file(const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // game opens it.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
};

}  // namespace

TEST_F(CliTest, SceneFileRunsForTwoSecondsAndDumps) {
  std::string scene = file("room.yaml", "name: Room\nobjects:\n  - name: Chair\n    position: [1, 0, 2]\n");
  std::string script = file("s.script", "# move the chair, then dump mid-run\nat 0.5 teleport Chair 3 0 4\nat 1 dump " +
                                            (dir / "mid.json").string() + "\n");
  std::string out = (dir / "out.json").string();
  GameRun r = RunGame("--headless --scene-file " + scene + " --seconds 2 --seed 1 --script " + script + " --dump " + out +
                  " --prefs " + (dir / "p.sqlite").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  nlohmann::json d = nlohmann::json::parse(std::ifstream(out));
  EXPECT_EQ(d["scene"]["name"], "Room");
  // No --dt is given, so 2 s at the default 60 frames a second makes 120 frames.
  EXPECT_EQ(d["time"]["frame"], 120);
  EXPECT_NEAR(d["time"]["unscaledTime"].get<double>(), 2.0, 1e-6);
  const nlohmann::json* chair = nullptr;
  for (const auto& o : d["objects"])
    if (o["name"] == "Chair") chair = &o;
  ASSERT_NE(chair, nullptr);
  // The scene puts the chair at 1 0 2; only the script's teleport at 0.5 s explains 3 0 4.
  EXPECT_EQ((*chair)["position"], nlohmann::json::array({3.0, 0.0, 4.0}));
  // The ad manager is made before the first scene and outlives it.
  EXPECT_EQ(d["statics"]["ADSInit.instance"], "AdManager");
  EXPECT_TRUE(fs::exists(dir / "mid.json"));
  EXPECT_TRUE(d["statics"].contains("GeneralMenu.selectedLevel"));
}

TEST_F(CliTest, BrokenInputGivesFileLineAndNonZeroExit) {
  // The bad type stands on the fourth line of this text, which is the 4 expected in the message.
  std::string scene = file("bad.yaml", "objects:\n  - name: A\n    components:\n      - {type: NoSuchThing}\n");
  GameRun r = RunGame("--headless --scene-file " + scene + " --frames 1");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("bad.yaml:4: unknown component type 'NoSuchThing'"), std::string::npos) << r.output;

  // The scene is valid this time, so the error has to come from the script.
  std::string good = file("good.yaml", "objects: []\n");
  std::string script = file("bad.script", "at 0 teleport\n");
  r = RunGame("--headless --scene-file " + good + " --frames 1 --script " + script);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("bad.script:1: 'teleport' takes 4 arguments"), std::string::npos) << r.output;

  r = RunGame("--headless --scene NoSuchScene --frames 1");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("no scene named 'NoSuchScene'"), std::string::npos) << r.output;
}

TEST_F(CliTest, HelpListsEveryOption) {
  GameRun r = RunGame("--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* opt : {"--headless", "--scene", "--scene-file", "--seed", "--dt", "--frames", "--seconds", "--script",
                          "--dump", "--prefs", "--config", "--log", "--screenshot", "--screen", "--gles"})
    EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}
