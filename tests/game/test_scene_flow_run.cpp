// The whole chain as a player meets it, through the real program headless: the logo, the menu's
// Play and level 1 buttons, the loading screen, and level 1.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Starts the built program as a child process with a timed script, then judges the run by the JSON
// files it wrote. The script, the dumps, the preferences and the log share one temporary
// directory, so the names in the script, the command line and the later reads have to agree.
// Reading starts only after the child has exited with status 0.
TEST(SceneChainRun, FromTheLogoThroughTheMenuAndTheLoadingScreenIntoLevelOne) {
  // The process id in the name keeps test processes that run side by side out of each other's
  // files.
  const fs::path dir = fs::temp_directory_path() / ("hh_chain_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The logo lasts 180 frames (3 s); the loading screen at most about 20 s.
  std::ofstream(dir / "play.script") << "at 3.5 dump " << (dir / "menu.json").string() << "\n"
                                     << "at 4.0 click PlayButton\n"
                                     << "at 4.5 click Level1\n"
                                     << "at 5.0 dump " << (dir / "loading.json").string() << "\n"
                                     << "at 30 quit\n";
  // The null driver lets OpenAL Soft run on a machine without sound, and 2>&1 sends errors down
  // the same pipe as normal output.
  const std::string cmd = std::string("ALSOFT_DRIVERS=null ") + HH_BINARY_DIR + "/hushhouse --headless --seed 3 --script " +
                          (dir / "play.script").string() + " --prefs " + (dir / "p.sqlite").string() + " --dump " +
                          (dir / "end.json").string() + " --log " + (dir / "log.txt").string() + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::array<char, 4096> buf;
  // The pipe is read to its end before pclose, because a child facing a full pipe would block and
  // never exit.
  std::string output;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
  const int status = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

  auto read = [&](const char* name) { return nlohmann::json::parse(std::ifstream(dir / name)); };
  EXPECT_EQ(read("menu.json")["scene"]["name"], "MainMenu");
  EXPECT_EQ(read("loading.json")["scene"]["name"], "Loading");
  const nlohmann::json end = read("end.json");
  EXPECT_EQ(end["scene"]["name"], "1");
  EXPECT_EQ(end["statics"]["GeneralMenu.selectedLevel"], 1);
  bool player = false;
  for (const auto& o : end["objects"]) player = player || o["tag"] == "Player";
  EXPECT_TRUE(player) << "level 1 is running";
  fs::remove_all(dir);
}

}  // namespace
