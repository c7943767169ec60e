/*
 * Takes 64-bit words from the thread's own source while one is installed, else from the engine's
 * generator, else from the system's random device; two words make an identifier, whose hash seeds
 * a new generator.
 */
#include "catalogue/LiveRandom.h"

#include "engine/Context.h"
#include "engine/Random.h"

namespace valomir {

namespace {

thread_local std::mt19937_64* threadSource = nullptr;

std::uint64_t next64() {
  if (threadSource) return (*threadSource)();
  if (engine::hasContext() && engine::context().random)
    return engine::context().random->generator()();
  static thread_local std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

}  // namespace

std::array<std::uint8_t, 16> LiveRandom::newIdentifier() {
  std::array<std::uint8_t, 16> id{};
  for (int half = 0; half < 2; ++half) {
    std::uint64_t bits = next64();
    // Low byte first: bits ending in 0x0102 give 0x02, then 0x01.
    for (int i = 0; i < 8; ++i) id[half * 8 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  id[6] = static_cast<std::uint8_t>((id[6] & 0x0f) | 0x40);
  id[8] = static_cast<std::uint8_t>((id[8] & 0x3f) | 0x80);
  return id;
}

std::uint32_t LiveRandom::hash(const std::array<std::uint8_t, 16>& identifier) {
  std::uint32_t h = 2166136261u;
  for (std::uint8_t byte : identifier) {
    h ^= byte;
    h *= 16777619u;
  }
  return h;
}

std::mt19937 LiveRandom::newGenerator() {
  return std::mt19937(hash(newIdentifier()));
}

// Publishes the address of generator_, so nested sources must end in reverse order, on the thread
// that made them.
LiveRandom::ThreadSource::ThreadSource(std::uint64_t seed)
    : generator_(seed), previous_(threadSource) {
  threadSource = &generator_;
}

LiveRandom::ThreadSource::~ThreadSource() {
  threadSource = previous_;
}

}  // namespace valomir
