// Randomness of the live catalogue's draws. Each draw makes a new generator seeded with the
// 32-bit hash of a new random 128-bit identifier. The identifiers come from the engine's
// seeded source on the main thread, and on a loader thread from a source seeded from it
// when the loader started, so a seeded run draws the same nodes and positions every time
// and no thread but the main one touches the engine's generator.
#pragma once

#include <array>
#include <cstdint>
#include <random>

namespace valomir {

class LiveRandom {
 public:
  // A new random 128-bit identifier (version-4 layout).
  static std::array<std::uint8_t, 16> newIdentifier();
  // The 32-bit FNV-1a hash of an identifier.
  static std::uint32_t hash(const std::array<std::uint8_t, 16>& identifier);
  // A new generator seeded with the hash of a new identifier.
  static std::mt19937 newGenerator();

  // While alive, identifiers made on this thread come from a generator seeded with `seed`.
  class ThreadSource {
   public:
    explicit ThreadSource(std::uint64_t seed);
    ~ThreadSource();
    ThreadSource(const ThreadSource&) = delete;
    ThreadSource& operator=(const ThreadSource&) = delete;

   private:
    std::mt19937_64 generator_;
    std::mt19937_64* previous_;
  };
};

}  // namespace valomir
