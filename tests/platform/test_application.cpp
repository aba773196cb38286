// Opening links: which ones are refused, and that an accepted one reaches the opener as exactly
// one argument with no shell in between.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/log.h"

using namespace hh;
namespace fs = std::filesystem;

namespace {

// Fixture that gives each test a fresh temporary directory holding both the opener script and the
// files it writes. HUSHHOUSE_OPENER points Application::OpenURL at that script, and log lines are
// collected through the Debug observer. Both settings are process-wide, so TearDown undoes them
// before the directory is removed.
class OpenURLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/hh-open-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    // A stand-in opener that records its arguments, one file per call (written, then renamed,
    // so a file that exists is complete).
    opener = dir + "/opener.sh";
    // $$ is the script's process id, which gives simultaneous calls separate files. The first line
    // written is the argument count, then one line per argument. The temporary stream closes at
    // the end of the statement, so the script is complete before it is made executable and run.
    std::ofstream(opener) << "#!/bin/sh\n"
                          << "out=\"" << dir << "/call-$$\"\n"
                          << "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                          << "mv \"$out.tmp\" \"$out\"\n";
    chmod(opener.c_str(), 0755);
    setenv("HUSHHOUSE_OPENER", opener.c_str(), 1);
    // The observer keeps a pointer to this fixture, so it must be detached before the fixture is
    // destroyed.
    Debug::SetObserver([this](std::string_view l) { log.emplace_back(l); });
  }
  void TearDown() override {
    Debug::SetObserver(nullptr);
    unsetenv("HUSHHOUSE_OPENER");
    fs::remove_all(dir);
  }
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      // A name such as call-123.tmp is a record still being written, so it is skipped until its
      // rename.
      if (n.rfind("call-", 0) == 0 && n.find(".tmp") == std::string::npos) {
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        out.push_back(ss.str());
      }
    }
    return out;
  }
  // The opener runs on its own; wait (bounded) until it has recorded `n` calls.
  std::vector<std::string> waitCalls(std::size_t n) const {
    // Gives up after 10000 polls of at least 1 ms each and returns whatever is there, so a missing
    // call shows up as a failed expectation and not as a hang.
    for (int i = 0; i < 10000 && calls().size() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return calls();
  }

  std::string dir, opener;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(OpenURLTest, RefusesAnythingButPlainWebAndStoreLinks) {
  // The NUL case needs its explicit length: 18 characters of link, the NUL and "evil" make 23,
  // while a plain literal would stop at the NUL and become an acceptable link.
  const std::vector<std::string> refused = {
      "",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "ftp://x.example/",
      "data:text/html,hi",
      "intent://scan/#Intent;scheme=zxing;end",
      "-https://x.example/",
      "--help",
      "x.example/page",
      "https://",
      "https:///path",
      "https://user@x.example/",
      "market:",
      "https://x.example/a b",
      "https://x.example/\n",
      "https://x.example/\r\nInjected: line",
      "https://x.example/\t",
      std::string("https://x.example/\0evil", 23),
      "https://x.example/\x7f",
      "https://x.example/caf\xc3\xa9",
  };
  for (const auto& url : refused) {
    EXPECT_FALSE(Application::CanOpenURL(url)) << url;
    EXPECT_FALSE(Application::OpenURL(url)) << url;
  }
  for (auto& l : log) EXPECT_EQ(l.find("Injected"), std::string::npos) << "a refused link reached the log";

  const std::vector<std::string> accepted = {
      "https://play.google.com/store/apps/developer?id=HushHouse",
      "HTTPS://X.EXAMPLE/",
      "http://127.0.0.1:8080/x",
      "Market://details?id=com.hushhouse.game",
      "itms-apps://apps.apple.com/app/id1234567890",
  };
  for (const auto& url : accepted) EXPECT_TRUE(Application::CanOpenURL(url)) << url;

  // Only the one accepted link below ever started the opener.
  ASSERT_TRUE(Application::OpenURL(accepted[0]));
  auto got = waitCalls(1);
  // Comparing the whole vector also catches a record left by one of the refused links above.
  EXPECT_EQ(got, std::vector<std::string>{"1\n" + accepted[0] + "\n"});
}

TEST_F(OpenURLTest, ShellMetacharactersArriveAsOneArgumentAndRunNothing) {
  // ${IFS} takes the place of spaces, since a link with a raw space is refused. A shell would
  // create pwned1 after the semicolon, pwned2 after the pipe, pwned3 in $() and pwned4 in the
  // backticks.
  const std::string url = "https://x.example/a;touch${IFS}" + dir + "/pwned1|touch${IFS}" + dir + "/pwned2&&$(touch${IFS}" +
                          dir + "/pwned3)`touch${IFS}" + dir + "/pwned4`'\"<>*?~!#";
  ASSERT_TRUE(Application::CanOpenURL(url));
  Engine e;  // headless, but the opener is set: it runs
  ASSERT_TRUE(Application::OpenURL(url));
  auto got = waitCalls(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "1\n" + url + "\n");
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(fs::exists(dir + "/pwned" + std::to_string(i))) << i;
}

TEST_F(OpenURLTest, HeadlessWithoutOpenerChecksAndLogsButOpensNothing) {
  unsetenv("HUSHHOUSE_OPENER");
  Engine e;
  ASSERT_TRUE(e.headless());
  EXPECT_TRUE(Application::OpenURL("market://details?id=com.hushhouse.game"));
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  ASSERT_FALSE(log.empty());
  // log[0] is the first line since SetUp, so starting the engine must not log anything ahead of
  // it.
  EXPECT_NE(log[0].find("not opened"), std::string::npos);
  EXPECT_NE(log[0].find("market://details?id=com.hushhouse.game"), std::string::npos);
  EXPECT_TRUE(calls().empty());
}

TEST_F(OpenURLTest, MissingOpenerIsAFailureNotACrash) {
  setenv("HUSHHOUSE_OPENER", (dir + "/no-such-opener").c_str(), 1);
  EXPECT_FALSE(Application::OpenURL("https://x.example/"));
}

TEST(Application, QuitEndsTheMainLoopWithCodeZero) {
  Engine e;
  EXPECT_FALSE(e.quitRequested());
  Application::Quit();
  EXPECT_TRUE(e.quitRequested());
  EXPECT_EQ(e.exitCode(), 0);
}
