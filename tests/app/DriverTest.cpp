// The driver protocol, in-process: each request of a table against the fixture scenes,
// each answer checked against the shape the protocol promises.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/AppContext.h"
#include "app/Driver.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/Text.h"

namespace valomir {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// A component only these tests know: counts clicks into a text, remembers the last key,
// and shows a hidden object half a second of game time after it starts.
class DriverProbe : public engine::Component {
 public:
  // The "field" requests in the tests find the component by this name.
  const char* typeName() const override { return "DriverProbe"; }
  // Publishes members under the names that requests use. label and later are pointers that the C++
  // code here leaves null, which is why their users test them first.
  void fields(engine::FieldBinder& f) override {
    f.field("clicks", clicks);
    f.field("lastKey", lastKey);
    f.field("ratio", ratio);
    f.field("offset", offset);
    f.field("label", label);
    f.field("later", later);
    // The handler ignores its argument. It counts the click even when there is no label to show
    // it, so the "clicks" field and the text are separate evidence that it ran.
    f.method("hit", [this](const std::string&) {
      ++clicks;
      if (label) label->setText("clicks " + std::to_string(clicks));
    });
  }
  // The routine begins with the component, so its half second is counted from the start and not
  // from the first request.
  void start() override { startRoutine(reveal()); }
  // Keeps the key name exactly as the engine delivers it, which lets a test see how the driver
  // translated a request: "q" arrives as "Q" and "," as ".".
  bool onKey(const engine::KeyEvent& key) override {
    lastKey = key.key;
    return false;
  }
  int clicks = 0;
  std::string lastKey;
  // 0.1f has no exact binary form. Widened to double it reads 0.10000000149011612, so a comparison
  // with 0.1 shows whether the driver shortens floats when it writes them.
  float ratio = 0.1f;
  // Mixes values that are inexact in binary, 0.1 and 0.3, with -2.5, which is exact and negative.
  engine::Vec3 offset{0.1f, -2.5f, 0.3f};
  engine::Text* label = nullptr;
  engine::GameObject* later = nullptr;

 private:
  // Suspends for 0.5 seconds of game time. After an advance of 0.25 the object is still hidden; a
  // further 0.5 brings the clock to 0.75 and the routine has run on.
  engine::Task reveal() {
    co_await engine::wait(0.5f);
    if (later) later->setActive(true);
  }
};

// Builds the options through the real parser, so the tests start from the same kind of object as
// the program does. The fixed clock, seed and data folder keep one run like the next, and
// none.json is a path that nothing here creates.
CommandLine optionsFor(const std::filesystem::path& data, const std::string& scene) {
  std::string error;
  auto options =
      CommandLine::parse({"--headless", "--drive", "--assets", testing::fixtureAssets().string(),
                          "--data-dir", data.string(), "--settings", (data / "none.json").string(),
                          "--now", "2024-03-01T10:00", "--seed", "7", "--scene", scene},
                         error);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(options) << error;
  return *options;
}

class DriverTest : public ::testing::Test {
 protected:
  // Must come first in each test, since app_ and driver_ are null until then. The order inside
  // matters too: the probe type is registered before the scene loads, so that a scene naming it
  // can be built. The ASSERT at the end leaves only this function, not the test that called it.
  void open(const std::string& scene) {
    app_ = std::make_unique<AppContext>(optionsFor(tmp_.path(), scene));
    app_->log().setStderrLevel(engine::LogLevel::Error);
    app_->engine().registry().add<DriverProbe>();
    driver_ = std::make_unique<Driver>(app_->ctx());
    ASSERT_TRUE(app_->loadStartScene());
  }
  // Sends one request and returns the parsed answer. The checks in here apply to each request made
  // through it, so a test that looks at one field still verifies that the answer was a single line
  // of JSON.
  json ask(const std::string& line) {
    std::string answer = driver_->handleLine(line);
    EXPECT_EQ(answer.find('\n'), std::string::npos) << "an answer is one line";
    // The last argument turns exceptions off: bad text gives a discarded value, which the next
    // line reports as a failure together with the text itself.
    json parsed = json::parse(answer, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << answer;
    return parsed;
  }
  // Declared first and so destroyed last: the driver goes, then the app context, and only then is
  // the folder that holds the app's data removed.
  testing::TempDir tmp_;
  std::unique_ptr<AppContext> app_;
  std::unique_ptr<Driver> driver_;
};

// One step of a conversation: the request, then either the fields the answer must hold
// (ok:true implied) or a part of the error it must give; `after` checks the game itself.
struct Step {
  std::string request;
  // Null has no items, so a step that leaves this out checks "ok" alone. Keys that are not listed
  // may appear in the answer without failing the step.
  json expect = nullptr;
  // Decides which kind of answer is wanted: when it is empty the request must succeed, otherwise
  // it must fail with this text somewhere in the message.
  std::string error = {};
  // Runs after the answer has been checked, for either kind of step, and before the next request
  // is sent.
  std::function<void(const json& answer)> after = {};
};

// Sends the steps in order to one driver, so each sees the state that earlier ones left: scene,
// clock, preferences. A failed ASSERT ends the conversation at that step, as later answers would
// depend on it, but control returns to the calling test, whose remaining checks still run.
void runSteps(const std::vector<Step>& steps, const std::function<json(const std::string&)>& ask) {
  for (const auto& step : steps) {
    SCOPED_TRACE("request: " + step.request);
    json answer = ask(step.request);
    ASSERT_TRUE(answer.is_object()) << answer;
    if (step.error.empty()) {
      // The fallback is the opposite of the wanted value, here and in the error branch, so an
      // answer without "ok" fails in both.
      EXPECT_EQ(answer.value("ok", false), true) << answer;
      for (const auto& [key, value] : step.expect.items()) {
        // Must come before the lookup: operator[] on a mutable object inserts null for a missing
        // key, and an absent "sprite" would then equal an expected null.
        ASSERT_TRUE(answer.contains(key)) << "no \"" << key << "\" in " << answer;
        EXPECT_EQ(answer[key], value) << "\"" << key << "\" in " << answer;
      }
    } else {
      EXPECT_EQ(answer.value("ok", true), false) << answer;
      // Checked first because get<std::string> throws on a value that is not a string.
      ASSERT_TRUE(answer.contains("error") && answer["error"].is_string()) << answer;
      EXPECT_THAT(answer["error"].get<std::string>(), HasSubstr(step.error));
      EXPECT_EQ(answer.size(), 2u) << "an error answer is ok and error only: " << answer;
    }
    if (step.after) step.after(answer);
  }
}

// Covers the requests that only read: get, texts and field, with their refusals.
TEST_F(DriverTest, ObjectsAreFoundAndDescribed) {
  open("DriverTestScene");
  // Null stands for something the object does not have: textTitle has text but no sprite or fill,
  // ImageLogo the reverse. Json compares integers and floats by value, so {0, 500, 0} also matches
  // 0.0, 500.0, 0.0. The "texts" row compares the whole array, so it fixes the order as well and
  // shows that textHidden, inside an inactive panel, is left out.
  const std::vector<Step> steps = {
      {R"({"cmd":"scene"})", {{"scene", "DriverTestScene"}}},
      {R"({"cmd":"get","name":"textTitle"})",
       {{"path", "Canvas/textTitle"},
        {"active", true},
        {"text", "Driver test"},
        {"sprite", nullptr},
        {"position", {0, 500, 0}},
        {"scale", {1, 1, 1}},
        {"interactable", nullptr},
        {"color", {1, 0, 0, 1}},
        {"fill", nullptr}}},
      {R"({"cmd":"get","path":"Canvas/ImageLogo"})",
       {{"path", "Canvas/ImageLogo"},
        {"text", nullptr},
        {"sprite", "ui/dot"},
        {"position", {10, 20, 0}},
        {"scale", {2, 2, 1}},
        {"color", {0, 1, 0, 1}},
        {"fill", 0.5},
        {"interactable", nullptr}}},
      {R"({"cmd":"get","name":"ButtonLocked"})", {{"interactable", false}, {"sprite", nullptr}}},
      {R"({"cmd":"get","name":"ButtonSound"})", {{"interactable", true}, {"fill", 1}}},
      // The visible one of two objects of the same name, else the first of that name.
      {R"({"cmd":"get","name":"Twin"})", {{"path", "Canvas/Twin"}, {"text", "twin visible"}}},
      {R"({"cmd":"get","path":"Canvas/PanelHidden/Twin"})", {{"active", false}}},
      {R"({"cmd":"get","name":"textHidden"})",
       {{"path", "Canvas/PanelHidden/textHidden"}, {"active", false}, {"text", "hidden"}}},
      {R"({"cmd":"get","name":"Nobody"})", {}, "no object named Nobody"},
      {R"({"cmd":"get","path":"Canvas/Nobody"})", {}, "no object at path Canvas/Nobody"},
      {R"({"cmd":"get","name":"Twin","path":"Canvas/Twin"})", {}, "not both"},
      {R"({"cmd":"get"})", {}, "missing \"name\" or \"path\""},
      {R"({"cmd":"get","name":3})", {}, "\"name\" must be a string"},
      {R"({"cmd":"texts"})",
       {{"texts", json::array({{{"path", "Canvas/textTitle"}, {"text", "Driver test"}},
                               {{"path", "Canvas/Twin"}, {"text", "twin visible"}}})}}},
      {R"({"cmd":"field","component":"SoundPlayer","field":"volume"})", {{"value", 1}}},
      {R"({"cmd":"field","component":"SoundPlayer","field":"loudness"})",
       {},
       "SoundPlayer has no field loudness"},
      {R"({"cmd":"field","component":"CanvasGame","field":"nivell"})",
       {},
       "no live component CanvasGame"},
      {R"({"cmd":"field","component":"SoundPlayer"})", {}, "missing \"field\""},
  };
  // runSteps is a free function, so the lambda carries the fixture's ask to it.
  runSteps(steps, [this](const std::string& l) { return ask(l); });
}

TEST_F(DriverTest, ClicksPressOnlyLiveInteractableButtons) {
  open("DriverTestScene");
  engine::Audio& audio = app_->audio();
  // Counts are compared with this starting value, so a sound played while the scene loads would
  // not upset them.
  int before = audio.playCount();
  // The first two steps press the same button, by name and then by path, and each adds one play.
  // The others are refused for different reasons: not interactable, inactive, not a button, no
  // such object, and no target given.
  const std::vector<Step> steps = {
      {R"({"cmd":"click","name":"ButtonSound"})", json::object(), "",
       [&](const json&) { EXPECT_EQ(audio.playCount(), before + 1) << "wired SoundPlayer.play"; }},
      {R"({"cmd":"click","path":"Canvas/ButtonSound"})", json::object(), "",
       [&](const json&) { EXPECT_EQ(audio.playCount(), before + 2); }},
      {R"({"cmd":"click","name":"ButtonLocked"})", {}, "interactable"},
      {R"({"cmd":"click","name":"ButtonHidden"})", {}, "inactive"},
      {R"({"cmd":"click","name":"textTitle"})", {}, "button"},
      {R"({"cmd":"click","name":"Nobody"})", {}, "no object named Nobody"},
      {R"({"cmd":"click"})", {}, "missing"},
  };
  runSteps(steps, [this](const std::string& l) { return ask(l); });
  // Repeated after the refusals, since the checks inside the steps ran before them.
  EXPECT_EQ(audio.playCount(), before + 2) << "refused clicks play nothing";
}

// Follows one probe through time, clicks and keys. The clock moves only through "advance", so the
// moment of the reveal is exact and does not depend on how fast the test runs.
TEST_F(DriverTest, GameTimeRoutinesKeysAndWiredHandlers) {
  open("DriverProbeScene");
  // The two advances add up to 0.75 and pass the probe's 0.5 on the way. The last step advances by
  // 0 after four refused advances and still reads 0.75, which proves that a refused one moves no
  // time. Keys are checked through lastKey, after translation; "F1" and "77" are refused as
  // unknown, while the number 7 is refused for its type.
  const std::vector<Step> steps = {
      {R"({"cmd":"get","name":"Later"})", {{"active", false}}},
      {R"({"cmd":"advance","seconds":0.25})", json::object(), "",
       [](const json& a) { EXPECT_NEAR(a["time"].get<double>(), 0.25, 1e-9); }},
      {R"({"cmd":"get","name":"Later"})", {{"active", false}}},
      {R"({"cmd":"advance","seconds":0.5})", json::object(), "",
       [](const json& a) { EXPECT_NEAR(a["time"].get<double>(), 0.75, 1e-9); }},
      {R"({"cmd":"get","name":"Later"})", {{"active", true}, {"text", "revealed"}}},
      {R"({"cmd":"texts"})",
       {{"texts", json::array({{{"path", "Canvas/textClicks"}, {"text", "no clicks"}},
                               {{"path", "Canvas/Later"}, {"text", "revealed"}}})}}},
      {R"({"cmd":"click","name":"ButtonHit"})", json::object()},
      // The click runs its handlers at once, without a frame.
      {R"({"cmd":"field","component":"DriverProbe","field":"clicks"})", {{"value", 1}}},
      {R"({"cmd":"get","name":"textClicks"})", {{"text", "clicks 1"}}},
      // Floats read as written, not as their nearest double.
      {R"({"cmd":"field","component":"DriverProbe","field":"ratio"})", {{"value", 0.1}}},
      {R"({"cmd":"field","component":"DriverProbe","field":"offset"})",
       {{"value", {0.1, -2.5, 0.3}}}},
      {R"({"cmd":"key","key":"7"})", json::object()},
      {R"({"cmd":"field","component":"DriverProbe","field":"lastKey"})", {{"value", "7"}}},
      {R"({"cmd":"key","key":"Escape"})", json::object()},
      {R"({"cmd":"field","component":"DriverProbe","field":"lastKey"})", {{"value", "Escape"}}},
      {R"({"cmd":"key","key":"q"})", json::object()},
      {R"({"cmd":"field","component":"DriverProbe","field":"lastKey"})", {{"value", "Q"}}},
      // The comma types the decimal point, as the comma keys of a window do.
      {R"({"cmd":"key","key":","})", json::object()},
      {R"({"cmd":"field","component":"DriverProbe","field":"lastKey"})", {{"value", "."}}},
      {R"({"cmd":"key","key":"Shift+Tab"})", json::object()},
      {R"({"cmd":"key","key":"F1"})", {}, "unknown key"},
      {R"({"cmd":"key","key":"77"})", {}, "unknown key"},
      {R"({"cmd":"key","key":7})", {}, "\"key\" must be a string"},
      {R"({"cmd":"advance","seconds":-1})", {}, "between 0 and"},
      {R"({"cmd":"advance","seconds":1e9})", {}, "between 0 and"},
      {R"({"cmd":"advance","seconds":"1"})", {}, "must be a number"},
      {R"({"cmd":"advance"})", {}, "missing \"seconds\""},
      {R"({"cmd":"advance","seconds":0})", json::object(), "",
       [](const json& a) { EXPECT_NEAR(a["time"].get<double>(), 0.75, 1e-9); }},
  };
  runSteps(steps, [this](const std::string& l) { return ask(l); });
}

TEST_F(DriverTest, PreferencesByType) {
  open("DriverTestScene");
  // A "pref" answer names each of the three types and gives null for those not stored. This is the
  // answer for a key that has no value at all.
  const json absent = {{"int", nullptr}, {"float", nullptr}, {"string", nullptr}};
  // The "zero" and "blank" keys show that a stored 0 or empty string is told apart from no value.
  // The refused integers lie one step outside the 32-bit range of -2147483648 to 2147483647, and
  // 1e300 is finite as a double but beyond the largest float, about 3.4e38. Deleting a key that
  // was never set succeeds. The last step reads "x" after its refused writes and finds nothing.
  const std::vector<Step> steps = {
      {R"({"cmd":"pref","key":"game_coins"})", absent},
      {R"({"cmd":"setpref","key":"game_coins","int":250})", json::object(), "",
       [this](const json&) { EXPECT_EQ(app_->prefs().getInt("game_coins", -1), 250); }},
      {R"({"cmd":"pref","key":"game_coins"})",
       {{"int", 250}, {"float", nullptr}, {"string", nullptr}}},
      {R"({"cmd":"setpref","key":"zero","int":0})", json::object()},
      {R"({"cmd":"pref","key":"zero"})", {{"int", 0}, {"float", nullptr}, {"string", nullptr}}},
      {R"({"cmd":"setpref","key":"FirtsLaunch","float":2.5})", json::object()},
      {R"({"cmd":"pref","key":"FirtsLaunch"})",
       {{"int", nullptr}, {"float", 2.5}, {"string", nullptr}}},
      {R"({"cmd":"setpref","key":"tenth","float":0.1})", json::object()},
      {R"({"cmd":"pref","key":"tenth"})", {{"float", 0.1}}},
      {R"({"cmd":"setpref","key":"IDIOMA","string":"ca"})", json::object()},
      {R"({"cmd":"pref","key":"IDIOMA"})",
       {{"int", nullptr}, {"float", nullptr}, {"string", "ca"}}},
      {R"({"cmd":"setpref","key":"blank","string":""})", json::object()},
      {R"({"cmd":"pref","key":"blank"})", {{"string", ""}, {"int", nullptr}}},
      // A new type replaces the old value.
      {R"({"cmd":"setpref","key":"IDIOMA","int":3})", json::object()},
      {R"({"cmd":"pref","key":"IDIOMA"})", {{"int", 3}, {"string", nullptr}}},
      {R"({"cmd":"delpref","key":"IDIOMA"})", json::object()},
      {R"({"cmd":"pref","key":"IDIOMA"})", absent},
      {R"({"cmd":"delpref","key":"never-set"})", json::object()},
      {R"({"cmd":"setpref","key":"x","int":2147483648})", {}, "32 bits"},
      {R"({"cmd":"setpref","key":"x","int":-2147483649})", {}, "32 bits"},
      {R"({"cmd":"setpref","key":"x","int":1.5})", {}, "\"int\" must be an integer"},
      {R"({"cmd":"setpref","key":"x","float":"1"})", {}, "\"float\" must be a number"},
      {R"({"cmd":"setpref","key":"x","float":1e300})", {}, "finite"},
      {R"({"cmd":"setpref","key":"x","string":5})", {}, "\"string\" must be a string"},
      {R"({"cmd":"setpref","key":"x","int":1,"string":"a"})", {}, "exactly one"},
      {R"({"cmd":"setpref","key":"x"})", {}, "exactly one"},
      {R"({"cmd":"setpref","key":"","int":1})", {}, "must not be empty"},
      {R"({"cmd":"pref"})", {}, "missing \"key\""},
      {R"({"cmd":"delpref","key":false})", {}, "\"key\" must be a string"},
      {R"({"cmd":"pref","key":"x"})", absent},
  };
  runSteps(steps, [this](const std::string& l) { return ask(l); });
  // The fallback of -1 comes back when the store holds no integer for the key. This asks the store
  // itself, not the driver, whether the deletion took effect.
  EXPECT_EQ(app_->prefs().getInt("IDIOMA", -1), -1);
  EXPECT_EQ(app_->prefs().getInt("x", -1), -1) << "refused writes store nothing";
}

TEST_F(DriverTest, ScenesLogScreenshotsAndMalformedRequests) {
  open("DriverTestScene");
  // Reading the log also empties it. Taking the start-up lines away here means that the log steps
  // below see only what the steps themselves caused.
  ask(R"({"cmd":"log"})");  // start-up lines
  // A failed load leaves the current scene in place, as the second step shows. The first "log"
  // step then finds the reason, and the one after it gets an empty list. Malformed lines are
  // answered with an error and the conversation goes on. A carriage return at the end of a line is
  // tolerated. "quit" comes last because it changes the driver's state.
  const std::vector<Step> steps = {
      {R"({"cmd":"load","scene":"NoSuchScene"})", {}, "NoSuchScene could not be loaded"},
      {R"({"cmd":"scene"})", {{"scene", "DriverTestScene"}}},
      {R"({"cmd":"log"})", json::object(), "",
       [](const json& a) {
         ASSERT_TRUE(a["lines"].is_array());
         // The array is searched as one text, so the message may stand in any of its lines.
         EXPECT_THAT(a["lines"].dump(), HasSubstr("NoSuchScene"));
       }},
      {R"({"cmd":"log"})", {{"lines", json::array()}}},
      {R"({"cmd":"load","scene":"DriverProbeScene"})", {{"scene", "DriverProbeScene"}}},
      {R"({"cmd":"scene"})", {{"scene", "DriverProbeScene"}}},
      {R"({"cmd":"load","scene":"../scenes/DriverTestScene"})", {}, "not a scene name"},
      {R"({"cmd":"load"})", {}, "missing \"scene\""},
      {R"({"cmd":"screenshot","file":"shot.png"})", {}, "drawing not available"},
      {R"({"cmd":"screenshot"})", {}, "missing \"file\""},
      {"this is not json", {}, "not JSON"},
      {R"({"cmd":"scene")", {}, "not JSON"},
      {"", {}, "empty line"},
      {"[1,2,3]", {}, "must be a JSON object"},
      {"42", {}, "must be a JSON object"},
      {"{}", {}, "missing \"cmd\""},
      {R"({"cmd":5})", {}, "\"cmd\" must be a string"},
      {R"({"cmd":"dance"})", {}, "unknown cmd \"dance\""},
      {"{\"cmd\":\"scene\"}\r", {{"scene", "DriverProbeScene"}}},
      {R"({"cmd":"quit"})", json::object(), "",
       [this](const json& a) {
         // Compared as a whole object, so the answer to quit may hold nothing besides "ok".
         EXPECT_EQ(a, json({{"ok", true}}));
         EXPECT_TRUE(driver_->quitRequested());
       }},
  };
  runSteps(steps, [this](const std::string& l) { return ask(l); });
}

TEST_F(DriverTest, ResizeActsAsAWindowResizeAndSceneTellsOfQuitting) {
  open("DriverTestScene");
  // The app context lives until the fixture is destroyed, so the reference stays good through the
  // steps and the checks after them.
  const engine::Screen& screen = *app_->ctx().screen;
  // A small but valid size is raised to the minimum and the answer gives the size actually used,
  // so 300 by 300 does not come back as asked. Zero, fractions, text and 100000 are refused
  // instead of being adjusted.
  const std::vector<Step> steps = {
      {R"({"cmd":"scene"})", {{"quitRequested", false}}},
      {R"({"cmd":"resize","width":1280,"height":720})", {{"width", 1280}, {"height", 720}}},
      // Below the smallest legible size each side is held at the minimum, as a window is.
      {R"({"cmd":"resize","width":300,"height":300})",
       {{"width", engine::Screen::kMinWidth}, {"height", engine::Screen::kMinHeight}}},
      {R"({"cmd":"resize","width":400,"height":700})",
       {{"width", 400}, {"height", 700}},
       "",
       [&](const json&) {
         // Reads the engine's own screen, so the answer alone is not taken as proof that the size
         // changed.
         EXPECT_EQ(screen.width(), 400);
         EXPECT_EQ(screen.height(), 700);
       }},
      {R"({"cmd":"resize","width":0,"height":700})", {}, "\"width\" must be a whole number"},
      {R"({"cmd":"resize","width":400.5,"height":700})", {}, "\"width\" must be"},
      {R"({"cmd":"resize","width":400,"height":100000})", {}, "\"height\" must be"},
      {R"({"cmd":"resize","width":400})", {}, "missing \"height\""},
      {R"({"cmd":"resize","width":"400","height":700})", {}, "\"width\" must be"},
  };
  runSteps(steps, [this](const std::string& l) { return ask(l); });
  // 400 was set by the last resize that succeeded; the refused ones after it asked for 0, 400.5
  // and 400 with other faults.
  EXPECT_EQ(screen.width(), 400) << "a refused resize changes nothing";
  // The request to quit comes from the game here, not from a "quit" command, and "scene" is how
  // the other side learns of it.
  app_->engine().quit();
  EXPECT_EQ(ask(R"({"cmd":"scene"})")["quitRequested"], true);
}

// Without a handler a screenshot is refused, as the scenes and log test shows; here one is
// installed.
TEST_F(DriverTest, ScreenshotsGoThroughTheInstalledDrawer) {
  open("DriverTestScene");
  std::vector<std::filesystem::path> asked;
  // The text that the handler returns becomes the error of the answer, as "only PNG" does for
  // a.bmp. The handler refers to the local list, so it must not be called after this test has
  // returned.
  driver_->setScreenshotHandler([&](const std::filesystem::path& file) -> std::string {
    asked.push_back(file);
    return file.extension() == ".png" ? "" : "only PNG";
  });
  EXPECT_EQ(ask(R"({"cmd":"screenshot","file":"a.png"})"), json({{"ok", true}, {"file", "a.png"}}));
  EXPECT_EQ(ask(R"({"cmd":"screenshot","file":"a.bmp"})"),
            json({{"ok", false}, {"error", "only PNG"}}));
  // Both names reached the handler in order and unchanged, so the choice of file types is left to
  // the handler.
  EXPECT_EQ(asked, (std::vector<std::filesystem::path>{"a.png", "a.bmp"}));
}

TEST_F(DriverTest, BrokenUtf8StillGivesOneJsonLine) {
  open("DriverTestScene");
  // 0xC3 opens a two-byte UTF-8 character whose second byte is absent, so these 4 bytes are not
  // valid UTF-8. The string is put straight into the store because a JSON request could not carry
  // it.
  app_->prefs().setString("bad", std::string("caf\xC3", 4));
  json answer = ask(R"({"cmd":"pref","key":"bad"})");
  EXPECT_EQ(answer.value("ok", false), true);
  // Checks only that the value is still a string, not what takes the place of the broken byte.
  EXPECT_TRUE(answer["string"].is_string());
}

TEST_F(DriverTest, RunAnswersEveryLineUntilQuit) {
  open("DriverTestScene");
  // Five lines go in and four answers come out. "garbage" is answered with an error and does not
  // stop the run; the line after quit is left unread.
  std::istringstream in(
      "{\"cmd\":\"scene\"}\n"
      "garbage\n"
      "{\"cmd\":\"advance\",\"seconds\":0.5}\n"
      "{\"cmd\":\"quit\"}\n"
      "{\"cmd\":\"scene\"}\n");
  std::ostringstream out;
  EXPECT_EQ(driver_->run(in, out), 0);
  auto lines = testing::splitLines(out.str());
  ASSERT_EQ(lines.size(), 4u) << out.str() << "nothing is read after quit";
  std::vector<bool> oks;
  for (const auto& line : lines) {
    // rfind from position 0 can match only at the very start, which makes it a prefix test. It
    // works on the raw text because a parsed json object no longer shows the order in which its
    // keys were written.
    EXPECT_EQ(line.rfind("{\"ok\":", 0), 0u) << "\"ok\" comes first: " << line;
    oks.push_back(json::parse(line).at("ok").get<bool>());
  }
  EXPECT_EQ(oks, (std::vector<bool>{true, false, true, true}));
  // splitLines gives the same result with or without a final newline, so that is checked on the
  // raw output.
  EXPECT_EQ(out.str().back(), '\n');
}

// A line past 16 MB is answered "line too long" and dropped, and the next line is read as
// usual: a runaway writer cannot make the game hold gigabytes.
TEST_F(DriverTest, ALineTooLongIsRefusedAndTheNextOneServed) {
  open("DriverTestScene");
  std::string input = "{\"cmd\":\"scene\", \"pad\": \"";
  // The filler alone reaches the limit and the text around it goes past it. Apart from its length
  // the line is a valid request, so the refusal can only come from the length.
  input.append(Driver::kMaxLineBytes, 'x');
  input += "\"}\n{\"cmd\":\"scene\"}\n";
  std::istringstream in(std::move(input));
  std::ostringstream out;
  EXPECT_EQ(driver_->run(in, out), 0);
  auto lines = testing::splitLines(out.str());
  ASSERT_EQ(lines.size(), 2u);
  // Comparing parsed objects ignores key order and spacing, but still rules out extra keys.
  EXPECT_EQ(json::parse(lines[0]), json::parse(R"({"ok": false, "error": "line too long"})"));
  // This answer shows that the rest of the long line was skipped up to its newline; leftover
  // filler would have been read as a request of its own.
  EXPECT_TRUE(json::parse(lines[1]).at("ok").get<bool>());
}

TEST_F(DriverTest, EndOfInputEndsTheRun) {
  open("DriverTestScene");
  std::istringstream in("{\"cmd\":\"scene\"}");  // no newline, no quit
  std::ostringstream out;
  EXPECT_EQ(driver_->run(in, out), 0);
  // A last line without a newline is still a request and gets its answer.
  EXPECT_EQ(testing::splitLines(out.str()).size(), 1u);
  // The end of input stops the loop but does not count as a request to quit, although run returns
  // 0 in both cases.
  EXPECT_FALSE(driver_->quitRequested());
}

}  // namespace
}  // namespace valomir
