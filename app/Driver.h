// The headless driver: plays the real game without a window, one JSON request per input
// line, one JSON answer per output line. End-to-end tests and performance runs talk to
// the game only through this, so the protocol is kept stable:
//   {"cmd":"scene"}                     {"ok":true,"scene":"MainScene","quitRequested":false}
//   {"cmd":"load","scene":N}                      opens a scene at once
//   {"cmd":"advance","seconds":S}                 frames of 1/60 s until S seconds passed
//   {"cmd":"click","name":N} / {"path":P}         presses a button, runs no frame
//   {"cmd":"key","key":K}                         a key press
//   {"cmd":"get","name":N} / {"path":P}           an object's state
//   {"cmd":"texts"}                               every visible text, tree order
//   {"cmd":"field","component":T,"field":F}       a field of the first live component T
//   {"cmd":"pref","key":K}                        a stored preference, per type
//   {"cmd":"setpref","key":K,"int"|"float"|"string":V}, {"cmd":"delpref","key":K}
//   {"cmd":"log"}                                 log lines since the last call
//   {"cmd":"screenshot","file":F}                 the drawn frame as PNG
//   {"cmd":"resize","width":W,"height":H}         the screen takes that size (as a window
//                                                 resize: kept to the minimum, one frame)
//   {"cmd":"quit"}                                ends the run
// Every failure is {"ok":false,"error":"<why>"} and the driver goes on.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
struct Context;
class GameObject;
}  // namespace engine

namespace valomir {

class Driver {
 public:
  // Answers keep their keys in the documented order ("ok" first), so they read as shown.
  using Answer = nlohmann::ordered_json;
  // Longest advance one request may ask for, in seconds of game time (an hour of frames).
  static constexpr double kMaxAdvanceSeconds = 3600;
  // A request line longer than this is answered "line too long" and not kept.
  static constexpr std::size_t kMaxLineBytes = 16u << 20;
  // Draws the current frame into a PNG file; returns an empty string on success, else why not.
  using ScreenshotHandler = std::function<std::string(const std::filesystem::path& file)>;

  // Drives the engine and services of `ctx` (ctx.engine, ctx.log, ctx.prefs, ctx.gameClock).
  explicit Driver(engine::Context& ctx);

  // Answers one request line; the answer is one line of JSON without the newline.
  std::string handleLine(std::string_view line);
  // Answers one parsed request.
  Answer handle(const nlohmann::json& request);
  // Reads requests until quit or the end of input, writing and flushing each answer.
  // Returns the process exit code (0).
  int run(std::istream& in, std::ostream& out);
  // Whether a quit request was answered.
  bool quitRequested() const { return quit_; }
  // The renderer installs this; until then screenshots answer "drawing not available".
  void setScreenshotHandler(ScreenshotHandler handler) { screenshot_ = std::move(handler); }

 private:
  Answer cmdScene();
  Answer cmdLoad(const nlohmann::json& req);
  Answer cmdAdvance(const nlohmann::json& req);
  Answer cmdClick(const nlohmann::json& req);
  Answer cmdKey(const nlohmann::json& req);
  Answer cmdGet(const nlohmann::json& req);
  Answer cmdTexts();
  Answer cmdField(const nlohmann::json& req);
  Answer cmdPref(const nlohmann::json& req);
  Answer cmdSetPref(const nlohmann::json& req);
  Answer cmdDelPref(const nlohmann::json& req);
  Answer cmdLog();
  Answer cmdScreenshot(const nlohmann::json& req);
  Answer cmdResize(const nlohmann::json& req);
  // The object a request names by "name" or "path"; null with `error` set when none.
  engine::GameObject* target(const nlohmann::json& req, std::string& error) const;

  engine::Context& ctx_;
  ScreenshotHandler screenshot_;
  bool quit_ = false;
};

}  // namespace valomir
