// The live product loader: one draw of AmazonWebService::getItemRandom on a worker thread,
// whose result the main thread takes only once the thread has ended. Draws never overlap:
// a loader's thread waits for any earlier draw before it starts.
//
// Dropping a loader stops its draw and waits for the thread, which takes a few
// milliseconds: a request in flight is aborted and a back-off wait cut short, so leaving a
// screen or quitting never waits for the network, and no draw outlives the services it
// uses. The worker touches no game object; it logs into a small buffer of its own (the
// last kMaxLines lines), which take() hands to the game log.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "catalogue/Item.h"
#include "engine/Log.h"

namespace engine {
class Http;
}

namespace valomir {

class ItemLoader {
 public:
  // Lines of a draw kept for the game log; older ones are counted, not kept.
  static constexpr std::size_t kMaxLines = 32;
  // Longest line kept, in bytes.
  static constexpr std::size_t kMaxLineBytes = 1000;

  // Starts a draw of `category` in language `idioma`, skipping the products whose ASIN is in
  // `avoid`. Main thread only: it reads the live settings, the HTTP client, the wall clock
  // and a seed from the engine's services before the thread starts.
  static std::unique_ptr<ItemLoader> start(int category, std::string idioma,
                                           std::vector<std::string> avoid = {});
  // Stops a draw still running and waits for its thread (a few milliseconds).
  ~ItemLoader();
  ItemLoader(const ItemLoader&) = delete;
  ItemLoader& operator=(const ItemLoader&) = delete;

  // Whether the draw has ended and its result can be taken.
  bool ended() const { return shared_->done.load(std::memory_order_acquire); }
  // The product drawn, or none when the draw failed; writes the draw's log lines to the game
  // log. Only after ended(); a second call gives none.
  std::optional<Item> take();

  // Draws still running.
  static int running() { return runningCount().load(); }
  // Waits until no draw runs or `timeout` passes; true when none runs.
  static bool waitIdle(std::chrono::milliseconds timeout);

 private:
  struct Shared {
    std::atomic<bool> done{false};  // the result is written; set last by the thread
    std::optional<Item> result;
    std::mutex linesMutex;
    std::deque<std::pair<engine::LogLevel, std::string>> lines;  // the last kMaxLines
    std::size_t droppedLines = 0;                                // older lines left out
    void add(engine::LogLevel level, std::string line);
  };
  ItemLoader() = default;
  static void run(std::stop_token stop, std::shared_ptr<Shared> shared, int category,
                  std::string idioma, std::int64_t utcMicros, std::uint64_t seed,
                  engine::Http* http, std::vector<std::string> avoid);
  static std::mutex& drawMutex();
  static std::atomic<int>& runningCount();

  std::shared_ptr<Shared> shared_;
  std::jthread thread_;
  bool taken_ = false;
};

}  // namespace valomir
