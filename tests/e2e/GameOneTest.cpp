// One whole game of the first mode, played through the real executable and its headless
// driver: ten products, each price read from the controller and typed on the keyboard
// (two of them on purpose too high), validated, revealed and left with the next button;
// after the tenth the next button asks for the summary scene.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/PriceRandom.h"

namespace {

using nlohmann::json;

// The game in a child process, spoken to over its stdin and stdout.
class DriverProcess {
 public:
  explicit DriverProcess(const std::vector<std::string>& args) {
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
  ~DriverProcess() {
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
  bool started() const { return pid_ > 0 && toGame_ >= 0; }

  // Sends one request and waits (at most 30 s) for its answer line.
  json ask(const json& request) {
    const std::string line = request.dump() + "\n";
    if (write(toGame_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
      return {{"ok", false}, {"error", "write failed"}};
    std::string answer;
    for (;;) {
      std::size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        answer = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        break;
      }
      pollfd p{fromGame_, POLLIN, 0};
      if (poll(&p, 1, 30000) <= 0) return {{"ok", false}, {"error", "no answer in 30 s"}};
      char chunk[4096];
      ssize_t n = read(fromGame_, chunk, sizeof chunk);
      if (n <= 0) return {{"ok", false}, {"error", "the game closed its output"}};
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    json parsed = json::parse(answer, nullptr, false);
    if (parsed.is_discarded()) return {{"ok", false}, {"error", "not JSON: " + answer}};
    return parsed;
  }

 private:
  pid_t pid_ = -1;
  int toGame_ = -1;
  int fromGame_ = -1;
  std::string buffer_;
};

class GameOneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ =
        std::filesystem::temp_directory_path() / ("valomir-game-one-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir_); }
  std::filesystem::path dataDir_;
};

// Asks and expects success.
json ok(DriverProcess& game, const json& request) {
  json answer = game.ask(request);
  EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
  return answer;
}

std::string textOf(DriverProcess& game, const std::string& name) {
  json answer = ok(game, {{"cmd", "get"}, {"name", name}});
  return answer.contains("text") && answer["text"].is_string() ? answer["text"].get<std::string>()
                                                               : "";
}

int prefInt(DriverProcess& game, const std::string& key) {
  json answer = ok(game, {{"cmd", "pref"}, {"key", key}});
  return answer["int"].is_number() ? answer["int"].get<int>() : -1;
}

TEST_F(GameOneTest, TenQuestionsTypedOnTheKeyboardThenTheSummary) {
  DriverProcess game({VALOMIR_EXECUTABLE, "--headless", "--drive", "--assets",
                      VALOMIR_SOURCE_ASSETS_DIR, "--data-dir", dataDir_.string(), "--seed", "7",
                      "--scene", "GameSceneGame1"});
  ASSERT_TRUE(game.started());
  ASSERT_EQ(ok(game, {{"cmd", "scene"}})["scene"], "GameSceneGame1");
  ok(game, {{"cmd", "advance"}, {"seconds", 0.1}});

  int score = 0, right = 0, wrong = 0;
  std::set<std::string> pictures;
  for (int question = 1; question <= 10; ++question) {
    SCOPED_TRACE("question " + std::to_string(question));
    EXPECT_EQ(textOf(game, "textNivell"), std::to_string(question) + "/10");
    json picture = ok(game, {{"cmd", "get"}, {"name", "imageGame"}});
    ASSERT_TRUE(picture["sprite"].is_string()) << picture.dump();
    pictures.insert(picture["sprite"].get<std::string>());

    json price =
        ok(game, {{"cmd", "field"}, {"component", "CanvasGame"}, {"field", "correctAnswer"}});
    ASSERT_TRUE(price["value"].is_number()) << price.dump();
    const float real = price["value"].get<float>();
    const std::string realText = valomir::PriceRandom::formatF2(real);
    // Questions 4 and 8 are answered a euro too high.
    const bool tooHigh = question % 4 == 0;
    const std::string typed = tooHigh ? valomir::PriceRandom::formatF2(real + 1.0f) : realText;

    // Half a second of running clock: the first second, 995 points for the exact price.
    ok(game, {{"cmd", "advance"}, {"seconds", 0.7}});
    for (char c : typed) ok(game, {{"cmd", "key"}, {"key", std::string(1, c)}});
    EXPECT_EQ(textOf(game, "textAnswer"), typed + " €");
    ok(game, {{"cmd", "key"}, {"key", "Return"}});
    EXPECT_EQ(
        ok(game, {{"cmd", "field"}, {"component", "CanvasGame"}, {"field", "isValidate"}})["value"],
        true);
    EXPECT_EQ(prefInt(game, "NIVELL_GAMEes"), question + 1);

    ok(game, {{"cmd", "advance"}, {"seconds", 1.1}});
    const int points = tooHigh ? 0 : 995;
    score += points;
    (tooHigh ? wrong : right) += 1;
    EXPECT_EQ(textOf(game, "textPreuReal"), realText + " €");
    EXPECT_EQ(textOf(game, "textPoints"), "+ " + std::to_string(points));
    EXPECT_EQ(textOf(game, "textTantXcent"), tooHigh ? "" : "100%");
    EXPECT_EQ(textOf(game, "textScore"), std::to_string(score));
    EXPECT_EQ(prefInt(game, "POINTS_TEMA_GAME1es"), score);
    EXPECT_EQ(prefInt(game, "encerts"), right);
    EXPECT_EQ(prefInt(game, "errades") < 0 ? 0 : prefInt(game, "errades"), wrong);
    EXPECT_TRUE(ok(game, {{"cmd", "get"}, {"name", "buttonNextFinish"}})["active"].get<bool>());

    if (question < 10) {
      ok(game, {{"cmd", "click"}, {"name", "buttonNextFinish"}});
      EXPECT_FALSE(ok(game, {{"cmd", "get"}, {"name", "canvasFinish"}})["active"].get<bool>());
    }
  }
  EXPECT_EQ(pictures.size(), 10u) << "ten different products";
  EXPECT_EQ(score, 8 * 995);

  ok(game, {{"cmd", "log"}});  // forget what was logged so far
  ok(game, {{"cmd", "click"}, {"name", "buttonNextFinish"}});
  ok(game, {{"cmd", "advance"}, {"seconds", 0.1}});
  const std::string scene = ok(game, {{"cmd", "scene"}})["scene"].get<std::string>();
  bool asked = scene == "FinishScene";
  const json lines = ok(game, {{"cmd", "log"}})["lines"];
  for (const auto& line : lines)
    if (line.get<std::string>().find("FinishScene") != std::string::npos) asked = true;
  EXPECT_TRUE(asked) << "the next button after question 10 asks for the summary";
  EXPECT_EQ(prefInt(game, "POINTS_TEMA_GAME1es"), 8 * 995);
  ok(game, {{"cmd", "quit"}});
}

}  // namespace
