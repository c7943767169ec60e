// The current context: the one pointer through which static game classes reach the
// platform's services. It is set by the application (or a test) and never owned here.
#include "engine/Context.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
Context* current = nullptr;
}

Context& context() {
  if (!current) {
    std::fprintf(stderr, "engine: no context is current (setContext was not called)\n");
    std::abort();
  }
  return *current;
}

bool hasContext() {
  return current != nullptr;
}

void setContext(Context* ctx) {
  current = ctx;
}

}  // namespace engine
