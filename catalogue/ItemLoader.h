// The live product loader: one draw of AmazonWebService::getItemRandom on a worker thread,
// whose result the main thread takes only once the thread has ended. Draws never overlap:
// a loader's thread waits for any earlier draw (even an abandoned one) before it starts.
//
// Dropping a loader whose draw still runs abandons it: the draw ends before its next request
// and its result is dropped, while the state it writes is kept alive by the thread itself.
// The worker touches no engine service and no game object (it logs into its own buffer,
// which take() hands to the game log), so a draw outliving its scene is harmless.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "catalogue/Item.h"
#include "engine/Log.h"

namespace valomir {

class ItemLoader {
 public:
  // Starts a draw of `category` in language `idioma`. Main thread only: it reads the live
  // settings, the wall clock and a seed from the engine's services before the thread starts.
  static std::unique_ptr<ItemLoader> start(int category, std::string idioma);
  // Abandons a draw still running (never blocks); joins one that has ended.
  ~ItemLoader();
  ItemLoader(const ItemLoader&) = delete;
  ItemLoader& operator=(const ItemLoader&) = delete;

  // Whether the draw has ended and its result can be taken.
  bool ended() const { return shared_->done.load(std::memory_order_acquire); }
  // The product drawn, or none when the draw failed; writes the draw's log lines to the game
  // log. Only after ended(); a second call gives none.
  std::optional<Item> take();

  // Draws still running, abandoned ones included.
  static int running() { return runningCount().load(); }
  // Waits until no draw runs or `timeout` passes; true when none runs.
  static bool waitIdle(std::chrono::milliseconds timeout);

 private:
  struct Shared {
    std::atomic<bool> done{false};       // the result is written; set last by the thread
    std::atomic<bool> abandoned{false};  // nobody will take the result
    std::optional<Item> result;
    std::mutex linesMutex;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
  };
  ItemLoader() = default;
  static void run(std::shared_ptr<Shared> shared, int category, std::string idioma,
                  std::int64_t utcMicros, std::uint64_t seed);
  static std::mutex& drawMutex();
  static std::atomic<int>& runningCount();

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
  bool taken_ = false;
};

}  // namespace valomir
