/*
 * Runs a product draw on a worker thread and carries the outcome back through a block that both
 * threads own. Starting gathers the clock, seed and HTTP client; the worker then fills in the
 * result, raises the done flag and lowers a process-wide count of running draws. Taking the result
 * joins the thread, replays the buffered log lines and moves the product out. One mutex keeps
 * draws apart, and another guards the count's fall to zero for idle waiters.
 */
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

}  // namespace

std::mutex& ItemLoader::drawMutex() {
  static std::mutex mutex;
  return mutex;
}

std::atomic<int>& ItemLoader::runningCount() {
  static std::atomic<int> count{0};
  return count;
}

void ItemLoader::Shared::add(engine::LogLevel level, std::string line) {
  if (line.size() > kMaxLineBytes) {
    line.resize(kMaxLineBytes);
    line += "...";
  }
  std::lock_guard lock(linesMutex);
  lines.emplace_back(level, std::move(line));
  if (lines.size() > kMaxLines) {
    lines.pop_front();
    ++droppedLines;
  }
}

std::unique_ptr<ItemLoader> ItemLoader::start(int category, std::string idioma,
                                              std::vector<std::string> avoid) {
  // Settings are read here, on the main thread, never by the worker.
  AmazonWebService::isAvailable();
  engine::Context& ctx = engine::context();
  const std::int64_t utc =
      ctx.wallClock ? ctx.wallClock->utcMicros() : engine::SystemWallClock().utcMicros();
  const std::uint64_t seed = ctx.random ? ctx.random->generator()() : std::random_device()();

  std::unique_ptr<ItemLoader> loader(new ItemLoader());
  loader->shared_ = std::make_shared<Shared>();
  // Counted before the thread exists, so a waitIdle() right after start() cannot see zero while
  // this draw is pending.
  ++runningCount();
  loader->thread_ = std::jthread(&ItemLoader::run, loader->shared_, category, std::move(idioma),
                                 utc, seed, ctx.http, std::move(avoid));
  return loader;
}

void ItemLoader::run(std::stop_token stop, std::shared_ptr<Shared> shared, int category,
                     std::string idioma, std::int64_t utcMicros, std::uint64_t seed,
                     engine::Http* http, std::vector<std::string> avoid) {
  std::optional<Item> result;
  {
    // One draw at a time: the client's class-wide state has no lock of its own.
    std::lock_guard draw(drawMutex());
    // A loader dropped while queued for the mutex arrives here already stopped, so it skips the
    // draw and leaves the result empty.
    if (!stop.stop_requested()) {
      LiveRandom::ThreadSource ids(seed);
      AmazonWebService::DrawScope scope(
          [&shared](engine::LogLevel level, const std::string& line) { shared->add(level, line); },
          utcMicros, http, stop, std::move(avoid));
      try {
        result = AmazonWebService::getItemRandom(category, idioma);
      } catch (const std::exception& e) {
        shared->add(engine::LogLevel::Error, std::string("Es Controlat: ") + e.what());
      }
    }
  }
  shared->result = std::move(result);
  // This release store pairs with the acquire load in ended(): whoever sees true also sees the
  // result written above.
  shared->done.store(true, std::memory_order_release);
  {
    // Lowering the count under the mutex keeps it from falling between a waiter's check and its
    // sleep, which would lose the wake-up.
    std::lock_guard lock(idleMutex());
    --runningCount();
  }
  idleChanged().notify_all();
}

ItemLoader::~ItemLoader() {
  // std::jthread asks the draw to stop and joins it; the draw ends within milliseconds.
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
}

std::optional<Item> ItemLoader::take() {
  if (!ended() || taken_) return std::nullopt;
  if (thread_.joinable()) thread_.join();
  // Moving out of an optional leaves it engaged, so this flag is what makes a second call give
  // none.
  taken_ = true;
  std::deque<std::pair<engine::LogLevel, std::string>> lines;
  std::size_t dropped = 0;
  {
    std::lock_guard lock(shared_->linesMutex);
    lines.swap(shared_->lines);
    dropped = std::exchange(shared_->droppedLines, 0);
  }
  if (dropped > 0)
    Logs::debug("ItemLoader: " + std::to_string(dropped) + " earlier lines of the draw left out");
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
