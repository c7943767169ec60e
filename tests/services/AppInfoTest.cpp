// Application facts taken from the environment: XDG folders and the system language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "engine/AppInfo.h"

namespace {

// Sets environment variables for one test and restores them afterwards.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    // Only the first call for a name records the old value. FoldersFollowXdg sets XDG_DATA_HOME
    // twice, and without this check the second call would save the test's own "/xdg/data" as the
    // value to restore.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // nullopt records that the variable was absent, which is not the same as set but empty; the
      // destructor unsets it in the first case and writes back "" in the second.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace

TEST(AppInfo, SystemLanguageFromEnvironment) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  // LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty value counts as unset: {"",
  // "it_IT.UTF-8", "ru_RU"} skips LC_ALL and gives "it". The "fil_PH" row expects the "en"
  // fallback, not a cut to "fi".
  const Case cases[] = {
      {nullptr, nullptr, "es_ES.UTF-8", "es"},
      {nullptr, nullptr, "de_DE", "de"},
      {nullptr, nullptr, "FR.UTF-8", "fr"},
      {nullptr, nullptr, "C", "en"},
      {nullptr, nullptr, "POSIX", "en"},
      {nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "en"},
      {"", "", "", "en"},
      {"ca_ES@valencia", "it_IT", "ru_RU", "ca"},
      {"", "it_IT.UTF-8", "ru_RU", "it"},
      {"", "", "hu_HU", "hu"},
      {nullptr, nullptr, "fil_PH", "en"},
  };
  for (const auto& c : cases) {
    // A new guard for each row restores the variables before the next one starts.
    ScopedEnv env;
    env.set("LC_ALL", c.lcAll);
    env.set("LC_MESSAGES", c.lcMessages);
    env.set("LANG", c.lang);
    EXPECT_EQ(engine::AppInfo::systemLanguageFromEnvironment(), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(AppInfo, FoldersFollowXdg) {
  ScopedEnv env;
  env.set("HOME", "/home/player");
  env.set("XDG_DATA_HOME", "/xdg/data");
  env.set("XDG_CONFIG_HOME", "/xdg/config");
  EXPECT_EQ(engine::AppInfo::defaultDataDir(), "/xdg/data/valomir");
  EXPECT_EQ(engine::AppInfo::defaultConfigDir(), "/xdg/config/valomir");
  env.set("XDG_DATA_HOME", nullptr);
  // A relative XDG path is ignored, so the folder falls back to the one under HOME.
  env.set("XDG_CONFIG_HOME", "relative/ignored");
  EXPECT_EQ(engine::AppInfo::defaultDataDir(), "/home/player/.local/share/valomir");
  EXPECT_EQ(engine::AppInfo::defaultConfigDir(), "/home/player/.config/valomir");
}
