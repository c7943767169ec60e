#include "game/StringUtil.h"

#include <utility>

#include "core/Logs.h"
#include "engine/Context.h"
#include "engine/Random.h"

namespace valomir {

namespace {

struct ShuffleState {
  std::optional<std::mt19937_64> generator;
};

// The session's generator; without a context, one of the process (its shuffles are not
// repeatable anyway, see below).
std::optional<std::mt19937_64>& shuffleGenerator() {
  if (engine::hasContext()) return engine::session().get<ShuffleState>().generator;
  static std::optional<std::mt19937_64> detached;
  return detached;
}

}  // namespace

std::mt19937_64& StringUtil::generator() {
  std::optional<std::mt19937_64>& generator_ = shuffleGenerator();
  if (!generator_) {
    std::uint64_t seed = 1;
    if (engine::hasContext() && engine::context().random) {
      seed = engine::context().random->generator()();
    } else {
      // Without the engine's source the order is still random, only not repeatable.
      seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
      Logs::warn("StringUtil: no random source of the engine; shuffles cannot be replayed");
    }
    generator_.emplace(seed);
  }
  return *generator_;
}

void StringUtil::Shuffle(std::vector<std::string>& list) {
  std::mt19937_64& gen = generator();
  for (std::size_t n = list.size(); n >= 2; --n) {
    const auto k = static_cast<std::size_t>(engine::Random::below(gen, n));
    std::swap(list[k], list[n - 1]);
  }
}

void StringUtil::reset() {
  shuffleGenerator().reset();
}

}  // namespace valomir
