/*
 * Fills a tag-to-text table from one column of a tab-separated resource and answers lookups from
 * it. The table sits in the session, and a lookup that finds it empty loads it first. Saving a
 * language writes the preference before reloading, because the load reads the language back from
 * the preferences. A language switch then makes the shown TextScripts fetch their texts again from
 * the reloaded table.
 */
#include "core/Idioma.h"

#include <string_view>
#include <vector>

#include "core/Logs.h"
#include "core/TextCase.h"
#include "core/TextScript.h"
#include "core/TextSplit.h"
#include "engine/AppInfo.h"
#include "engine/Button.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Text.h"

namespace valomir {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Lines end with LF or CR LF; the CR belongs to the line break, not to the last text.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The bound includes size() so that a text ending in LF makes one last pass, which finds an
  // empty rest and adds nothing: "a\r\n\r\nb\n" gives "a", "" and "b". Inner empty lines are kept,
  // and an empty text gives no lines.
  while (start <= text.size()) {
    std::size_t lf = text.find('\n', start);
    std::string_view line =
        text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lf == std::string_view::npos) {
      if (!line.empty()) lines.push_back(line);
      break;
    }
    lines.push_back(line);
    start = lf + 1;
  }
  return lines;
}

// Copies the stretches between marks and puts a newline for each mark: in "a<br>b" the mark is
// found at 1, the search resumes at 5, and the result is "a\nb". The match is exact, so "<BR>"
// stays as text.
std::string replaceBreaks(std::string_view text) {
  static constexpr std::string_view kBreak = "<br>";
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(kBreak, from)) != std::string_view::npos;
       from = at + kBreak.size()) {
    out.append(text.substr(from, at - from));
    out += '\n';
  }
  out.append(text.substr(from));
  return out;
}

struct IdiomaState {
  std::unordered_map<std::string, std::string> translations;
};

}  // namespace

std::unordered_map<std::string, std::string>& Idioma::translations() {
  return engine::session().get<IdiomaState>().translations;
}

std::string Idioma::getIdioma() {
  return engine::context().prefs->getString(IDIOMA, SPANISH);
}

bool Idioma::isSavedIdioma() {
  return engine::context().prefs->hasKey(IDIOMA);
}

void Idioma::saveIdioma(const std::string& idioma) {
  engine::context().prefs->setString(IDIOMA, idioma);
  updateTranslations();
}

void Idioma::saveIdioma() {
  engine::AppInfo* app = engine::context().app;
  // Only the first two letters count, so "es-MX" becomes "es". With no app the code is empty and
  // the choice below falls to English.
  std::string system = app ? TextCase::toLower(app->systemLanguage.substr(0, 2)) : "";
  saveIdioma(system == SPANISH ? SPANISH : ENGLISH);
}

void Idioma::updateTranslations() {
  engine::Resources* resources = engine::context().resources;
  std::optional<std::string> text = resources ? resources->text(stringName) : std::nullopt;
  if (!text) {
    // Every lookup retries while the resource is missing, so this stays a debug line.
    Logs::debug(std::string("translations: resource \"") + stringName + "\" not found");
    return;
  }
  // The lines and their fields are views into `text`, which must stay alive and unchanged until
  // the loop ends; the table gets its own copies.
  std::vector<std::string_view> lines = splitLines(*text);
  if (lines.empty()) return;
  int column = getPosicioIdioma(std::string(lines[0]), getIdioma());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string_view> fields = splitAt(lines[i], '\t');
    // The column is at least 1, so a blank line, which splits into one empty field, is skipped
    // like any row too short for the column. Tags are trimmed but texts keep their blanks, and a
    // repeated tag keeps its last text.
    if (static_cast<int>(fields.size()) > column)
      translations()[std::string(trim(fields[0]))] = std::string(fields[column]);
  }
}

// Starts at field 1 because field 0 heads the tags. With the header "tag\tes\ten", "EN" gives 2,
// while an unlisted "fr" gives 1 and so loads the first language.
int Idioma::getPosicioIdioma(const std::string& header, const std::string& idioma) {
  std::vector<std::string_view> fields = splitAt(header, '\t');
  std::string wanted = TextCase::toLower(idioma);
  for (std::size_t i = 1; i < fields.size(); ++i)
    if (TextCase::toLower(fields[i]) == wanted) return static_cast<int>(i);
  return 1;
}

std::string Idioma::getText(const std::string& tag) {
  // This reference is to the same map that updateTranslations fills, so the find below sees
  // freshly loaded texts.
  auto& table = translations();
  if (table.empty()) updateTranslations();
  auto it = table.find(tag);
  if (it != table.end() && !trim(it->second).empty()) return replaceBreaks(it->second);
  return replaceBreaks(tag);
}

std::string Idioma::getTextUp(const std::string& tag) {
  // Upper-casing comes after getText has turned the breaks into newlines; done earlier it would
  // make "<BR>", which replaceBreaks does not match.
  return TextCase::toUpper(getText(tag));
}

void Idioma::changeLanguageStatic(const std::string& lang) {
  // Runs before the engine check, so the language is stored and loaded even when there is no scene
  // to refresh.
  saveIdioma(lang);
  engine::Engine* eng = engine::context().engine;
  if (!eng) return;
  // Collect first: refreshing a text must not happen while the scene is being walked.
  std::vector<TextScript*> shown;
  eng->forEachComponent([&](engine::Component& c) {
    auto* script = dynamic_cast<TextScript*>(&c);
    if (!script) return;
    engine::GameObject& object = script->gameObject();
    auto* text = object.getComponent<engine::Text>();
    auto* button = object.getComponent<engine::Button>();
    // Scripts on inactive widgets can be left out, since TextScript applies its text again when
    // enabled.
    if ((text && text->isActiveAndEnabled()) || (button && button->isActiveAndEnabled()))
      shown.push_back(script);
  });
  for (TextScript* script : shown) script->setLenguage();
}

void Idioma::clearTranslations() {
  // The table belongs to a context's session: without a context there is none to clear.
  if (engine::hasContext()) translations().clear();
}

void Idioma::fields(engine::FieldBinder& f) {
  f.method("changeLanguage", [this](const std::string& lang) { changeLanguage(lang); });
}

void Idioma::start() {
  updateTranslations();
}

void Idioma::changeLanguage(const std::string& lang) {
  changeLanguageStatic(lang);
}

}  // namespace valomir
