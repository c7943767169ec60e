// The engine's slot table: generations per slot and the free list.
#include "engine/Handle.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

HandleId SlotTable::acquire() {
  if (!free_.empty()) {
    std::uint32_t slot = free_.back();
    free_.pop_back();
    return {slot, generations_[slot]};
  }
  generations_.push_back(1);
  return {static_cast<std::uint32_t>(generations_.size() - 1), 1};
}

void SlotTable::release(HandleId id) {
  if (!alive(id)) return;  // already given back (an early release)
  std::uint32_t& generation = generations_[id.slot];
  // Generation 0 is never live, so a wrapped counter skips it.
  if (++generation == 0) generation = 1;
  free_.push_back(id.slot);
}

std::size_t SlotTable::liveCount() {
  return generations_.size() - 1 - free_.size();
}

void handleMisuse() {
  std::fprintf(stderr, "engine: called through a handle whose target was destroyed\n");
  std::abort();
}

}  // namespace engine
