// HTTP client: a blocking GET for worker threads, and a pending request that a routine
// can wait on. Never hangs: every request has a connect and a total time-out and a size
// bound on the answer, and a stop request ends it at once (within a few milliseconds),
// whether it is connecting, waiting for an answer or reading one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace engine {

struct HttpOptions {
  long connectTimeoutMs = 5000;     // give up connecting after this
  long totalTimeoutMs = 15000;      // give up the whole request after this
  std::size_t maxBytes = 8u << 20;  // answers larger than this fail
  std::stop_token stop;             // a stop request on it aborts the request (cancelled)
};

struct HttpResponse {
  bool ok = false;                // a 2xx answer arrived whole
  bool connectionFailed = false;  // no answer at all (refused, time-out, DNS): not an HTTP status
  long status = 0;                // HTTP status, 0 without an answer
  std::string body;               // the answer's bytes
  std::string contentType;        // Content-Type header, if any
  std::string error;              // why it failed, for the log
  bool cancelled = false;         // ended by a stop request (also connectionFailed)
  long retryAfterSeconds = -1;    // the answer's Retry-After in seconds, -1 without one
};

class Http {
 public:
  virtual ~Http() = default;
  // Performs a GET and blocks until it ends; safe to call from any thread.
  virtual HttpResponse get(const std::string& url, const HttpOptions& options = {}) = 0;
};

// libcurl; only http and https, redirects followed up to 5 times on http(s).
class CurlHttp : public Http {
 public:
  CurlHttp();
  // Stops the requests still running on other threads, which use this object, and waits
  // for them to return (a few milliseconds), so that quitting never waits for the network.
  ~CurlHttp() override;
  HttpResponse get(const std::string& url, const HttpOptions& options = {}) override;

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  int active_ = 0;
  std::stop_source closing_;  // asked to stop when the client goes
};

// A GET running on its own thread; poll done() from the main thread (a routine waits with
// `co_await until([&]{ return req->done(); })`), then read response(). Dropping the last
// reference never blocks: a request still running finishes on its own thread.
class PendingHttp {
 public:
  // Starts the request at once; `http` must outlive it (CurlHttp waits for its requests).
  // `then`, when given, runs on the request's thread with the response before done() turns
  // true: the place for work on the answer that must not stall a frame (decoding).
  static std::shared_ptr<PendingHttp> start(Http& http, std::string url, HttpOptions options = {},
                                            std::function<void(HttpResponse&)> then = {});
  ~PendingHttp();
  // Whether the request has ended (its thread has finished writing the response).
  bool done() const { return done_.load(std::memory_order_acquire); }
  // The response; only valid once done().
  const HttpResponse& response() const { return response_; }

 private:
  PendingHttp() = default;
#ifdef __EMSCRIPTEN__
 public:
  // The browser's fetch hands the answer over on the main thread (engine/web/WebHttp.cpp),
  // where `then` (as given to start) runs on it first.
  void finish(HttpResponse response, const std::function<void(HttpResponse&)>& then);

 private:
#endif
  std::thread thread_;
  std::atomic<bool> done_{false};
  HttpResponse response_;
};

}  // namespace engine
