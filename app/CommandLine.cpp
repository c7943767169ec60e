/*
 * Turns the program arguments into a CommandLine, or into a single error line at the first
 * argument that cannot be accepted. The argc/argv overload hands its strings to the vector
 * overload, whose loop splits each argument, tries the flags, then the options with a value, and
 * checks seeds, dates, language codes and scene names before storing them. This code prints
 * nothing itself; the caller acts on the result. The texts for --help and --version are built here
 * too, as plain strings.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>

#include "engine/Clock.h"

namespace valomir {

namespace {

// Splits "--name=value" into its two halves; a bare "--name" leaves `value` empty.
bool splitInlineValue(const std::string& arg, std::string& name,
                      std::optional<std::string>& value) {
  // Only the first '=' splits, so --settings=a=b.json gives the value a=b.json. An argument
  // without the leading -- stays whole, which makes -h=1 an unknown option rather than a flag with
  // a value.
  auto eq = arg.find('=');
  if (arg.rfind("--", 0) != 0 || eq == std::string::npos) {
    name = arg;
    return false;
  }
  name = arg.substr(0, eq);
  value = arg.substr(eq + 1);
  return true;
}

// For an unsigned type from_chars accepts digits only, so -1, +1 and a leading space fail, and a
// number too large for 64 bits comes back as an error code. The end check refuses leftovers: 7x
// stops after the 7 and is rejected.
bool parseSeed(const std::string& text, std::uint64_t& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// The casts are needed because isalpha is undefined for negative values other than EOF, and bytes
// above 127 are negative where char is signed. Upper case passes too; parse() lowers it
// afterwards.
bool isLanguageCode(const std::string& code) {
  return code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
         std::isalpha(static_cast<unsigned char>(code[1]));
}

}  // namespace

std::optional<CommandLine> CommandLine::parse(int argc, char** argv, std::string& error) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse(args, error);
}

// A repeated option overwrites the earlier value, so --seed=1 --seed=2 keeps 2. `error` is written
// only when nullopt is returned. --help does not stop the loop: a bad argument after it still
// fails the whole parse.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              std::string& error) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name;
    std::optional<std::string> inlineValue;
    bool hasInline = splitInlineValue(args[i], name, inlineValue);

    // Flags take no value; "--headless=yes" is as wrong as an unknown option.
    bool* flag = nullptr;
    if (name == "--headless") flag = &cl.headless;
    if (name == "--drive") flag = &cl.drive;
    if (name == "--help" || name == "-h") flag = &cl.help;
    if (name == "--version") flag = &cl.version;
    if (name == "--paths") flag = &cl.paths;
    if (flag) {
      if (hasInline) {
        error = "option " + name + " takes no value";
        return std::nullopt;
      }
      *flag = true;
      continue;
    }

    static const char* const kValued[] = {"--data-dir", "--assets", "--settings", "--now",
                                          "--seed",     "--lang",   "--scene",    "--screenshot"};
    bool valued = false;
    for (const char* v : kValued) valued = valued || name == v;
    if (!valued) {
      error =
          args[i].starts_with('-') ? "unknown option " + args[i] : "unexpected argument " + args[i];
      return std::nullopt;
    }
    std::string value;
    if (hasInline) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // Moves `i` past the value so that the loop does not read it again as an option. The
      // argument is taken whatever it looks like: --seed -1 hands -1 to parseSeed(), which refuses
      // it.
      value = args[++i];
    } else {
      error = "option " + name + " needs a value";
      return std::nullopt;
    }
    // Catches both --seed= and an empty next argument, so the branches below see at least one
    // character.
    if (value.empty()) {
      error = "option " + name + " needs a value";
      return std::nullopt;
    }

    if (name == "--data-dir") {
      cl.dataDir = value;
    } else if (name == "--assets") {
      cl.assetsDir = value;
    } else if (name == "--settings") {
      cl.settingsFile = value;
    } else if (name == "--screenshot") {
      cl.screenshotFile = value;
    } else if (name == "--now") {
      std::int64_t micros = 0;
      if (!engine::parseLocalDateTime(value.c_str(), micros)) {
        error = "option --now wants YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS], not " + value;
        return std::nullopt;
      }
      cl.nowText = value;
      cl.nowUtcMicros = micros;
    } else if (name == "--seed") {
      std::uint64_t seed = 0;
      if (!parseSeed(value, seed)) {
        error = "option --seed wants a non-negative integer, not " + value;
        return std::nullopt;
      }
      cl.seed = seed;
    } else if (name == "--lang") {
      if (!isLanguageCode(value)) {
        error = "option --lang wants a two-letter language code, not " + value;
        return std::nullopt;
      }
      for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      cl.lang = value;
    } else if (name == "--scene") {
      if (!isSceneName(value)) {
        error = "option --scene wants a scene name (letters, digits, _ and -), not " + value;
        return std::nullopt;
      }
      cl.scene = value;
    }
  }
  // The driver only makes sense without a window.
  if (cl.drive) cl.headless = true;
  return cl;
}

// Shared by --scene and the driver's load request, so both accept the same names. Dots and slashes
// are refused: ../x fails at its first character.
bool CommandLine::isSceneName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

std::string CommandLine::usage() {
  // Kept in step with the manual page (packaging/valomir.6): a test reads both.
  return std::string(R"(Usage: valomir [OPTION]...
)") + kDescription +
         R"(.

With no option the game opens in a window. Progress is saved after every change
in $XDG_DATA_HOME/valomir (by default ~/.local/share/valomir).

Options:
  -h, --help             print this help and exit
      --version          print the version, copyright and licence and exit
      --paths            print the data folder, settings file, log file and
                         assets folder and exit
      --headless         run without a window, on the virtual clock, reading
                         driver requests on stdin
      --drive            read driver requests (JSON lines) on stdin and answer
                         on stdout; implies --headless, the log keeps to warnings
      --screenshot=FILE  draw the start screen (or --scene) into a PNG file and
                         exit
      --data-dir=DIR     folder of the progress, preferences and log
      --assets=DIR       folder of the game's data (scenes, lists, pictures)
      --settings=FILE    settings file (a JSON object)
      --now=DATE         start the clock at local YYYY-MM-DD[THH:MM[:SS]]
      --seed=N           seed of every random draw
      --lang=CODE        language of the system, two letters (en, es, ...)
      --scene=NAME       open this scene first

An option's value may also follow it as the next argument (--seed 7).

Report bugs to: )" +
         kBugAddress + "\n";
}

std::string CommandLine::versionText(const std::string& version) {
  return "valomir " + version + R"(
Copyright (C) 2026 Lumor Games
License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
)";
}

}  // namespace valomir
