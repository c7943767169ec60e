// The daily challenge played with keys alone through the real executable's driver: D on
// the start screen, digits and Return for ten typed prices, Return for each next question,
// then the day's result. Two fresh data folders with different seeds meet the same ten
// products on one date, another date brings others, and a second D the same day opens the
// result instead of a new attempt.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/PriceRandom.h"

namespace {

using nlohmann::json;

// The game in a child process, spoken to over its stdin and stdout.
class Driver {
 public:
  explicit Driver(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
  }
  ~Driver() {
    if (toGame_ >= 0) close(toGame_);
    if (fromGame_ >= 0) close(fromGame_);
    if (pid_ > 0) {
      int status = 0;
      for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(100000);
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
  }
  // Sends one request and expects a successful answer within 30 s.
  json ok(const json& request) {
    const std::string line = request.dump() + "\n";
    json answer = {{"ok", false}, {"error", "write failed"}};
    if (write(toGame_, line.data(), line.size()) == static_cast<ssize_t>(line.size()))
      answer = readLine();
    EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
    return answer;
  }
  void key(const std::string& k) { ok({{"cmd", "key"}, {"key", k}}); }
  void advance(double s) { ok({{"cmd", "advance"}, {"seconds", s}}); }
  std::string scene() { return ok({{"cmd", "scene"}}).value("scene", ""); }

 private:
  json readLine() {
    for (;;) {
      std::size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        json parsed = json::parse(buffer_.substr(0, nl), nullptr, false);
        buffer_.erase(0, nl + 1);
        return parsed.is_discarded() ? json{{"ok", false}} : parsed;
      }
      pollfd p{fromGame_, POLLIN, 0};
      if (poll(&p, 1, 30000) <= 0) return {{"ok", false}, {"error", "no answer in 30 s"}};
      char chunk[4096];
      ssize_t n = read(fromGame_, chunk, sizeof chunk);
      if (n <= 0) return {{"ok", false}, {"error", "the game closed its output"}};
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  pid_t pid_ = -1;
  int toGame_ = -1;
  int fromGame_ = -1;
  std::string buffer_;
};

class DailyKeysTest : public ::testing::Test {
 protected:
  std::filesystem::path freshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("valomir-daily-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    folders_.push_back(dir);
    return dir;
  }
  void TearDown() override {
    for (const auto& f : folders_) std::filesystem::remove_all(f);
  }

  // Plays the day's challenge with keys from the start screen; returns the ten pictures.
  std::vector<std::string> playDaily(const std::string& now, const std::string& seed,
                                     const std::filesystem::path& data) {
    Driver game({VALOMIR_EXECUTABLE, "--headless", "--drive", "--assets", VALOMIR_SOURCE_ASSETS_DIR,
                 "--data-dir", data.string(), "--seed", seed, "--now", now});
    game.ok({{"cmd", "setpref"}, {"key", "game_mode"}, {"int", 3}});
    game.ok({{"cmd", "setpref"}, {"key", "POINTS_TEMA_GAME1es"}, {"int", 777}});
    EXPECT_EQ(game.scene(), "MainScene");
    game.advance(0.2);
    game.key("D");
    game.advance(0.2);
    EXPECT_EQ(game.scene(), "GameSceneGame1");
    std::vector<std::string> pictures;
    for (int q = 1; q <= 10; ++q) {
      json picture = game.ok({{"cmd", "get"}, {"name", "imageGame"}});
      pictures.push_back(picture.value("sprite", ""));
      const float real = game.ok({{"cmd", "field"},
                                  {"component", "CanvasGame"},
                                  {"field", "correctAnswer"}})["value"]
                             .get<float>();
      for (char c : valomir::PriceRandom::formatF2(real)) game.key(std::string(1, c));
      game.key("Return");
      game.advance(1.2);
      game.key("Return");
      game.advance(0.2);
    }
    EXPECT_EQ(game.scene(), "DailyScene");
    EXPECT_EQ(game.ok({{"cmd", "get"}, {"name", "textMarks"}}).value("text", ""),
              "★ ★ ★ ★ ★ ★ ★ ★ ★ ★");
    // The mode and running score of the player's own games are back.
    EXPECT_EQ(game.ok({{"cmd", "pref"}, {"key", "game_mode"}})["int"], 3);
    EXPECT_EQ(game.ok({{"cmd", "pref"}, {"key", "POINTS_TEMA_GAME1es"}})["int"], 777);
    // Back to the start screen with Escape; D again shows the result, not a new attempt.
    game.key("Escape");
    game.advance(0.2);
    EXPECT_EQ(game.scene(), "MainScene");
    game.key("D");
    game.advance(0.2);
    EXPECT_EQ(game.scene(), "DailyScene");
    game.ok({{"cmd", "quit"}});
    return pictures;
  }

 private:
  std::vector<std::filesystem::path> folders_;
};

TEST_F(DailyKeysTest, SameDaySameProductsAnotherDayOthers) {
  const auto first = playDaily("2026-12-23T10:00", "1", freshFolder("a"));
  const auto second = playDaily("2026-12-23T21:00", "99", freshFolder("b"));
  const auto other = playDaily("2026-12-24T10:00", "1", freshFolder("c"));
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first, second) << "two fresh folders, same date";
  EXPECT_NE(first, other) << "another date";
}

// The daily button's label is a translated widget like the others: picking another
// language in the dialog retitles it at once.
TEST_F(DailyKeysTest, TheDailyLabelFollowsALanguageSwitch) {
  Driver game({VALOMIR_EXECUTABLE, "--headless", "--drive", "--assets", VALOMIR_SOURCE_ASSETS_DIR,
               "--data-dir", freshFolder("lang").string(), "--lang", "en"});
  game.advance(4);
  const auto label = [&] {
    return game.ok({{"cmd", "get"}, {"path", "Canvas/ButtonDaily/Text"}}).value("text", "");
  };
  const std::string english = label();
  EXPECT_FALSE(english.empty());
  game.ok({{"cmd", "click"}, {"name", "Flag"}});
  game.advance(1);
  game.ok({{"cmd", "click"}, {"name", "ButtonRU"}});
  game.advance(0.2);
  EXPECT_NE(label(), english);
  EXPECT_EQ(label(), "Ежедневное испытание");
  game.ok({{"cmd", "quit"}});
}

}  // namespace
