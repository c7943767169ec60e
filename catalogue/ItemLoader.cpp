#include "catalogue/ItemLoader.h"

#include <condition_variable>

#include "catalogue/AmazonWebService.h"
#include "catalogue/LiveRandom.h"
#include "core/Logs.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Random.h"

namespace valomir {

namespace {

// Guards the running count for waitIdle().
std::mutex& idleMutex() {
  static std::mutex mutex;
  return mutex;
}
std::condition_variable& idleChanged() {
  static std::condition_variable changed;
  return changed;
}

// Made on the first draw, so it is destroyed before the client's class-wide values: a draw
// still running at exit is abandoned and waited for (at most one request) before they go.
struct ExitGuard {
  ~ExitGuard() { ItemLoader::waitIdle(std::chrono::seconds(20)); }
};

}  // namespace

std::mutex& ItemLoader::drawMutex() {
  static std::mutex mutex;
  return mutex;
}

std::atomic<int>& ItemLoader::runningCount() {
  static std::atomic<int> count{0};
  return count;
}

std::unique_ptr<ItemLoader> ItemLoader::start(int category, std::string idioma) {
  // Everything the guard's wait uses is made before it, so it is destroyed after it.
  drawMutex();
  runningCount();
  idleMutex();
  idleChanged();
  static ExitGuard guard;
  // Settings are read here, on the main thread, never by the worker.
  AmazonWebService::isAvailable();
  engine::Context& ctx = engine::context();
  const std::int64_t utc =
      ctx.wallClock ? ctx.wallClock->utcMicros() : engine::SystemWallClock().utcMicros();
  const std::uint64_t seed = ctx.random ? ctx.random->generator()() : std::random_device()();

  std::unique_ptr<ItemLoader> loader(new ItemLoader());
  loader->shared_ = std::make_shared<Shared>();
  ++runningCount();
  loader->thread_ =
      std::thread(&ItemLoader::run, loader->shared_, category, std::move(idioma), utc, seed);
  return loader;
}

void ItemLoader::run(std::shared_ptr<Shared> shared, int category, std::string idioma,
                     std::int64_t utcMicros, std::uint64_t seed) {
  std::optional<Item> result;
  {
    // One draw at a time: the client's class-wide state has no lock of its own.
    std::lock_guard draw(drawMutex());
    if (!shared->abandoned.load(std::memory_order_acquire)) {
      LiveRandom::ThreadSource ids(seed);
      AmazonWebService::DrawScope scope(
          [&shared](engine::LogLevel level, const std::string& line) {
            std::lock_guard lock(shared->linesMutex);
            shared->lines.emplace_back(level, line);
          },
          utcMicros, &shared->abandoned);
      try {
        result = AmazonWebService::getItemRandom(category, idioma);
      } catch (const std::exception& e) {
        std::lock_guard lock(shared->linesMutex);
        shared->lines.emplace_back(engine::LogLevel::Error,
                                   std::string("Es Controlat: ") + e.what());
      }
    }
  }
  shared->result = std::move(result);
  shared->done.store(true, std::memory_order_release);
  {
    std::lock_guard lock(idleMutex());
    --runningCount();
  }
  idleChanged().notify_all();
}

ItemLoader::~ItemLoader() {
  if (!thread_.joinable()) return;
  if (ended()) {
    thread_.join();
    return;
  }
  shared_->abandoned.store(true, std::memory_order_release);
  thread_.detach();
}

std::optional<Item> ItemLoader::take() {
  if (!ended() || taken_) return std::nullopt;
  if (thread_.joinable()) thread_.join();
  taken_ = true;
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  {
    std::lock_guard lock(shared_->linesMutex);
    lines.swap(shared_->lines);
  }
  for (const auto& [level, line] : lines) {
    switch (level) {
      case engine::LogLevel::Debug:
        Logs::debug(line);
        break;
      case engine::LogLevel::Info:
        Logs::info(line);
        break;
      case engine::LogLevel::Warning:
        Logs::warn(line);
        break;
      case engine::LogLevel::Error:
        Logs::error(line);
        break;
    }
  }
  return std::move(shared_->result);
}

bool ItemLoader::waitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(idleMutex());
  return idleChanged().wait_for(lock, timeout, [] { return runningCount().load() == 0; });
}

}  // namespace valomir
