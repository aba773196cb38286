// HTTP GET on a worker thread, awaited by a routine.
//
//   auto req = WebRequest::Get(url);
//   co_await req->completion();          // resumes on the main thread once the answer is in
//   if (req->result().networkError) ...  // no connection, timeout, refused: not an HTTP status
//
// Connect timeout 5 s, whole request 10 s, body capped at 64 KiB (a longer body is a network
// error), TLS peer and host verification on, only http and https, at most 3 redirects (also http
// and https only). An HTTP error status (404, 500) is an answer, not a network error: the status
// and the body come as received. Results reach the main thread in the frame's routine phase.
// Dropping the last reference cancels the request; quitting never waits on the network.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/routine.h"

namespace hh {

struct WebResult {
  bool done = false;
  bool networkError = false;
  std::string error;  // what failed, for a network error (curl's words, or the body cap)
  long status = 0;    // HTTP status when an answer came
  std::string body;   // empty after a network error
};

class WebRequest {
 public:
  // Starts a GET on the current engine's WebModule. Without one, the request is done at once
  // with a network error. Main thread.
  static std::shared_ptr<WebRequest> Get(std::string url);
  ~WebRequest();

  const std::string& url() const { return url_; }
  bool isDone() const { return result_.done; }
  const WebResult& result() const { return result_; }
  Signal& completion() { return completion_; }

 private:
  friend class WebModule;
  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  std::string url_;
  WebResult result_;
  Signal completion_;
  std::shared_ptr<struct WebJob> job_;
};

// The engine module behind WebRequest: one worker thread (started with the first request) runs
// every transfer; finished ones are handed to the main thread in afterUpdate(), which sets the
// request's result and then fires its completion. The destructor stops the worker without waiting
// for the network: transfers in flight are abandoned and their requests never complete.
class WebModule : public EngineModule {
 public:
  struct Limits {
    long connectTimeoutMs = 5000;
    long timeoutMs = 10000;               // the whole request
    long lowSpeedBytesPerSecond = 1;      // slower than this for lowSpeedSeconds: given up
    long lowSpeedSeconds = 10;
    std::size_t maxBodyBytes = 64 * 1024; // a longer body is a network error
  };

  explicit WebModule(Engine& e);
  ~WebModule() override;
  void afterUpdate() override;

  std::shared_ptr<WebRequest> get(std::string url);
  // For tests: shorter timeouts or a smaller cap. Applies to requests started afterwards.
  void setLimits(const Limits& limits) { limits_ = limits; }
  const Limits& limits() const { return limits_; }
  // Transfers the worker has not finished or dropped yet (any thread).
  std::size_t activeTransfers() const { return active_.load(); }

 private:
  void run();
  void wake();

  Limits limits_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::shared_ptr<WebJob>> incoming_;  // guarded by mutex_
  std::deque<std::shared_ptr<WebJob>> finished_;   // guarded by mutex_
  void* multi_ = nullptr;                          // the worker's CURLM, guarded by mutex_ for wake()
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> active_{0};
  std::thread worker_;
};

}  // namespace hh
