// The manual page (packaging/valomir.6) and `valomir --help` describe the same command line:
// the same description, the same options with the same values, in the same order, and the
// bash completion offers what --help lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "app/CommandLine.h"
#include "tests/release/ChildProcess.h"

namespace valomir {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path kPackaging = fs::path(VALOMIR_SOURCE_ASSETS_DIR) / ".." / "packaging";

std::vector<std::string> manualLines() {
  std::ifstream in(kPackaging / "valomir.6");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A roff line as printed: font requests' arguments joined, escapes undone.
std::string plain(std::string line) {
  std::string out;
  bool quoted = false;
  const auto request = line.find(' ');
  if (!line.empty() && line[0] == '.')
    line = request == std::string::npos ? "" : line.substr(request + 1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      out += line[++i];
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      continue;  // .B/.BR/.BI alternate fonts between arguments with no space between
    } else {
      out += c;
    }
  }
  return out;
}

// The option heads of the manual's OPTIONS section: the line after each ".TP".
std::vector<std::string> manualOptions() {
  std::vector<std::string> heads;
  bool inOptions = false;
  const auto lines = manualLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(".SH", 0) == 0) inOptions = lines[i] == ".SH OPTIONS";
    if (inOptions && lines[i] == ".TP" && i + 1 < lines.size())
      heads.push_back(plain(lines[i + 1]));
  }
  return heads;
}

// The option heads of --help: the first column of the lines under "Options:".
std::vector<std::string> helpOptions() {
  std::vector<std::string> heads;
  std::istringstream in(CommandLine::usage());
  bool inOptions = false;
  const std::regex head("^ {2,6}(-[^ ,]+(, -[^ ]+)?)( .*)?$");
  for (std::string line; std::getline(in, line);) {
    if (line == "Options:") inOptions = true;
    if (inOptions && line.empty()) break;
    std::smatch m;
    if (inOptions && std::regex_match(line, m, head)) heads.push_back(m[1]);
  }
  return heads;
}

TEST(ManualPageTest, ListsTheOptionsOfHelp) {
  const auto manual = manualOptions();
  const auto help = helpOptions();
  ASSERT_GE(help.size(), 13u) << CommandLine::usage();
  EXPECT_EQ(manual, help);
  // Each valued option's value name is the one the parser's errors and --help use.
  EXPECT_THAT(help, ::testing::Contains("--data-dir=DIR"));
  EXPECT_THAT(help, ::testing::Contains("-h, --help"));
}

TEST(ManualPageTest, SaysWhatHelpSays) {
  const auto lines = manualLines();
  ASSERT_FALSE(lines.empty());
  const auto th = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind(".TH ", 0) == 0; });
  ASSERT_NE(th, lines.end());
  EXPECT_THAT(*th, HasSubstr("\"valomir " VALOMIR_VERSION "\""))
      << "the manual names another version";
  const auto name = std::find(lines.begin(), lines.end(), ".SH NAME");
  ASSERT_NE(name, lines.end());
  ASSERT_NE(name + 1, lines.end());
  EXPECT_EQ(*(name + 1), std::string("valomir \\- ") + CommandLine::kDescription);
  EXPECT_THAT(CommandLine::usage(),
              HasSubstr(std::string("\n") + CommandLine::kDescription + ".\n"));
  const std::string all = [&] {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
  }();
  EXPECT_THAT(all, HasSubstr(std::string("Report bugs to: ") + CommandLine::kBugAddress));
}

// The completion script as bash runs it, with the system's bash-completion library.
TEST(BashCompletionTest, OffersTheOptionsOfHelp) {
  const fs::path library = "/usr/share/bash-completion/bash_completion";
  ASSERT_TRUE(fs::is_regular_file(library)) << "bash-completion is missing (tools/setup.sh test)";
  const fs::path script = kPackaging / "valomir.bash-completion";
  const fs::path bin = fs::path(VALOMIR_EXECUTABLE).parent_path();
  auto complete = [&](const std::string& line) {
    const std::string words = line;
    const std::string program =
        "source '" + library.string() + "'; source '" + script.string() + "'; PATH='" +
        bin.string() + "':$PATH; COMP_LINE='" + line + "'; COMP_POINT=${#COMP_LINE}; " +
        "read -ra COMP_WORDS <<< \"$COMP_LINE\"; [[ $COMP_LINE == *' ' ]] && COMP_WORDS+=(''); " +
        "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _valomir valomir \"${COMP_WORDS[COMP_CWORD]}\" " +
        "\"${COMP_WORDS[COMP_CWORD-1]}\"; printf '%s\\n' \"${COMPREPLY[@]}\"";
    release::ScratchDir scratch;
    release::ChildOptions o;
    o.args = {"--norc", "-c", program};
    o.timeLimitSeconds = 30;
    auto r = release::runChild("/bin/bash", o, scratch.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = release::linesOf(r.out);
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  EXPECT_EQ(complete("valomir --s"),
            (std::vector<std::string>{"--scene=", "--screenshot=", "--seed=", "--settings="}));
  EXPECT_EQ(complete("valomir --he"), (std::vector<std::string>{"--headless", "--help"}));
  EXPECT_EQ(complete("valomir --lang e"), (std::vector<std::string>{"en", "es"}));
}

}  // namespace
}  // namespace valomir
