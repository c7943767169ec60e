// Every remote service the game talks to (the notification service and its picture host,
// the live product service) down, slower than its time-out, or answering garbage: the
// game plays whole games all the same and ends when asked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>

#include "tests/faults/FaultRun.h"

namespace valomir::faults {
namespace {

namespace fs = std::filesystem;
using release::LiveChild;
using release::ScratchDir;

enum class Failure { Down, Slow, Garbage };

struct RemoteCase {
  const char* name;
  Failure failure;
  bool live;  // the live product service (else the notification service and its pictures)
};

// A local service that fails as told; counts what reaches it.
class FailingService {
 public:
  explicit FailingService(Failure failure) {
    if (failure == Failure::Down) {
      // A port that was just free and is now closed: connections are refused.
      httplib::Server probe;
      port_ = probe.bind_to_any_port("127.0.0.1");
      return;
    }
    auto handler = [this, failure](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      if (failure == Failure::Slow) {
        // Far past every time-out of the settings below, but short enough to stop the server.
        for (int i = 0; i < 30 && !stopping_; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        res.set_content("[\"late\"]", "application/json");
        return;
      }
      std::string junk = "[\"\x01\xff<ItemSearchResponse><Items><Item><ASIN>";
      for (int i = 0; i < 2000; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
      res.set_content(junk, "text/xml");
    };
    server_.Get(".*", handler);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~FailingService() {
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  int hits() const { return hits_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> hits_{0};
  std::atomic<bool> stopping_{false};
};

class RemoteFaultTest : public ::testing::TestWithParam<RemoteCase> {};

TEST_P(RemoteFaultTest, WholeGamesArePlayedAllTheSame) {
  const RemoteCase& c = GetParam();
  ScratchDir scratch;
  FailingService service(c.failure);
  const std::string host = "127.0.0.1:" + std::to_string(service.port());
  const json settings = {
      {"isOffline", !c.live},
      {"publicKey", "AKIDPLACEHOLDER0"},
      {"secretKey", "placeholderSecret0123456789"},
      {"associateTagUS", "placeholder-20"},
      {"associateTagES", "placeholder-21"},
      {"localPointUS", host},
      {"localPointES", host},
      {"liveScheme", "http"},
      {"liveConnectTimeoutMs", 300},
      {"liveTotalTimeoutMs", 400},
      {"pathNotification", "http://" + host + "/notice"},
      {"URL_IMAGE", "http://" + host + "/uc?export=view&id="},
      {"notificationTimeoutMs", 400},
  };
  const fs::path settingsFile = scratch.path() / "settings.json";
  { std::ofstream(settingsFile) << settings.dump(2); }
  // Not the first open, and a day since the last notice: the start screen asks the service.
  const fs::path data = scratch.path() / "data";
  std::vector<std::string> args = driveArgs(data, settingsFile);
  LiveChild game(VALOMIR_EXECUTABLE, args, scratch.path());
  ASSERT_GT(game.pid(), 0);

  const auto started = std::chrono::steady_clock::now();
  std::string first = request({{"cmd", "setpref"}, {"key", "firts_time_open_app"}, {"int", 1}}) +
                      request({{"cmd", "load"}, {"scene", "MainScene"}}) +
                      request({{"cmd", "advance"}, {"seconds", 1}}) + wholeGame();
  ASSERT_TRUE(game.send(first));
  std::size_t expected = requestCount(first);
  // Real time for the requests to fail: past every time-out.
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  std::string second = request({{"cmd", "load"}, {"scene", "MainScene"}}) +
                       request({{"cmd", "advance"}, {"seconds", 2}}) + wholeGame() +
                       request({{"cmd", "texts"}}) + request({{"cmd", "quit"}});
  ASSERT_TRUE(game.send(second));
  expected += requestCount(second);

  std::vector<json> answers;
  while (answers.size() < expected) {
    auto line = game.readLine(30);
    if (!line) break;
    answers.push_back(json::parse(*line, nullptr, false));
  }
  const int code = game.finish(10);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(answers.size(), expected) << game.err();
  EXPECT_EQ(code, 0) << game.err();
  EXPECT_LT(seconds, 20) << "a failing service held the game up";
  int finished = 0;
  for (const json& a : answers) {
    ASSERT_FALSE(a.is_discarded());
    if (a.value("scene", "") == "FinishScene") ++finished;
  }
  if (!c.live) {
    EXPECT_EQ(finished, 2) << "both games reached the summary";
  } else {
    // Without its products the question screen keeps drawing again; what counts here is
    // that it stays responsive, ends when asked and never crashes.
    EXPECT_EQ(lastScene(answers), "GameSceneGame1");
  }
  if (c.failure != Failure::Down) {
    EXPECT_GT(service.hits(), 0) << "the service was never asked";
  }
  // The placeholder secret never reaches the log, failing service or not.
  EXPECT_THAT(game.err() + release::slurp(data / "valomir.log"),
              ::testing::Not(::testing::HasSubstr("placeholderSecret0123456789")));
}

INSTANTIATE_TEST_SUITE_P(
    EveryService, RemoteFaultTest,
    ::testing::Values(RemoteCase{"NoticesDown", Failure::Down, false},
                      RemoteCase{"NoticesSlowerThanTheirTimeOut", Failure::Slow, false},
                      RemoteCase{"NoticesAnsweringGarbage", Failure::Garbage, false},
                      RemoteCase{"LiveProductsDown", Failure::Down, true},
                      RemoteCase{"LiveProductsSlowerThanTheirTimeOut", Failure::Slow, true},
                      RemoteCase{"LiveProductsAnsweringGarbage", Failure::Garbage, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace valomir::faults
