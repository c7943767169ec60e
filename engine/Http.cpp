// HTTP GET over libcurl. Every request is bounded (connect time, total time, answer size)
// and limited to http and https, also across redirects, so an answer from outside can
// neither hang a game nor send it to file:// or another protocol. libcurl is opened on the
// first request, not at start.
#include "engine/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/DynamicLibrary.h"

namespace engine {

namespace {

constexpr long kMaxRedirects = 5;
// Longest sleep between two looks at a transfer; a stop request wakes it at once anyway.
constexpr int kPollMs = 100;

struct Transfer {
  std::string* body;
  std::size_t maxBytes;
  const std::stop_token* stop;     // the caller's
  const std::stop_token* closing;  // the client's own, asked when it goes
  bool tooBig = false;
  bool stopped() const { return stop->stop_requested() || closing->stop_requested(); }
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->stopped()) return 0;
  if (transfer->body->size() + bytes > transfer->maxBytes) {
    transfer->tooBig = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  transfer->body->append(data, bytes);
  return bytes;
}

// Called by curl while the transfer runs (also while it only waits); non-zero aborts it.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopped() ? 1 : 0;
}

// The functions of libcurl the client calls, bound when the first request is made.
struct Curl {
  decltype(&::curl_easy_init) easyInit = nullptr;
  decltype(&::curl_easy_setopt) easySetopt = nullptr;
  decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&::curl_easy_strerror) easyStrerror = nullptr;
  decltype(&::curl_multi_init) multiInit = nullptr;
  decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&::curl_multi_perform) multiPerform = nullptr;
  decltype(&::curl_multi_poll) multiPoll = nullptr;
  decltype(&::curl_multi_wakeup) multiWakeup = nullptr;
  decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
  bool ok = false;
  std::string error;  // why there is no libcurl
};

// libcurl, opened and initialised once (thread-safe), or not ok.
const Curl& curl() {
  static const Curl api = [] {
    Curl c;
    DynamicLibrary lib("libcurl.so.4");
    decltype(&::curl_global_init) globalInit = nullptr;
    c.ok = lib.bind(globalInit, "curl_global_init") && lib.bind(c.easyInit, "curl_easy_init") &&
           lib.bind(c.easySetopt, "curl_easy_setopt") &&
           lib.bind(c.easyGetinfo, "curl_easy_getinfo") &&
           lib.bind(c.easyCleanup, "curl_easy_cleanup") &&
           lib.bind(c.easyStrerror, "curl_easy_strerror") &&
           lib.bind(c.multiInit, "curl_multi_init") &&
           lib.bind(c.multiAddHandle, "curl_multi_add_handle") &&
           lib.bind(c.multiRemoveHandle, "curl_multi_remove_handle") &&
           lib.bind(c.multiPerform, "curl_multi_perform") &&
           lib.bind(c.multiPoll, "curl_multi_poll") &&
           lib.bind(c.multiWakeup, "curl_multi_wakeup") &&
           lib.bind(c.multiInfoRead, "curl_multi_info_read") &&
           lib.bind(c.multiCleanup, "curl_multi_cleanup") &&
           globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!c.ok) c.error = "the network library is missing: " + lib.error();
    return c;
  }();
  return api;
}

// Runs one transfer on a multi handle of its own, so that a stop request can wake the wait
// for the network (curl_multi_wakeup) instead of waiting for curl's next progress call,
// which comes only about once a second while nothing arrives.
CURLcode perform(CURL* easy, Transfer& transfer, const std::stop_token& stop,
                 const std::stop_token& closing) {
  const Curl& api = curl();
  CURLM* multi = api.multiInit();
  if (multi == nullptr) return CURLE_OUT_OF_MEMORY;
  CURLcode rc = CURLE_OK;
  if (api.multiAddHandle(multi, easy) != CURLM_OK) {
    api.multiCleanup(multi);
    return CURLE_FAILED_INIT;
  }
  {
    // Both callbacks end before the multi handle goes (their destructors wait for them).
    std::stop_callback wakeOnStop(stop, [&api, multi] { api.multiWakeup(multi); });
    std::stop_callback wakeOnClose(closing, [&api, multi] { api.multiWakeup(multi); });
    int running = 1;
    for (;;) {
      if (api.multiPerform(multi, &running) != CURLM_OK) {
        rc = CURLE_RECV_ERROR;
        break;
      }
      if (running == 0) {
        int left = 0;
        rc = CURLE_RECV_ERROR;
        while (CURLMsg* msg = api.multiInfoRead(multi, &left))
          if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) rc = msg->data.result;
        break;
      }
      if (transfer.stopped()) {
        rc = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      api.multiPoll(multi, nullptr, 0, kPollMs, nullptr);
    }
  }
  api.multiRemoveHandle(multi, easy);
  api.multiCleanup(multi);
  return rc;
}

}  // namespace

CurlHttp::CurlHttp() = default;

CurlHttp::~CurlHttp() {
  closing_.request_stop();
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return active_ == 0; });
}

HttpResponse CurlHttp::get(const std::string& url, const HttpOptions& options) {
  {
    std::lock_guard lock(mutex_);
    ++active_;
  }
  HttpResponse response;
  const std::stop_token closing = closing_.get_token();
  const Curl& api = curl();
  CURL* easy = api.ok ? api.easyInit() : nullptr;
  if (!api.ok) {
    response.connectionFailed = true;
    response.error = api.error;
  } else if (easy == nullptr) {
    response.connectionFailed = true;
    response.error = "cannot start a request";
  } else {
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer transfer{&response.body, options.maxBytes, &options.stop, &closing};
    api.easySetopt(easy, CURLOPT_URL, url.c_str());
    api.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    api.easySetopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    api.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    api.easySetopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    api.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    api.easySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    api.easySetopt(easy, CURLOPT_USERAGENT, "Valomir/" VALOMIR_VERSION);
    api.easySetopt(easy, CURLOPT_WRITEFUNCTION, onData);
    api.easySetopt(easy, CURLOPT_WRITEDATA, &transfer);
    api.easySetopt(easy, CURLOPT_NOPROGRESS, 0L);
    api.easySetopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    api.easySetopt(easy, CURLOPT_XFERINFODATA, &transfer);
    api.easySetopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A name lookup still running when a stopped request is cleaned up is not waited for.
    api.easySetopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif

    const CURLcode rc = transfer.stopped() ? CURLE_ABORTED_BY_CALLBACK
                                           : perform(easy, transfer, options.stop, closing);
    api.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    if (char* type = nullptr;
        api.easyGetinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr)
      response.contentType = type;
    if (curl_off_t wait = -1;
        api.easyGetinfo(easy, CURLINFO_RETRY_AFTER, &wait) == CURLE_OK && wait > 0)
      response.retryAfterSeconds = static_cast<long>(std::min<curl_off_t>(wait, 86400));

    if (rc == CURLE_OK) {
      response.ok = response.status >= 200 && response.status < 300;
      if (!response.ok) response.error = "HTTP status " + std::to_string(response.status);
    } else if (transfer.stopped()) {
      // Stopped by its owner: no answer, and nothing to report as a fault of the network.
      response.connectionFailed = true;
      response.cancelled = true;
      response.status = 0;
      response.body.clear();
      response.error = "cancelled";
    } else if (transfer.tooBig || rc == CURLE_FILESIZE_EXCEEDED) {
      // An answer came, but more of it than the caller accepts.
      response.error = "answer larger than " + std::to_string(options.maxBytes) + " bytes";
      response.body.clear();
    } else {
      response.connectionFailed = true;
      response.status = 0;
      response.body.clear();
      response.error = errorBuffer[0] != '\0' ? errorBuffer : api.easyStrerror(rc);
    }
    api.easyCleanup(easy);
  }
  {
    std::lock_guard lock(mutex_);
    --active_;
  }
  idle_.notify_all();
  return response;
}

std::shared_ptr<PendingHttp> PendingHttp::start(Http& http, std::string url, HttpOptions options) {
  std::shared_ptr<PendingHttp> request(new PendingHttp());
  // The thread keeps the request alive, so whoever drops it last does not wait for the network.
  request->thread_ = std::thread([keep = request, &http, url = std::move(url), options]() mutable {
    keep->response_ = http.get(url, options);
    keep->done_.store(true, std::memory_order_release);
    keep.reset();
  });
  return request;
}

PendingHttp::~PendingHttp() {
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id())
    thread_.detach();  // the last reference was the thread's own
  else
    thread_.join();  // the thread has already let go; it is only returning
}

}  // namespace engine
