// HTTP GET over libcurl. Every request is bounded (connect time, total time, answer size)
// and limited to http and https, also across redirects, so an answer from outside can
// neither hang a game nor send it to file:// or another protocol.
#include "engine/Http.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {

namespace {

constexpr long kMaxRedirects = 5;

struct Transfer {
  std::string* body;
  std::size_t maxBytes;
  bool tooBig = false;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body->size() + bytes > transfer->maxBytes) {
    transfer->tooBig = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  transfer->body->append(data, bytes);
  return bytes;
}

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttp::CurlHttp() {
  globalInit();
}

CurlHttp::~CurlHttp() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return active_ == 0; });
}

HttpResponse CurlHttp::get(const std::string& url, const HttpOptions& options) {
  {
    std::lock_guard lock(mutex_);
    ++active_;
  }
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    response.connectionFailed = true;
    response.error = "cannot start a request";
  } else {
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer transfer{&response.body, options.maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Valomir/" VALOMIR_VERSION);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (char* type = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr)
      response.contentType = type;

    if (rc == CURLE_OK) {
      response.ok = response.status >= 200 && response.status < 300;
      if (!response.ok) response.error = "HTTP status " + std::to_string(response.status);
    } else if (transfer.tooBig || rc == CURLE_FILESIZE_EXCEEDED) {
      // An answer came, but more of it than the caller accepts.
      response.error = "answer larger than " + std::to_string(options.maxBytes) + " bytes";
      response.body.clear();
    } else {
      response.connectionFailed = true;
      response.status = 0;
      response.body.clear();
      response.error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(rc);
    }
    curl_easy_cleanup(curl);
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
