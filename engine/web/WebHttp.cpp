/*
 * Sends requests with the page's fetch() and hands the answers to PendingHttp objects. start()
 * files a request in a map under a new number and gives that number to JavaScript. When the fetch
 * settles, done() copies the answer into the module's memory and calls valomirFetchDone, which
 * takes the entry out of the map and calls finish(). A refused URL goes straight to finish() and
 * never enters the map.
 */
#include "engine/web/WebHttp.h"

#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <functional>
#include <map>

namespace engine {

namespace {

// Requests in flight by number; each keeps its PendingHttp alive until the answer lands.
struct InFlight {
  std::shared_ptr<PendingHttp> request;
  HttpOptions options;
  std::function<void(HttpResponse&)> then;
};
std::map<int, InFlight>& inFlight() {
  // Never deleted, so the map outlives the destruction of static objects.
  static auto* requests = new std::map<int, InFlight>();
  return *requests;
}
int nextId = 1;

bool isHttpUrl(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

// Starts fetch(url); the answer (or the failure) comes back through valomirFetchDone.
// clang-format off (it would split JavaScript's tokens)
EM_JS(void, valomirStartFetch, (int id, const char* url, int timeoutMs, int maxBytes), {
  var controller = new AbortController();
  var timer = setTimeout(
      function() { controller.abort(); }, timeoutMs);
  function done(status, bytes, type, error) {
    clearTimeout(timer);
    var n = bytes ? bytes.length : 0;
    // Allocating can grow the memory and replace HEAPU8, so the bytes are copied in only
    // afterwards. At least one byte is asked for, so an empty body has an address too.
    var data = _malloc(Math.max(n, 1));
    if (n) HEAPU8.set(bytes, data);
    var t = stringToNewUTF8(type || "");
    var e = stringToNewUTF8(error || "");
    _valomirFetchDone(id, status, data, n, t, e);
    _free(data);
    _free(t);
    _free(e);
  }
  fetch(UTF8ToString(url), {signal : controller.signal, credentials : "omit", redirect : "follow"})
      .then(function(answer) {
        return answer.arrayBuffer().then(function(buffer) {
          var bytes = new Uint8Array(buffer);
          if (bytes.length > maxBytes) return done(0, null, "", "answer larger than allowed");
          done(answer.status, bytes, answer.headers.get("Content-Type"), "");
        });
      })
      .catch(function(error) { done(-1, null, "", String((error && error.message) || error)); });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void valomirFetchDone(int id, int status, const char* data,
                                                      int size, const char* type,
                                                      const char* error) {
  auto found = inFlight().find(id);
  if (found == inFlight().end()) return;
  // The entry is taken out before finish() runs, because the callback may start another request
  // and change the map.
  std::shared_ptr<PendingHttp> request = std::move(found->second.request);
  std::function<void(HttpResponse&)> then = std::move(found->second.then);
  inFlight().erase(found);
  HttpResponse response;
  if (status > 0) {
    response.status = status;
    response.body.assign(data, static_cast<std::size_t>(size));
    response.contentType = type;
    response.ok = status >= 200 && status < 300;
    if (!response.ok) response.error = "HTTP status " + std::to_string(status);
  } else {
    // done() sends 0 for an answer over the size limit and -1 for a failed or timed-out fetch;
    // only the latter is a connection failure.
    response.connectionFailed = status < 0;
    response.error = *error != '\0' ? error : "no answer";
  }
  request->finish(std::move(response), then);
}

HttpResponse FetchHttp::get(const std::string&, const HttpOptions&) {
  HttpResponse response;
  response.connectionFailed = true;
  response.error = "the browser build makes no blocking requests";
  return response;
}

std::shared_ptr<PendingHttp> PendingHttp::start(Http&, std::string url, HttpOptions options,
                                                std::function<void(HttpResponse&)> then) {
  std::shared_ptr<PendingHttp> request(new PendingHttp());
  // Here the callback runs before start() returns, so the caller does not yet hold the request.
  if (!isHttpUrl(url)) {
    HttpResponse response;
    response.connectionFailed = true;
    response.error = "only http and https";
    request->finish(std::move(response), then);
    return request;
  }
  const int id = nextId++;
  inFlight()[id] = InFlight{request, options, std::move(then)};
  // The cap keeps the limit positive as an int: a 32-bit 4294967295 would become -1, and every
  // answer would count as too large.
  valomirStartFetch(id, url.c_str(), static_cast<int>(options.totalTimeoutMs),
                    static_cast<int>(std::min<std::size_t>(options.maxBytes, 1u << 30)));
  return request;
}

void PendingHttp::finish(HttpResponse response, const std::function<void(HttpResponse&)>& then) {
  response_ = std::move(response);
  if (then) {
    try {
      then(response_);
    } catch (const std::exception& e) {
      response_.ok = false;
      response_.error = e.what();
    }
  }
  // Set last, so a reader that sees done_ with acquire order also sees the response as the
  // callback left it.
  done_.store(true, std::memory_order_release);
}

PendingHttp::~PendingHttp() = default;

}  // namespace engine
