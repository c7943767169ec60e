// Build settings: typed reads with defaults, malformed files, secrets kept out of the log.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace {

class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("valomir-settings-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    log_.setStderrLevel(engine::LogLevel::Error);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path write(const std::string& text) {
    const auto file = dir_ / "settings.json";
    std::ofstream(file) << text;
    return file;
  }
  std::filesystem::path dir_;
  engine::Log log_;
};

}  // namespace

TEST_F(SettingsFile, TypedReadsAndDefaults) {
  auto settings = engine::Settings::load(
      write(R"({"endpoint": "webservices.example", "isOffline": false, "retries": 3,
               "ratio": 1.5, "huge": 18446744073709551615})"),
      log_);
  EXPECT_EQ(settings.getString("endpoint"), "webservices.example");
  EXPECT_EQ(settings.getString("absent", "dflt"), "dflt");
  EXPECT_EQ(settings.getString("retries", "dflt"), "dflt");  // not a text
  EXPECT_FALSE(settings.getBool("isOffline", true));
  EXPECT_TRUE(settings.getBool("absent", true));
  EXPECT_TRUE(settings.getBool("endpoint", true));  // not a bool
  EXPECT_EQ(settings.getInt("retries", 9), 3);
  EXPECT_EQ(settings.getInt("ratio", 9), 9);  // not an integer
  EXPECT_EQ(settings.getInt("huge", 9), 9);   // does not fit
  EXPECT_EQ(settings.getInt("absent", 9), 9);
  EXPECT_TRUE(settings.has("ratio"));
  EXPECT_FALSE(settings.has("absent"));
  settings.set("absent", "now");
  EXPECT_EQ(settings.getString("absent"), "now");
  EXPECT_TRUE(log_.all().empty());
}

TEST_F(SettingsFile, MissingFileIsSilentAndEmpty) {
  auto settings = engine::Settings::load(dir_ / "nope.json", log_);
  EXPECT_FALSE(settings.has("anything"));
  EXPECT_TRUE(log_.all().empty());
}

TEST_F(SettingsFile, BadFilesGiveOneLineAndEmptySettings) {
  const char* texts[] = {
      R"({"secretKey": "s3cr3t-value", )",  // cut short
      R"(["secretKey", "s3cr3t-value"])",   // not an object
      "",
      "\"s3cr3t-value\"",
  };
  for (const char* text : texts) {
    engine::Log log;
    log.setStderrLevel(engine::LogLevel::Error);
    const auto file = write(text);
    auto settings = engine::Settings::load(file, log);
    EXPECT_FALSE(settings.has("secretKey")) << text;
    const auto lines = log.all();
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_EQ(lines[0].rfind("WARN settings " + file.string() + ": ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].find("s3cr3t"), std::string::npos) << lines[0];
  }
}

TEST_F(SettingsFile, SecretValuesAreMaskedInTheLog) {
  auto settings =
      engine::Settings::load(write(R"({"secretKey": "AbCdSecretValue", "apiPassword": "hunter22",
               "endpoint": "host.example", "tagSecret": 5})"),
                             log_);
  ASSERT_TRUE(settings.secret("secretKey"));
  EXPECT_EQ(settings.secret("secretKey")->view(), "AbCdSecretValue");
  // Served only as the one held copy, never as a text of the caller's.
  EXPECT_EQ(settings.getString("secretKey", "none"), "none");
  log_.info("signing with AbCdSecretValue and hunter22 at host.example");
  EXPECT_EQ(log_.takeRecent(),
            std::vector<std::string>{"INFO signing with *** and *** at host.example"});
}

// Secrets are taken out of the text before the JSON reader sees it; what they read as,
// and what the rest of the file reads as, is what the JSON reader would make of it.
TEST_F(SettingsFile, SecretsReadAsTheJsonReaderReadsThem) {
  const std::vector<std::string> texts = {
      R"({"secretKey": "plain+Value/0123"})",
      R"({"secretKey":"with \"quotes\" and \\ back\/slash \u00e9\u20ac\ud83d\ude00\n"})",
      R"({"a": {"secretKey": "nested is not ours"}, "secretKey": "top", "b": ["x", "secretKey"]})",
      R"({"secretKey": "first", "endpoint": "h", "secretKey": "last wins"})",
      R"({"secretKey": "", "publicKey": "AKIA0123", "speechEngine": "espeak"})",
      R"({"list": ["secretKey", "v"], "secretKey": 5})",
      // Files the reader refuses stay refused: taking the secret out must not mend them.
      "{\"secretKey\": \"not \xa5\xa0 UTF-8\", \"speechEngine\": \"espeak\"}",
      "{\"secretKey\": \"raw \x01 control\", \"speechEngine\": \"espeak\"}",
      "{\"secretKey\": \"lone \\ud800 surrogate\", \"speechEngine\": \"espeak\"}",
      "{\"secretKey\": \"overlong \xc0\xaf\", \"speechEngine\": \"espeak\"}",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const nlohmann::json want = nlohmann::json::parse(text, nullptr, false);
    engine::Settings settings = engine::Settings::load(write(text), log_);
    if (want.is_discarded()) {
      EXPECT_FALSE(settings.has("secretKey"));
      EXPECT_FALSE(settings.has("speechEngine"));
      continue;
    }
    for (const char* key : {"secretKey", "publicKey"}) {
      engine::SecretPtr secret = settings.secret(key);
      if (want.contains(key) && want[key].is_string()) {
        ASSERT_TRUE(secret) << key;
        EXPECT_EQ(secret->view(), want[key].get<std::string>()) << key;
      } else {
        EXPECT_FALSE(secret) << key;
      }
    }
    if (want.contains("speechEngine")) {
      EXPECT_EQ(settings.getString("speechEngine"), want["speechEngine"].get<std::string>());
    }
    if (want.contains("endpoint")) {
      EXPECT_EQ(settings.getString("endpoint"), "h");
    }
  }
}

TEST(Settings, IsSecretKey) {
  struct Case {
    const char* key;
    bool secret;
  };
  const Case cases[] = {
      {"secretKey", true},    {"publicKey", true}, {"accessKey", true},
      {"clientSecret", true}, {"appsecret", true}, {"mailPassword", true},
      {"accessKeyId", false}, {"endpoint", false}, {"associateTag", false},
      {"Key", true},          {"keyboard", false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Settings::isSecretKey(c.key), c.secret) << c.key;
  }
}

TEST(Settings, FromJsonRegistersSecretsAndRefusesNonObjects) {
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Error);
  auto settings = engine::Settings::fromJson({{"publicKey", "PUBKEY123"}, {"n", 1}}, log);
  EXPECT_EQ(settings.getInt("n", 0), 1);
  log.info("PUBKEY123");
  EXPECT_EQ(log.takeRecent(), std::vector<std::string>{"INFO ***"});
  auto empty = engine::Settings::fromJson(nlohmann::json::array({1, 2}), log);
  EXPECT_FALSE(empty.has("n"));
  EXPECT_EQ(log.takeRecent().size(), 1u);
}

// Files that the JSON reader refuses in other ways than a syntax error: each gives the
// build's defaults and one line, and never an exception out of load().
TEST_F(SettingsFile, ValuesTheReaderCannotHoldGiveDefaultsAndOneLine) {
  const char* texts[] = {
      R"({"notificationTimeoutMs": 1e400})",  // too large for a double
      R"({"notificationTimeoutMs": -1e400})", R"({"isOffline": false, "x": 1E999999999})",
      "{\"companyName\": \"\xff\xfe\"}",  // not UTF-8
  };
  for (const char* text : texts) {
    engine::Log log;
    log.setStderrLevel(engine::LogLevel::Error);
    const auto file = write(text);
    engine::Settings settings;
    EXPECT_NO_THROW(settings = engine::Settings::load(file, log)) << text;
    EXPECT_FALSE(settings.has("notificationTimeoutMs")) << text;
    EXPECT_FALSE(settings.has("isOffline")) << text;
    EXPECT_EQ(log.all().size(), 1u) << text;
  }
}

// Known settings of the wrong type or outside their range are dropped with one line that
// names them, so every reader sees the build's default; the rest of the file still counts.
TEST_F(SettingsFile, KnownSettingsAreCheckedForTypeAndRange) {
  auto settings = engine::Settings::load(
      write(R"({"notificationTimeoutMs": 0, "liveConnectTimeoutMs": 99999999999,
               "liveTotalTimeoutMs": "15000", "isOffline": 1, "isDebugLumor": true,
               "companyName": 7, "supportMail": "help@example.invalid",
               "liveScheme": "https", "notificationTimeoutMs2": 0})"),
      log_);
  for (const char* dropped : {"notificationTimeoutMs", "liveConnectTimeoutMs", "liveTotalTimeoutMs",
                              "isOffline", "companyName"})
    EXPECT_FALSE(settings.has(dropped)) << dropped;
  EXPECT_TRUE(settings.getBool("isDebugLumor", false));
  EXPECT_EQ(settings.getString("supportMail"), "help@example.invalid");
  EXPECT_TRUE(settings.has("notificationTimeoutMs2"));  // not a setting of ours: kept as is
  const auto lines = log_.all();
  ASSERT_EQ(lines.size(), 1u);
  for (const char* named : {"notificationTimeoutMs", "liveConnectTimeoutMs", "isOffline"})
    EXPECT_NE(lines[0].find(named), std::string::npos) << lines[0];

  engine::Log quiet;
  auto good = engine::Settings::load(
      write(R"({"notificationTimeoutMs": 3000, "liveConnectTimeoutMs": 50})"), quiet);
  EXPECT_EQ(good.getInt("notificationTimeoutMs", 0), 3000);
  EXPECT_EQ(good.getInt("liveConnectTimeoutMs", 0), 50);
  EXPECT_TRUE(quiet.all().empty());
}

// Only a regular file is read: a FIFO in its place must not block the start.
TEST_F(SettingsFile, AFifoIsNotRead) {
  const auto fifo = dir_ / "settings.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto settings = engine::Settings::load(fifo, log_);  // would block forever in open()
  EXPECT_FALSE(settings.has("isOffline"));
  EXPECT_EQ(log_.all().size(), 1u);
}

// Once a secret is loaded the process makes no core file, which would hold it in the clear.
// Checked in a child, so the test process keeps its own setting.
TEST(Settings, ASecretTurnsCoreDumpsOff) {
  for (const bool withSecret : {false, true}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);  // as a fresh process starts
      engine::Log log;
      log.setStderrLevel(engine::LogLevel::Error);
      nlohmann::json object = {{"companyName", "Lumor"}};
      if (withSecret) object["secretKey"] = "s3cr3t-value";
      auto settings = engine::Settings::fromJson(object, log);
      _exit(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == (withSecret ? 0 : 1) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "with secret: " << withSecret;
  }
}
