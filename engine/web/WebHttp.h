// HTTP in the browser: requests go through the page's fetch(), which answers later on the
// main thread. A pending request (PendingHttp, the form every game service uses) finishes
// when its answer arrives; a blocking get() cannot exist on the browser's one thread and
// fails at once, saying so. The page's own rules apply: a server of another origin is
// reached only when it answers with CORS headers.
#pragma once

#include "engine/Http.h"

namespace engine {

class FetchHttp : public Http {
 public:
  HttpResponse get(const std::string& url, const HttpOptions& options = {}) override;
};

}  // namespace engine
