/*
 * Lets another program play and inspect the game through text: each input line holds a JSON
 * request and gets one JSON line back. run() reads the lines, handleLine() parses them and writes
 * the answer as text, and handle() picks the handler by "cmd". The handlers check their arguments
 * first, then act on the engine, screen, preference store and log reached through the shared
 * context. A refused request answers ok=false with a reason and leaves the loop running; it ends
 * on quit, at the end of input, or when the output fails.
 */
#include "app/Driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>

#include "app/CommandLine.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/Text.h"

namespace valomir {

using nlohmann::json;
using Answer = Driver::Answer;

namespace {

// An initializer list made of pairs that start with a string becomes a JSON object, here
// {"ok":false,"error":"..."}. Handlers return this for a refused request instead of throwing.
Answer fail(std::string why) {
  return {{"ok", false}, {"error", std::move(why)}};
}

Answer okAnswer() {
  return {{"ok", true}};
}

// A float as the shortest decimal that reads back as the same float, so 0.1f answers 0.1
// and not 0.10000000149011612.
double cleanFloat(float value) {
  // JSON has no form for infinity or NaN, so they pass through unchanged and the JSON library
  // writes them as null.
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return static_cast<double>(value);
  double out = 0;
  std::from_chars(buf, end, out);
  return out;
}

Answer vec3Json(const engine::Vec3& v) {
  return Answer::array({cleanFloat(v.x), cleanFloat(v.y), cleanFloat(v.z)});
}

Answer colorJson(const engine::Color& c) {
  return Answer::array({cleanFloat(c.r), cleanFloat(c.g), cleanFloat(c.b), cleanFloat(c.a)});
}

// The text argument `key` of a request, or null with `error` set.
const std::string* textArg(const json& req, const char* key, std::string& error) {
  auto it = req.find(key);
  if (it == req.end()) {
    error = std::string("missing \"") + key + "\"";
    return nullptr;
  }
  if (!it->is_string()) {
    error = std::string("\"") + key + "\" must be a string";
    return nullptr;
  }
  // Points into `req` and copies nothing, so the result must not be used once the request is gone.
  return it->get_ptr<const std::string*>();
}

// Expects the spelling that cmdKey() has already normalised: letters in upper case and the decimal
// point as a dot. Named keys must match exactly, so "escape" is refused.
bool isDriverKey(const std::string& key) {
  static const char* const kNamed[] = {"Escape", "Return",    "Backspace", ".",
                                       "Left",   "Right",     "Up",        "Down",
                                       "Tab",    "Shift+Tab", "Menu"};
  for (const char* k : kNamed) {
    if (key == k) return true;
  }
  return key.size() == 1 && ((key[0] >= '0' && key[0] <= '9') || (key[0] >= 'A' && key[0] <= 'Z'));
}

// Every number of a field's value came from a 32-bit float (fields hold no doubles), so
// each is written as that float's shortest decimal.
void cleanFloats(json& value) {
  if (value.is_number_float()) {
    // Narrowing recovers the original float before it is printed: 0.10000000149011612 becomes 0.1f
    // again and then 0.1. Integers, strings and booleans are left as they are.
    value = cleanFloat(static_cast<float>(value.get<double>()));
  } else if (value.is_structured()) {
    for (auto& item : value) cleanFloats(item);
  }
}

// Walks depth first, an object before its children. An inactive object cuts off its whole subtree,
// while a disabled Text hides only itself and its children are still visited.
void collectTexts(const engine::GameObject& object, Answer& out) {
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    auto* text = dynamic_cast<engine::Text*>(component.get());
    if (text && text->enabled()) out.push_back({{"path", object.path()}, {"text", text->text()}});
  }
  for (const auto& child : object.children()) collectTexts(*child, out);
}

}  // namespace

Driver::Driver(engine::Context& ctx) : ctx_(ctx) {}

std::string Driver::handleLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  Answer answer;
  if (line.find_first_not_of(" \t") == std::string_view::npos) {
    answer = fail("empty line");
  } else {
    // With exceptions off, bad input yields a discarded value, which is_discarded() detects, so a
    // malformed line becomes an ordinary error answer.
    json request = json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
    if (request.is_discarded()) {
      answer = fail("not JSON");
    } else {
      answer = handle(request);
    }
  }
  // Texts of the game or the log may hold broken UTF-8; the answer must still be one line.
  return answer.dump(-1, ' ', false, Answer::error_handler_t::replace);
}

Answer Driver::handle(const json& request) {
  if (!request.is_object()) return fail("a request must be a JSON object");
  auto cmdIt = request.find("cmd");
  if (cmdIt == request.end()) return fail("missing \"cmd\"");
  if (!cmdIt->is_string()) return fail("\"cmd\" must be a string");
  // Refers to the string inside `request`, which outlives the dispatch and the catch block that
  // quotes it.
  const std::string& cmd = cmdIt->get_ref<const std::string&>();
  try {
    if (cmd == "scene") return cmdScene();
    if (cmd == "load") return cmdLoad(request);
    if (cmd == "advance") return cmdAdvance(request);
    if (cmd == "click") return cmdClick(request);
    if (cmd == "key") return cmdKey(request);
    if (cmd == "get") return cmdGet(request);
    if (cmd == "texts") return cmdTexts();
    if (cmd == "field") return cmdField(request);
    if (cmd == "pref") return cmdPref(request);
    if (cmd == "setpref") return cmdSetPref(request);
    if (cmd == "delpref") return cmdDelPref(request);
    if (cmd == "log") return cmdLog();
    if (cmd == "screenshot") return cmdScreenshot(request);
    if (cmd == "resize") return cmdResize(request);
    if (cmd == "quit") {
      // Only sets the flag. run() tests it before reading the next line, so the answer to quit
      // itself is still written.
      quit_ = true;
      return okAnswer();
    }
  } catch (const std::exception& e) {
    // A driver request never ends the run; the reason goes back to the caller.
    ctx_.log->error("driver: " + cmd + " failed: " + e.what());
    return fail(cmd + " failed: " + e.what());
  }
  return fail("unknown cmd \"" + cmd + "\"");
}

namespace {

// Reads one line of at most `limit` bytes; a longer one is read to its end and dropped.
// False at the end of input.
bool readBoundedLine(std::istream& in, std::string& line, std::size_t limit, bool& tooLong) {
  // Reads the stream buffer directly, so the eof state has to be set by hand at the end. A last
  // line without a newline still counts, and the call after it returns false. With a limit of 4,
  // "abcd" passes, while "abcdef" keeps "abcd", sets `tooLong` and is consumed up to its newline,
  // so the next request starts clean.
  line.clear();
  tooLong = false;
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    any = true;
    if (c == '\n') return true;
    if (line.size() < limit)
      line.push_back(static_cast<char>(c));
    else
      tooLong = true;
  }
  in.setstate(std::ios::eofbit);
  return any;
}

}  // namespace

int Driver::run(std::istream& in, std::ostream& out) {
  std::string line;
  bool tooLong = false;
  while (!quit_ && readBoundedLine(in, line, kMaxLineBytes, tooLong)) {
    if (tooLong) {
      line.clear();
      line.shrink_to_fit();
      // Each line read gets exactly one answer, even an oversized one, so a caller can pair
      // answers with requests by order. The flush matters because a caller that waits for the
      // answer before sending more would otherwise hang.
      out << fail("line too long").dump() << '\n' << std::flush;
    } else {
      out << handleLine(line) << '\n' << std::flush;
    }
    if (!out) break;  // nobody is reading the answers any more
  }
  return 0;
}

// The quitRequested value is the game's own wish to end, which does not stop the driver loop; only
// the quit request sets `quit_`.
Answer Driver::cmdScene() {
  return {{"ok", true},
          {"scene", ctx_.engine->sceneName()},
          {"quitRequested", ctx_.engine->quitRequested()}};
}

Answer Driver::cmdResize(const json& req) {
  auto side = [&](const char* key, int& out, std::string& error) {
    auto it = req.find(key);
    if (it == req.end()) {
      error = std::string("missing \"") + key + "\"";
      return false;
    }
    // Checks the range in 64 bits before narrowing to int, so a large value cannot wrap into a
    // valid side. An unsigned value beyond the signed range turns negative when read here,
    // 18446744073709551615 into -1, and fails the lower bound.
    if (!it->is_number_integer() || it->get<std::int64_t>() < 1 ||
        it->get<std::int64_t>() > engine::Screen::kMaxSide) {
      error = std::string("\"") + key + "\" must be a whole number from 1 to " +
              std::to_string(engine::Screen::kMaxSide);
      return false;
    }
    out = static_cast<int>(it->get<std::int64_t>());
    return true;
  };
  std::string error;
  int w = 0, h = 0;
  // Both sides are checked before the screen is touched, so a bad height leaves the old size in
  // place. When both are wrong, only the width is reported.
  if (!side("width", w, error) || !side("height", h, error)) return fail(error);
  if (!ctx_.screen) return fail("no screen");
  // As a window does: never below the smallest legible size, then one frame fits the picture.
  ctx_.screen->setSize(std::max(w, engine::Screen::kMinWidth),
                       std::max(h, engine::Screen::kMinHeight));
  ctx_.engine->requestRedraw();
  ctx_.engine->frame(0.0);
  // Reads the size back from the screen instead of echoing the request, because a small width or
  // height was raised to the minimum above.
  return {{"ok", true}, {"width", ctx_.screen->width()}, {"height", ctx_.screen->height()}};
}

Answer Driver::cmdLoad(const json& req) {
  std::string error;
  const std::string* name = textArg(req, "scene", error);
  if (!name) return fail(error);
  if (!CommandLine::isSceneName(*name)) return fail("not a scene name: " + *name);
  if (!ctx_.engine->loadSceneNow(*name))
    return fail("scene " + *name + " could not be loaded (see log)");
  return {{"ok", true}, {"scene", ctx_.engine->sceneName()}};
}

Answer Driver::cmdAdvance(const json& req) {
  auto it = req.find("seconds");
  if (it == req.end()) return fail("missing \"seconds\"");
  if (!it->is_number()) return fail("\"seconds\" must be a number");
  double seconds = it->get<double>();
  // Zero and the maximum itself are both accepted, and whole numbers are as good as fractions.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxAdvanceSeconds) {
    return fail("\"seconds\" must be between 0 and " +
                std::to_string(static_cast<int>(kMaxAdvanceSeconds)));
  }
  // Remembered before the advance so that the log line appears only for the request during which
  // the game first asks to quit, not for each later one.
  bool quitBefore = ctx_.engine->quitRequested();
  ctx_.engine->advance(seconds, 1.0 / 60.0);
  if (!quitBefore && ctx_.engine->quitRequested()) {
    ctx_.log->info("driver: the game asked to quit; the driver goes on until told to quit");
  }
  return {{"ok", true}, {"time", ctx_.gameClock->time()}};
}

// Finds the object that click and get work on. Whenever it returns null, `error` holds the reason,
// so callers can pass it straight to fail(). The arguments are checked before the scene, so a
// malformed request is reported as such even when no scene is loaded.
engine::GameObject* Driver::target(const json& req, std::string& error) const {
  engine::Scene* scene = ctx_.engine->scene();
  bool hasName = req.contains("name");
  bool hasPath = req.contains("path");
  // Equal flags mean both keys or neither were given; past this point exactly one is present, and
  // `hasName` alone tells which.
  if (hasName == hasPath) {
    error = hasName ? "give \"name\" or \"path\", not both" : "missing \"name\" or \"path\"";
    return nullptr;
  }
  const std::string* key = textArg(req, hasName ? "name" : "path", error);
  if (!key) return nullptr;
  if (!scene) {
    error = "no scene is loaded";
    return nullptr;
  }
  engine::GameObject* object = hasName ? scene->findByName(*key) : scene->find(*key);
  if (!object) error = (hasName ? "no object named " : "no object at path ") + *key;
  return object;
}

Answer Driver::cmdClick(const json& req) {
  std::string error;
  engine::GameObject* object = target(req, error);
  if (!object) return fail(error);
  std::string whyNot;
  if (!ctx_.engine->click(*object, &whyNot)) {
    // The engine's own reason is preferred; the general message stands in when it gives none.
    return fail(whyNot.empty() ? "cannot click " + object->path() : whyNot);
  }
  return okAnswer();
}

Answer Driver::cmdKey(const json& req) {
  std::string error;
  const std::string* key = textArg(req, "key", error);
  if (!key) return fail(error);
  // Works on a copy so that the error below quotes the key as it was sent. Only single letters are
  // raised, "q" to "Q"; longer names stay as they are.
  std::string k = *key;
  if (k.size() == 1 && k[0] >= 'a' && k[0] <= 'z') k[0] = static_cast<char>(k[0] - 'a' + 'A');
  // A comma is the decimal point of most of the game's languages: the window types it as
  // the point too.
  if (k == ",") k = ".";
  if (!isDriverKey(k)) return fail("unknown key \"" + *key + "\"");
  ctx_.engine->keyPressed(engine::KeyEvent{k});
  return okAnswer();
}

Answer Driver::cmdGet(const json& req) {
  std::string error;
  engine::GameObject* object = target(req, error);
  if (!object) return fail(error);
  auto* text = object->getComponent<engine::Text>();
  auto* image = object->getComponent<engine::Image>();
  auto* button = object->getComponent<engine::Button>();
  // Starts with every key present and null where a component may be missing, so the answer has the
  // same shape for any object and null means not applicable.
  Answer answer = {{"ok", true},
                   {"path", object->path()},
                   {"active", object->activeInHierarchy()},
                   {"text", nullptr},
                   {"sprite", nullptr},
                   {"position", vec3Json(object->transform().localPosition)},
                   {"scale", vec3Json(object->transform().scale)},
                   {"interactable", nullptr},
                   {"color", nullptr},
                   {"fill", nullptr}};
  if (text) {
    answer["text"] = text->text();
    answer["color"] = colorJson(text->color());
  }
  // Runs after the Text block, so on an object with both components "color" is the image's. An
  // image without a sprite leaves "sprite" null.
  if (image) {
    if (image->sprite()) answer["sprite"] = image->sprite()->name;
    answer["color"] = colorJson(image->color());
    answer["fill"] = cleanFloat(image->fillAmount());
  }
  if (button) answer["interactable"] = button->interactable();
  return answer;
}

Answer Driver::cmdTexts() {
  Answer texts = Answer::array();
  // Starts at the root's children, so the root itself is not reported. With no scene the list is
  // empty and the answer is still ok.
  if (engine::Scene* scene = ctx_.engine->scene()) {
    for (const auto& child : scene->root().children()) collectTexts(*child, texts);
  }
  return {{"ok", true}, {"texts", std::move(texts)}};
}

Answer Driver::cmdField(const json& req) {
  std::string error;
  const std::string* type = textArg(req, "component", error);
  if (!type) return fail(error);
  const std::string* field = textArg(req, "field", error);
  if (!field) return fail(error);
  engine::Component* found = nullptr;
  // The visit goes on after a match, so the test on `found` is what keeps the first live component
  // of the type. Disabled components and those about to be destroyed are passed over.
  ctx_.engine->forEachComponent([&](engine::Component& c) {
    if (!found && c.typeName() == *type && c.isActiveAndEnabled() && !c.destroyRequested()) {
      found = &c;
    }
  });
  if (!found) return fail("no live component " + *type);
  std::optional<json> value = engine::fieldToJson(*found, *field);
  if (!value) return fail(*type + " has no field " + *field);
  cleanFloats(*value);
  return {{"ok", true}, {"value", Answer(*value)}};
}

Answer Driver::cmdPref(const json& req) {
  std::string error;
  const std::string* key = textArg(req, "key", error);
  if (!key) return fail(error);
  engine::PrefStore& prefs = *ctx_.prefs;
  // The store answers the caller's default for an absent key or another type, so a value
  // is present as a type exactly when two different defaults read back the same.
  Answer answer = {{"ok", true}, {"int", nullptr}, {"float", nullptr}, {"string", nullptr}};
  // A stored 5 reads as 5 with either default and is reported. An absent key reads as 0 and then
  // 1, so "int" stays null. A stored 0 reads as 0 both times and is told apart from absence.
  std::int32_t i = prefs.getInt(*key, 0);
  if (i == prefs.getInt(*key, 1)) answer["int"] = i;
  float f = prefs.getFloat(*key, 0.0f);
  if (f == prefs.getFloat(*key, 1.0f)) answer["float"] = cleanFloat(f);
  std::string s = prefs.getString(*key, "");
  if (s == prefs.getString(*key, "\x01")) answer["string"] = s;
  return answer;
}

Answer Driver::cmdSetPref(const json& req) {
  std::string error;
  const std::string* key = textArg(req, "key", error);
  if (!key) return fail(error);
  if (key->empty()) return fail("\"key\" must not be empty");
  // Counts the keys present, whatever their values, so {"int":1,"float":null} is refused as two.
  // The checks run before any write, so a refused request leaves the store unchanged.
  int given = static_cast<int>(req.contains("int")) + static_cast<int>(req.contains("float")) +
              static_cast<int>(req.contains("string"));
  if (given != 1) return fail("give exactly one of \"int\", \"float\", \"string\"");
  engine::PrefStore& prefs = *ctx_.prefs;
  if (auto it = req.find("int"); it != req.end()) {
    if (!it->is_number_integer()) return fail("\"int\" must be an integer");
    // The JSON library keeps large positive integers as unsigned, so they are compared as such:
    // read as signed, 18446744073709551615 would become -1 and seem to fit. 2147483647 is accepted
    // and 2147483648 is refused.
    bool fits = it->is_number_unsigned()
                    ? it->get<std::uint64_t>() <=
                          static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                    : it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                          it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) return fail("\"int\" must fit in 32 bits");
    prefs.setInt(*key, static_cast<std::int32_t>(it->get<std::int64_t>()));
  } else if (auto it = req.find("float"); it != req.end()) {
    if (!it->is_number()) return fail("\"float\" must be a number");
    float value = static_cast<float>(it->get<double>());
    if (!std::isfinite(value)) return fail("\"float\" must be a finite 32-bit float");
    prefs.setFloat(*key, value);
  } else {
    // at() cannot throw for a missing key here: exactly one of the three was given, and the other
    // two are ruled out.
    const json& value = req.at("string");
    if (!value.is_string()) return fail("\"string\" must be a string");
    prefs.setString(*key, value.get_ref<const std::string&>());
  }
  return okAnswer();
}

Answer Driver::cmdDelPref(const json& req) {
  std::string error;
  const std::string* key = textArg(req, "key", error);
  if (!key) return fail(error);
  // The answer is ok whether or not the key existed, since the handler does not look.
  ctx_.prefs->deleteKey(*key);
  return okAnswer();
}

Answer Driver::cmdLog() {
  return {{"ok", true}, {"lines", ctx_.log->takeRecent()}};
}

Answer Driver::cmdScreenshot(const json& req) {
  std::string error;
  const std::string* file = textArg(req, "file", error);
  if (!file) return fail(error);
  if (file->empty()) return fail("\"file\" must not be empty");
  if (!screenshot_) return fail("drawing not available");
  // The drawing callback returns an empty string on success and otherwise the reason, which
  // becomes the error of the answer.
  std::string why = screenshot_(*file);
  if (!why.empty()) return fail(why);
  return {{"ok", true}, {"file", *file}};
}

}  // namespace valomir
