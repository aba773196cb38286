// Web requests against a real HTTP server on 127.0.0.1, awaited by routines on components.
#include <gtest/gtest.h>

#include "tests/support/net.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/web.h"

using namespace hh;

namespace {

// Fetches one address when it starts, the way the game's routines do.
class Fetcher : public Component {
 public:
  std::string url;
  WebResult got;
  bool finished = false;
  void Start() override { startCoroutine(Fetch()); }
  Routine Fetch() {
    // The routine holds the request across the await, because dropping the last pointer would
    // cancel the transfer.
    auto req = WebRequest::Get(url);
    co_await req->completion();
    got = req->result();
    // Set after the result is copied, so whoever sees the flag can read the answer.
    finished = true;
  }
};

// Runs an HTTP server on its own thread and a free local port. Handlers run outside the test's
// thread, so the counters they share with it are guarded by the mutex.
class LocalServer {
 public:
  LocalServer() {
    svr.Get("/off", [](const httplib::Request&, httplib::Response& r) { r.set_content("off", "text/plain"); });
    svr.Get("/empty", [](const httplib::Request&, httplib::Response& r) { r.set_content("", "text/plain"); });
    svr.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("no such page", "text/plain");
    });
    svr.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
      r.status = 500;
      r.set_content("<!DOCTYPE html><p>oops", "text/html");
    });
    // 64 * 1024 = 65536 bytes is the largest body the client accepts; /big sends one byte more and
    // must fail.
    svr.Get("/exact", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(std::string(64 * 1024, 'a'), "text/plain");
    });
    svr.Get("/big", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(std::string(64 * 1024 + 1, 'b'), "text/plain");
    });
    svr.Get("/endless", [](const httplib::Request&, httplib::Response& r) {
      // No announced length: only counting what arrives can stop it.
      r.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        std::string chunk(4096, 'c');
        // The write fails once the client has hung up, and returning false then ends the stream.
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // Takes as many redirects as its digit: /hop3 goes to /hop2, /hop1 and then /off. Three are
    // followed, while the four of /hop4 are refused.
    svr.Get(R"(/hop(\d))", [](const httplib::Request& q, httplib::Response& r) {
      int n = std::stoi(q.matches[1]);
      r.set_redirect(n <= 1 ? "/off" : "/hop" + std::to_string(n - 1));
    });
    svr.Get("/loop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
    // The port is read when a request arrives, since it is still 0 while the handlers are being
    // registered.
    svr.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& r) {
      r.set_redirect("ftp://127.0.0.1:" + std::to_string(port) + "/off");
    });
    // Announces that a request has arrived, then keeps it unanswered until release() or for 60
    // seconds at the longest. Waiting gives up the mutex, so several requests can be held at once.
    svr.Get("/hold", [this](const httplib::Request&, httplib::Response& r) {
      std::unique_lock lock(m);
      ++holding;
      cv.notify_all();
      cv.wait_for(lock, std::chrono::seconds(60), [this] { return released; });
      ++answeredHolds;
      r.set_content("late", "text/plain");
    });
    // Binding happens before the thread starts, so url() has the real port as soon as the
    // constructor returns.
    port = svr.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { svr.listen_after_bind(); });
  }
  ~LocalServer() {
    // Held handlers must be let go first, or joining the thread could wait out their 60 seconds.
    release();
    svr.stop();
    thread.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  void release() {
    std::lock_guard lock(m);
    released = true;
    cv.notify_all();
  }
  // Also returns after 30 seconds when too few requests have arrived, without reporting it, so
  // callers need a check of their own afterwards.
  void waitHolding(int n) {
    std::unique_lock lock(m);
    cv.wait_for(lock, std::chrono::seconds(30), [&] { return holding >= n; });
  }
  int answered() {
    std::lock_guard lock(m);
    return answeredHolds;
  }

  httplib::Server svr;
  int port = 0;
  std::thread thread;
  std::mutex m;
  std::condition_variable cv;
  // This flag and the two counters below are shared between threads; hold m to touch them while
  // the server runs.
  bool released = false;
  int holding = 0;
  int answeredHolds = 0;
};


// Steps the engine until `done` holds; bounded so a lost answer fails instead of hanging.
template <class Pred>
bool stepUntil(Engine& e, Pred done) {
  // Engine steps pass game time but hardly any real time, so the sleep gives the network a chance
  // to answer. 30000 rounds of at least 1 ms allow 30 seconds or more.
  for (int i = 0; i < 30000 && !done(); ++i) {
    e.step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more, so a condition met by the very last step still counts.
  return done();
}

Fetcher* addFetcher(Engine& e, const std::string& url) {
  // The address is filled in after the component is added, which relies on Start running in a
  // later step and not inside addComponent.
  auto* f = e.createGameObject("Fetcher")->addComponent<Fetcher>();
  f->url = url;
  return f;
}

}  // namespace

TEST(Web, AnswersAndNetworkFailuresReachTheRoutine) {
  LocalServer server;
  struct Case {
    std::string url;
    bool networkError;
    long status;
    std::string body;       // exact body when no error
    std::string errorPart;  // part of the error text when there is one
  };
  // A 404 or 500 is still an answer, with its status and body passed on. Size, redirect, scheme
  // and connection failures are network errors and leave the body empty.
  const std::vector<Case> cases = {
      {server.url("/off"), false, 200, "off", ""},
      {server.url("/empty"), false, 200, "", ""},
      {server.url("/missing"), false, 404, "no such page", ""},
      {server.url("/broken"), false, 500, "<!DOCTYPE html><p>oops", ""},
      {server.url("/exact"), false, 200, std::string(64 * 1024, 'a'), ""},
      {server.url("/hop3"), false, 200, "off", ""},
      {server.url("/big"), true, 0, "", "larger than 65536 bytes"},
      {server.url("/endless"), true, 0, "", "larger than 65536 bytes"},
      {server.url("/hop4"), true, 0, "", "redirects"},
      {server.url("/loop"), true, 0, "", "redirects"},
      {server.url("/to-ftp"), true, 0, "", ""},
      {"http://127.0.0.1:" + std::to_string(hh::test::ClosedPort()) + "/off", true, 0, "", ""},
      {"ftp://127.0.0.1:" + std::to_string(server.port) + "/off", true, 0, "", ""},
      {"not a url", true, 0, "", ""},
  };
  Engine e;
  std::vector<Fetcher*> fetchers;
  for (auto& c : cases) fetchers.push_back(addFetcher(e, c.url));
  // The requests run side by side and may finish in any order, so wait for all of them before
  // comparing by index.
  ASSERT_TRUE(stepUntil(e, [&] {
    for (auto* f : fetchers)
      if (!f->finished) return false;
    return true;
  }));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const WebResult& r = fetchers[i]->got;
    SCOPED_TRACE(c.url);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.networkError, c.networkError) << r.error;
    if (c.networkError) {
      EXPECT_FALSE(r.error.empty());
      EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
      EXPECT_TRUE(r.body.empty());
    } else {
      EXPECT_EQ(r.status, c.status);
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing a whole 64 KiB body; the first
      // 80 characters are enough.
      EXPECT_TRUE(r.body == c.body) << r.body.substr(0, 80);
    }
  }
  EXPECT_EQ(e.module<WebModule>()->activeTransfers(), 0u);
}

TEST(Web, SlowServerIsANetworkErrorAfterTheTimeout) {
  LocalServer server;
  Engine e;
  WebModule::Limits limits;
  limits.timeoutMs = 200;
  // The limit goes in before the fetcher exists, so its request starts with the 200 ms timeout.
  e.module<WebModule>()->setLimits(limits);
  auto* f = addFetcher(e, server.url("/hold"));
  ASSERT_TRUE(stepUntil(e, [&] { return f->finished; }));
  EXPECT_TRUE(f->got.networkError);
  // Without the first letter, the text matches both "Timed out" and "timed out".
  EXPECT_NE(f->got.error.find("imed out"), std::string::npos) << f->got.error;
  EXPECT_EQ(server.answered(), 0);  // given up while the server still held the answer
}

TEST(Web, DroppedRequestIsCancelledAndQuittingDoesNotWaitForTheNetwork) {
  LocalServer server;
  // Declared outside the engine's block so that this request outlives the engine.
  std::shared_ptr<WebRequest> kept;
  {
    Engine e;
    WebModule& web = *e.module<WebModule>();
    auto dropped = WebRequest::Get(server.url("/hold"));
    kept = WebRequest::Get(server.url("/hold"));
    // No step has run yet, so requests must reach the server without one. Waiting for both makes
    // sure the drop below hits a transfer in progress.
    server.waitHolding(2);
    EXPECT_EQ(web.activeTransfers(), 2u);
    dropped.reset();
    // Dropping the only pointer cancels that transfer alone; the count falls from 2 to 1 while the
    // other stays open.
    ASSERT_TRUE(stepUntil(e, [&] { return web.activeTransfers() == 1; }));
    e.step(1.0 / 60.0);
    EXPECT_FALSE(kept->isDone());
  }
  // The engine is gone while the server still holds its answer: nobody waited for it.
  EXPECT_EQ(server.answered(), 0);
  EXPECT_FALSE(kept->isDone());
  // Quitting leaves the request unfinished instead of failing it, so its completion does not fire.
  EXPECT_FALSE(kept->completion().fired());
  // This last pointer is let go with no engine left, which the request's clean-up has to cope
  // with.
  kept.reset();
}

TEST(Web, WithoutAnEngineARequestFailsAtOnce) {
  // Nothing here could step the request later, so it must already be failed and its completion
  // fired when Get returns.
  auto req = WebRequest::Get("https://hushhouse.example/ads-switch.txt");
  EXPECT_TRUE(req->isDone());
  EXPECT_TRUE(req->result().networkError);
  EXPECT_TRUE(req->completion().fired());
}
