// The remote switch page, fetched by the ad manager from a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "tests/ads/ads_fixture.h"

using namespace hh;

namespace {

// Serves one page whose status and body can be changed while it runs. Requests are answered on the
// server's threads and the test sets the answer from its own, so status, body and hit count are
// touched only under the mutex. The handler captures this object, which therefore has to stay in
// place.
class SwitchServer {
 public:
  SwitchServer() {
    svr.Get("/switch", [this](const httplib::Request&, httplib::Response& r) {
      std::lock_guard lock(m);
      ++hits;
      r.status = status;
      r.set_content(body, "text/plain");
    });
    // Binding happens before the thread starts, so the port chosen by the system is known and
    // url() is valid as soon as the constructor returns.
    port = svr.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { svr.listen_after_bind(); });
  }
  ~SwitchServer() {
    // stop() makes the listening call return. Without it the join would wait for ever, and
    // destroying a thread that has not been joined ends the program.
    svr.stop();
    thread.join();
  }
  void serve(int s, std::string b) {
    std::lock_guard lock(m);
    status = s;
    body = std::move(b);
  }
  int hitCount() {
    std::lock_guard lock(m);
    return hits;
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/switch"; }

  httplib::Server svr;
  int port = 0;
  std::thread thread;
  std::mutex m;
  int status = 200;
  std::string body;
  int hits = 0;
};

class RemoteSwitch : public hh::test::AdsTest {
 protected:
  // Steps until `done`; bounded so a lost answer fails instead of hanging. The short sleeps only
  // give the web worker a chance to run; nothing is timed.
  template <class Pred>
  bool stepUntil(Pred done) {
    // At least 1 ms per round allows some 20 s for an answer. The condition is checked before each
    // step, so nothing is stepped once it holds.
    for (int i = 0; i < 20000 && !done(); ++i) {
      engine->step(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool hasLine(const std::string& l) {
    std::lock_guard lock(logMutex);
    return std::find(log.begin(), log.end(), l) != log.end();
  }
  // A copy lets a test hold iterators without keeping the lock, even if the log grows meanwhile.
  std::vector<std::string> logCopy() {
    std::lock_guard lock(logMutex);
    return log;
  }

  // Belongs to the test object and not to SetUp, so the same server and port serve every row of a
  // table that calls TearDown and SetUp in between.
  SwitchServer server;
};

}  // namespace

TEST_F(RemoteSwitch, OnlyABodyOfExactlyOffStopsTheInterstitials) {
  struct Case {
    std::string name;
    int status;
    std::string body;
    // Where the body is judged, this is the opposite of `after`, so a flag that was not written
    // shows up. Where the page is rejected, both are equal.
    bool before;                    // adsOffRemotely before the page is judged
    bool after;
    bool breaks;                    // "Break" logged, flag left as it was
    // Control characters appear as visible escapes and a backslash is doubled, so a line break in
    // the page becomes the two characters \n and cannot be confused with a real one.
    std::string loggedBody;         // the body as the log shows it
  };
  const std::vector<Case> cases = {
      {"exactly off", 200, "off", false, true, false, "off"},
      {"trailing line break", 200, "off\n", true, false, false, "off\\n"},
      {"leading space", 200, " off", true, false, false, " off"},
      {"upper case", 200, "OFF", true, false, false, "OFF"},
      {"mixed case", 200, "Off", true, false, false, "Off"},
      {"on", 200, "on", true, false, false, "on"},
      {"empty body", 200, "", true, true, true, ""},
      {"empty body, flag off", 200, "", false, false, true, ""},
      {"html upper-case doctype", 200, "<!DOCTYPE html><p>off</p>", true, true, true, "<!DOCTYPE html><p>off</p>"},
      {"html lower-case doctype", 200, "<!doctype html>\n<p>off</p>", true, true, true, "<!doctype html>\\n<p>off</p>"},
      {"mixed-case doctype is text", 200, "<!DocType html>", true, false, false, "<!DocType html>"},
      // An HTTP error status is an answer, not a network failure: its body is judged.
      {"error status with off", 404, "off", false, true, false, "off"},
      {"error status with html", 500, "<!DOCTYPE html><h1>500</h1>", true, true, true, "<!DOCTYPE html><h1>500</h1>"},
      // A hostile page cannot forge lines of the log or steer a terminal.
      {"control characters", 200, "off\r\nShowing Ad: Interstitial_Android\x1b[2J\x7f\\", true, false, false,
       "off\\r\\nShowing Ad: Interstitial_Android\\x1b[2J\\x7f\\\\"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    // The page, its address and the flag must be in place before the manager is added, since the
    // manager fetches the page by itself.
    server.serve(k.status, k.body);
    GameConfig::current().remoteSwitchUrl = server.url();
    ADSInit::adsOffRemotely = k.before;
    addManager();
    ASSERT_TRUE(stepUntil([&] { return hasLine(k.loggedBody) && (!k.breaks || hasLine("Break")); }));
    // Seeing the log lines does not yet prove that the flag has been written, so one more step
    // lets the judgement finish.
    engine->step(1.0 / 60.0);
    EXPECT_EQ(ADSInit::adsOffRemotely, k.after);
    auto lines = logCopy();
    auto body = std::find(lines.begin(), lines.end(), k.loggedBody);
    ASSERT_NE(body, lines.end());
    if (k.breaks) {
      ASSERT_NE(body + 1, lines.end());
      EXPECT_EQ(*(body + 1), "Break");
    } else {
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "Break"), 0);
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Showing Ad: Interstitial_Android"), 0);
  }
}

TEST_F(RemoteSwitch, ARefusedConnectionIsLoggedAndLeavesAdsOn) {
  GameConfig::current().remoteSwitchUrl = "http://127.0.0.1:" + std::to_string(hh::test::ClosedPort()) + "/switch";
  // Starts as true, so its change to false is the sign that the failure has been handled and can
  // be waited for.
  ADSInit::adsOffRemotely = true;
  addManager();
  ASSERT_TRUE(stepUntil([&] { return !ADSInit::adsOffRemotely; }));
  auto lines = logCopy();
  // curl's own words for the failure, whatever they are, and nothing judged.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("127.0.0.1") != std::string::npos; }));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Break"), 0);
}

TEST_F(RemoteSwitch, ASecondManagerNeverJudgesThePage) {
  server.serve(200, "off");
  GameConfig::current().remoteSwitchUrl = server.url();
  ADSInit* first = addManager();
  ASSERT_TRUE(stepUntil([&] { return ADSInit::adsOffRemotely; }));

  // If this answer were judged, the flag would drop to false, so the change of page makes a wrong
  // judgement visible.
  server.serve(200, "on");
  GameObject* second = engine->createGameObject("AdManager2");
  second->addComponent<ADSInit>();
  // Read after the second manager was added, when its request may or may not have been counted
  // already. That is why the check below allows one more hit but does not demand it.
  int hitsBefore = server.hitCount();
  for (int i = 0; i < 120; ++i) {
    engine->step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_LE(server.hitCount(), hitsBefore + 1);
  EXPECT_TRUE(ADSInit::adsOffRemotely) << "the answer to the second manager's request is never judged";
  EXPECT_FALSE(hasLine("on"));
  EXPECT_EQ(ADSInit::instance.get(), first);
  EXPECT_EQ(second->getComponent<ADSInit>(), nullptr);
}
