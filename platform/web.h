// HTTP GET on a worker thread, awaited by a routine.
//
//   auto req = WebRequest::Get(url);
//   co_await req->completion();          // resumes on the main thread once the answer is in
//   if (req->result().networkError) ...  // no connection, timeout, refused: not an HTTP status
//
// Connect timeout 5 s, whole request 10 s, body capped at 64 KiB (a longer body is a network
// error), TLS peer and host verification on, only http and https (redirects too). Results reach
// the main thread in the frame's routine phase. Dropping the last reference cancels the request;
// quitting never waits on the network.
#pragma once

#include <memory>
#include <string>

#include "platform/routine.h"

namespace hh {

struct WebResult {
  bool done = false;
  bool networkError = false;
  std::string error;  // curl's text for a network error
  long status = 0;    // HTTP status when an answer came
  std::string body;
};

class WebRequest {
 public:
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

}  // namespace hh
