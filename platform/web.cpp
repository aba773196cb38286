#include "platform/web.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

#include "platform/log.h"

namespace hh {

// One transfer, shared by the request (main thread) and the worker. Until the worker hands it
// over through the finished queue, only the worker touches `result`, `easy` and `errbuf`.
struct WebJob {
  std::string url;
  WebModule::Limits limits;
  std::weak_ptr<WebRequest> owner;  // main thread only
  std::atomic<bool> cancelled{false};
  const std::atomic<bool>* stop = nullptr;

  WebResult result;
  bool overCap = false;
  CURL* easy = nullptr;
  char errbuf[CURL_ERROR_SIZE] = {};
};

namespace {

void globalInit() {
  static const bool once = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)once;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* job = static_cast<WebJob*>(user);
  std::size_t n = size * count;
  // A page that never ends, or one far larger than any answer we expect, is refused here: the
  // announced length may be missing or false.
  if (job->result.body.size() + n > job->limits.maxBodyBytes) {
    job->overCap = true;
    return CURL_WRITEFUNC_ERROR;
  }
  job->result.body.append(data, n);
  return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* job = static_cast<WebJob*>(user);
  return job->cancelled.load() || job->stop->load() ? 1 : 0;
}

CURL* makeEasy(WebJob& job) {
  CURL* c = curl_easy_init();
  if (!c) return nullptr;
  curl_easy_setopt(c, CURLOPT_URL, job.url.c_str());
  curl_easy_setopt(c, CURLOPT_PRIVATE, &job);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, job.errbuf);
  // Signals would reach the game's thread; the threaded resolver needs none.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, job.limits.connectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, job.limits.timeoutMs);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, job.limits.lowSpeedBytesPerSecond);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, job.limits.lowSpeedSeconds);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "HushHouse/1.0");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &job);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &job);
  return c;
}

void complete(WebJob& job, CURLcode code) {
  job.result.done = true;
  curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &job.result.status);
  if (code == CURLE_OK) return;
  // An HTTP status of any kind is an answer; only a failed exchange is a network error.
  job.result.networkError = true;
  if (job.overCap) {
    job.result.error = "response body larger than " + std::to_string(job.limits.maxBodyBytes) + " bytes";
  } else if (job.errbuf[0]) {
    job.result.error = job.errbuf;
  } else {
    job.result.error = curl_easy_strerror(code);
  }
  job.result.body.clear();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  if (Engine* e = Engine::currentOrNull())
    if (auto* m = e->module<WebModule>()) return m->get(std::move(url));
  std::shared_ptr<WebRequest> req(new WebRequest(std::move(url)));
  req->result_.done = true;
  req->result_.networkError = true;
  req->result_.error = "no web service is running";
  req->completion_.fire();
  return req;
}

WebRequest::~WebRequest() {
  if (job_) job_->cancelled = true;
}

HH_ENGINE_MODULE(WebModule);

WebModule::WebModule(Engine&) {}

WebModule::~WebModule() {
  stop_ = true;
  wake();
  if (worker_.joinable()) worker_.join();
}

void WebModule::wake() {
  std::lock_guard lock(mutex_);
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  cv_.notify_all();
}

std::shared_ptr<WebRequest> WebModule::get(std::string url) {
  std::shared_ptr<WebRequest> req(new WebRequest(url));
  auto job = std::make_shared<WebJob>();
  job->url = std::move(url);
  job->limits = limits_;
  job->owner = req;
  job->stop = &stop_;
  req->job_ = job;
  ++active_;
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(job));
    if (!worker_.joinable()) {
      globalInit();
      worker_ = std::thread([this] { run(); });
    }
  }
  wake();
  return req;
}

void WebModule::afterUpdate() {
  std::deque<std::shared_ptr<WebJob>> done;
  {
    std::lock_guard lock(mutex_);
    done.swap(finished_);
  }
  for (auto& job : done) {
    // Held while the completion runs, so a routine that lets go of its request inside it is safe.
    std::shared_ptr<WebRequest> req = job->owner.lock();
    if (!req) continue;
    req->result_ = std::move(job->result);
    req->job_.reset();
    req->completion_.fire();
  }
}

void WebModule::run() {
  CURLM* multi = curl_multi_init();
  {
    std::lock_guard lock(mutex_);
    multi_ = multi;
  }
  std::vector<std::shared_ptr<WebJob>> running;
  auto drop = [&](std::size_t i) {
    curl_multi_remove_handle(multi, running[i]->easy);
    curl_easy_cleanup(running[i]->easy);
    running[i]->easy = nullptr;
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    --active_;
  };

  while (!stop_) {
    std::vector<std::shared_ptr<WebJob>> fresh;
    {
      std::unique_lock lock(mutex_);
      if (running.empty()) cv_.wait(lock, [&] { return stop_.load() || !incoming_.empty(); });
      if (stop_) break;
      fresh.swap(incoming_);
    }
    for (auto& job : fresh) {
      if (job->cancelled) {
        --active_;
        continue;
      }
      job->easy = multi ? makeEasy(*job) : nullptr;
      if (!job->easy) {
        job->result.done = true;
        job->result.networkError = true;
        job->result.error = "cannot start a web transfer";
        std::lock_guard lock(mutex_);
        finished_.push_back(job);
        --active_;
        continue;
      }
      curl_multi_add_handle(multi, job->easy);
      running.push_back(job);
    }
    // A request nobody holds any more is dropped without waiting for its answer.
    for (std::size_t i = running.size(); i-- > 0;)
      if (running[i]->cancelled) drop(i);

    int still = 0;
    curl_multi_perform(multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(running.begin(), running.end(), [&](auto& j) { return j->easy == msg->easy_handle; });
      if (it == running.end()) continue;
      std::shared_ptr<WebJob> job = *it;
      complete(*job, msg->data.result);
      {
        std::lock_guard lock(mutex_);
        finished_.push_back(job);
      }
      drop(static_cast<std::size_t>(it - running.begin()));
    }
    // Woken early by a new request or by stopping; the short timeout also notices cancellations.
    if (!running.empty()) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }

  while (!running.empty()) drop(running.size() - 1);
  {
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
  }
  curl_multi_cleanup(multi);
}

}  // namespace hh
