// No text of the game is cut off, in any language: every shipped screen and dialog is opened
// as a player meets it (start, menu, About, language, the maker's notice, the rate prompt,
// toasts, categories, each mode's question and its answer, the summary and its overlays,
// the daily challenge, statistics, the two-product game), drawn at the smallest window
// (360 x 640) and at a landscape one (1280 x 720), and every text the renderer lays out is
// checked as it lays it out, after its own wrapping and shrinking. A text fails when it
// overflows its box even at half its size, when a word had to be broken between letters,
// when the screen edge or a clipping panel cuts into it, or when it is drawn smaller than the
// smallest text the game promises (19 canvas units at the canvas's scale: shrunk, or on a
// panel drawn at a reduced scale). Widgets whose text changes during play
// (feedback phrases, category names, menu switches, toasts) are tried with each of their
// texts. A failure names the window, screen, language, object and text.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/AppContext.h"
#include "catalogue/Item.h"
#include "catalogue/ReadFromResources.h"
#include "core/Idioma.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "game/DailyChallenge.h"
#include "game/GameStats.h"
#include "language/TextToSpeechLumor.h"
#include "services/DialogNotification.h"
#include "services/DialogRateUs.h"
#include "shell/HighContrast.h"
#include "shell/LargeText.h"
#include "shell/Util.h"
#include "tests/support/InProcessGame.h"

namespace {

namespace fs = std::filesystem;
using valomir::Idioma;

// The smallest text the game draws, in canvas units (see engine::Screen::kMinWidth).
constexpr float kSmallestText = 19;

struct Window {
  const char* name;
  int width, height;
};
constexpr Window kWindows[] = {{"360x640", engine::Screen::kMinWidth, engine::Screen::kMinHeight},
                               {"1280x720", 1280, 720}};

// A widget whose text changes while playing, and every text it can show.
struct Variant {
  std::string path;  // from the scene root; a first segment "Toast" finds the open toast
  std::function<std::vector<std::string>()> texts;
};

// One screen as a player meets it: the scene it starts on, what was stored before, what
// is done on it, and the widgets that show more than one text.
struct Screen {
  std::string name;
  std::string scene;
  std::function<void(engine::PrefStore&)> before;
  std::function<void(valomir::AppContext&)> act;
  std::vector<Variant> variants;
  std::string shows = "";  // the end of the path of a text that proves the screen is reached
};

std::vector<std::string> tags(const std::string& prefix, int first, int last,
                              const std::string& suffix = "") {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i)
    out.push_back(Idioma::getText(prefix + std::to_string(i)) + suffix);
  return out;
}

std::function<std::vector<std::string>()> texts(std::vector<std::string> tagNames) {
  return [tagNames] {
    std::vector<std::string> out;
    for (const auto& t : tagNames) out.push_back(Idioma::getText(t));
    return out;
  };
}

engine::GameObject* resolve(engine::Scene& scene, const std::string& path) {
  if (path.rfind("Toast/", 0) == 0) {
    engine::GameObject* toast = scene.findByName("Toast");
    return toast ? toast->find(path.substr(6)) : nullptr;
  }
  return scene.find(path);
}

void click(valomir::AppContext& app, const std::string& path, double after = 0.6) {
  engine::GameObject* o = app.engine().scene()->find(path);
  ASSERT_NE(o, nullptr) << path;
  std::string why;
  ASSERT_TRUE(app.engine().click(*o, &why)) << path << ": " << why;
  app.engine().advance(after);
}

// Ten answers of one game of `mode`, stored as finished games for the statistics.
void playedGames(int mode, int games) {
  for (int g = 0; g < games; ++g) {
    valomir::GameStats::beginGame(mode, false);
    for (int n = 1; n <= 10; ++n)
      valomir::GameStats::recordAnswer(mode, 1 + (n + g) % 20, 12.5f * n, 10.0f * n, n % 3 != 0,
                                       995, n, 10);
  }
}

void notice(engine::PrefStore& prefs, const std::string& record) {
  prefs.setInt(valomir::DialogNotification::FIRST_OPEN_KEY, 1);
  prefs.setString(valomir::DialogNotification::INFORMATION_KEY, record);
  prefs.setString(valomir::DialogNotification::TICKS_KEY, "0");
}

// Every product title of the player's language, as the lists and the titles table give it.
std::vector<std::string> titles() {
  valomir::ReadFromResources::Load();
  std::vector<std::string> out;
  for (const std::string& line : valomir::ReadFromResources::loadedFile())
    if (auto item = valomir::ReadFromResources::itemFromLine(line, 0)) out.push_back(item->titol());
  return out;
}

std::vector<Screen> screens() {
  const auto phrases = [] {
    std::vector<std::string> out;
    for (const auto& list : {tags("muyBien", 1, 6), tags("bien", 1, 3), tags("incorrecto", 1, 3),
                             tags("pasado", 1, 4), tags("regular", 1, 4), tags("poco", 1, 2),
                             tags("muyBien", 1, 6, " " + Idioma::getText("valomir"))})
      out.insert(out.end(), list.begin(), list.end());
    return out;
  };
  const auto categories = [] { return tags("ic_category", 0, 20); };
  const std::string menu = "Canvas/Shell/Menu/VerticalLayout/";
  const auto openMenu = [](valomir::AppContext& app) {
    click(app, "Canvas/Shell/Menu/ButtonMenu", 1);
  };
  const auto toast = [](std::vector<std::string> tagNames) {
    return [tagNames](valomir::AppContext& app) {
      valomir::Util::showToast(nullptr, Idioma::getText(tagNames.front()), 30);
      app.engine().advance(0.6);
    };
  };
  std::vector<Screen> out = {
      {"start", "MainScene", nullptr, nullptr, {}},
      {"start after damaged data was set aside",
       "MainScene",
       [](engine::PrefStore& p) {
         p.reportSetAside("/home/player/.local/share/valomir/prefs.sqlite.corrupt-1746439200");
       },
       nullptr,
       {},
       "TextDataSetAside"},
      {"start with the daily gift",
       "MainScene",
       nullptr,
       nullptr,
       {{"Toast/TextToast", texts({"daily_coins"})}},
       "Toast/TextToast"},
      {"menu",
       "MainScene",
       nullptr,
       openMenu,
       {{menu + "ButtonSound/Text", texts({"read_aloud_on", "read_aloud_off"})},
        {menu + "ButtonHighContrast/Text", texts({"high_contrast_on", "high_contrast_off"})},
        {menu + "ButtonLargeText/Text", texts({"large_text_on", "large_text_off"})}},
       "VerticalLayout/ButtonAbout/Text"},
      {"about",
       "MainScene",
       nullptr,
       [openMenu, menu](valomir::AppContext& app) {
         openMenu(app);
         click(app, menu + "ButtonAbout", 1);
       },
       {},
       "DialogAbout/Body/ImageBackground/TextAppName"},
      {"language",
       "MainScene",
       nullptr,
       [](valomir::AppContext& app) { click(app, "Canvas/TopBar/Flag", 0.6); },
       {},
       "DialogChangeLanguage/Body/ImageBackground/TextTitle"},
      {"notice of a new game",
       "MainScene",
       [](engine::PrefStore& p) { notice(p, "40;6;com.lumor.other;Price Quiz 2;pic;"); },
       nullptr,
       {},
       "PanelVertical/TextMessage"},
      {"notice of an update",
       "MainScene",
       [](engine::PrefStore& p) { notice(p, "41;2;com.lumor.valomir;Valomir 2.0;pic;"); },
       nullptr,
       {},
       "PanelVertical/TextMessage"},
      {"rate prompt",
       "MainScene",
       [](engine::PrefStore& p) {
         p.setInt(valomir::DialogRateUs::LAUNCH_COUNT_KEY, 30);
         p.setFloat(valomir::DialogRateUs::FIRST_LAUNCH_KEY, 1'600'000'000.0f);
       },
       nullptr,
       {},
       "DialogRateUs/Body/ImageBackground/TextMessage"},
      {"toast",
       "MainScene",
       nullptr,
       toast({"no_coins"}),
       {{"Toast/TextToast",
         texts({"no_coins", "share_copied", "link_failed", "live_unavailable"})}},
       "Toast/TextToast"},
      {"categories", "GameSceneSelect", nullptr, nullptr, {}},
      {"two products",
       "GameSceneGame2",
       nullptr,
       nullptr,
       {{"Canvas/Place1/textDescription", titles},
        {"Canvas/Place1/textCategory", [] { return tags("ic_category", 1, 20); }}}},
      {"two products answered",
       "GameSceneGame2",
       nullptr,
       [](valomir::AppContext& app) { click(app, "Canvas/Answers/button1", 0.5); },
       {},
       "PriceFirst/textPriceFirst"},
      {"summary",
       "FinishScene",
       nullptr,
       nullptr,
       {{"Canvas/textCompleto",
         [] {
           std::vector<std::string> out;
           for (const auto& list :
                {tags("bienJugado", 1, 3), tags("muyBienJugado", 1, 4), tags("mal", 1, 3)})
             out.insert(out.end(), list.begin(), list.end());
           return out;
         }},
        {"Canvas/ScoreCard/textBest",
         [] { return std::vector<std::string>{Idioma::getText("score_best") + " 99990"}; }}}},
      {"leaderboard",
       "FinishScene",
       nullptr,
       [](valomir::AppContext& app) {
         click(app, "Canvas/ButtonOpenLeaderBoard", 1);  // signs in, then opens it
       },
       {},
       "GamesOverlayLeaderboard/Panel/textList"},
      {"achievements",
       "FinishScene",
       nullptr,
       [](valomir::AppContext& app) {
         click(app, "Canvas/ButtonOpenAchievements", 1);  // signs in, then opens it
       },
       {},
       "GamesOverlayAchievements/Panel/textList"},
      {"daily challenge", "DailyScene", nullptr, nullptr, {}},
      {"daily challenge played",
       "DailyScene",
       nullptr,
       [](valomir::AppContext& app) {
         valomir::DailyChallenge::open();
         for (int n = 1; n <= 10; ++n)
           valomir::DailyChallenge::recordAnswer(n, 10.0f + n, 10.0f, 900);
         valomir::DailyChallenge::finish();
         ASSERT_TRUE(app.engine().loadSceneNow("DailyScene"));
         app.engine().advance(1);
       },
       {},
       "Canvas/ButtonShare/Text"},
      {"statistics", "StatsScene", nullptr, nullptr, {}},
      {"statistics after games",
       "StatsScene",
       nullptr,
       [](valomir::AppContext& app) {
         for (int mode = 1; mode <= 4; ++mode) playedGames(mode, mode == 1 ? 1 : 12);
         ASSERT_TRUE(app.engine().loadSceneNow("StatsScene"));
         app.engine().advance(1);
       },
       {},
       "Canvas/CardChart/textChartTitle"},
  };
  // Each mode's question, and the same question answered.
  const char* answers[] = {nullptr, "Canvas/canvas4Answers/b1", "Canvas/canvasTrueFalse/b1MoreLess",
                           "Canvas/canvasTrueFalse/b2MoreLess"};
  for (int mode = 1; mode <= 4; ++mode) {
    const auto chosen = [mode](engine::PrefStore& p) { p.setInt("game_mode", mode); };
    const std::string m = "mode " + std::to_string(mode);
    out.push_back({m + " question",
                   "GameSceneGame1",
                   chosen,
                   nullptr,
                   {{"Canvas/TopBar/textCategory", categories},
                    {"Canvas/textDescription", texts({"no_products_to_play"})}}});
    const char* answer = answers[mode - 1];
    out.push_back({m + " answered",
                   "GameSceneGame1",
                   chosen,
                   [answer](valomir::AppContext& app) {
                     if (answer) {
                       click(app, answer, 1.5);
                       return;
                     }
                     for (const char* key : {"Key1", "Key2", "KeyPoint", "Key5"})
                       click(app, std::string("Canvas/canvasNumbers/") + key, 0.05);
                     click(app, "Canvas/canvasNumbers/KeyValidate", 1.5);
                   },
                   {{"Canvas/canvasFinish/imageInfo/textInfo", phrases}},
                   "canvasFinish/imageInfo/textInfo"});
  }
  out.push_back(
      {"mode 1 question with the hint",
       "GameSceneGame1",
       [](engine::PrefStore& p) { p.setInt("game_mode", 1); },
       [](valomir::AppContext& app) { click(app, "Canvas/ProductCard/ButtonHelp50", 0.6); },
       {}});
  return out;
}

// Whether `o` lies in a scrolling list, whose edges cut what the player scrolls to.
bool scrolls(const engine::GameObject& o) {
  for (const engine::GameObject* a = o.parent(); a; a = a->parent())
    if (a->getComponent<engine::ScrollRect>()) return true;
  return false;
}

// What is wrong with one laid-out text, or nothing.
std::string fault(const engine::DrawnText& t) {
  const engine::PixelRect& b = t.box;
  const engine::PixelRect& v = t.visible;
  if (v.empty() || (b.x1 <= v.x0 || v.x1 <= b.x0 || b.y1 <= v.y0 || v.y1 <= b.y0))
    return "";  // wholly out of sight (a closed menu, a panel slid away)
  std::ostringstream why;
  if (!t.fits)
    why << "overflows its box even at half size (" << t.usedPx << " px, " << t.lines << " lines)";
  else if (t.brokeWord)
    why << "breaks a word between letters to fit (" << t.lines << " lines)";
  else if (!t.visible.contains(t.glyphs, 1) && !scrolls(*t.object))
    why << "is cut off by the screen edge or a panel: glyphs [" << t.glyphs.x0 << "," << t.glyphs.y0
        << " .. " << t.glyphs.x1 << "," << t.glyphs.y1 << "] visible [" << t.visible.x0 << ","
        << t.visible.y0 << " .. " << t.visible.x1 << "," << t.visible.y1 << "]";
  else if (t.usedPx < std::floor(kSmallestText * t.canvasScale))
    why << "is drawn at " << t.usedPx << " px (asked " << t.wantedPx
        << " px), below the smallest text (" << std::floor(kSmallestText * t.canvasScale) << " px)";
  return why.str();
}

// Each language, with the player's large-text switch off and on.
class ScreenTextFit : public ::testing::TestWithParam<std::tuple<const char*, bool>> {
 protected:
  static const char* language() { return std::get<0>(GetParam()); }
  static bool largeText() { return std::get<1>(GetParam()); }

  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("valomir-textfit-" + std::to_string(::getpid()) + "-" +
                                        language() + (largeText() ? "-large" : ""));
  }
  void TearDown() override {
    app_.reset();
    testsupport::forgetRun();
    fs::remove_all(dir_);
  }

  void start(const Screen& screen) {
    app_.reset();
    fs::remove_all(dir_);
    std::string error;
    app_ = testsupport::startInProcess({dir_ / "data", language(), 3, screen.scene}, error);
    ASSERT_TRUE(app_) << error;
    // The language a player chose, whichever screen the run starts on.
    app_->prefs().setString("IDIOMA", language());
    app_->prefs().setInt(valomir::LargeText::kPrefKey, largeText() ? 1 : 0);
    if (screen.before) screen.before(app_->prefs());
    ASSERT_TRUE(app_->loadStartScene());
    // The start-up gift's toasts have gone (3.5 s), unless the screen is about them.
    app_->engine().advance(screen.name.rfind("start with", 0) == 0 ? 1.5 : 4);
    if (screen.act) screen.act(*app_);
  }

  // The texts drawn in `window`, each with what is wrong with it.
  std::vector<engine::DrawnText> draw(const Window& window) {
    std::vector<engine::DrawnText> drawn;
    app_->ctx().screen->setSize(window.width, window.height);
    // A few frames, as a window gives after a resize: the camera fits the new shape, then
    // what follows the camera (dialogs) follows it.
    app_->engine().requestRedraw();
    for (int i = 0; i < 3; ++i) app_->engine().frame(1 / 60.0);
    engine::Renderer renderer(*app_->ctx().resources, app_->log());
    renderer.recordTexts(&drawn);
    EXPECT_TRUE(renderer.renderImage(app_->engine().scene(), window.width, window.height));
    return drawn;
  }

  fs::path dir_;
  std::unique_ptr<valomir::AppContext> app_;
};

TEST_P(ScreenTextFit, EveryTextOfEveryScreenFitsItsBox) {
  std::set<std::string> faults;  // one line per fault, each once
  int checked = 0;
  for (const Screen& screen : screens()) {
    SCOPED_TRACE(screen.name);
    start(screen);
    if (HasFatalFailure()) return;
    engine::Scene* scene = app_->engine().scene();
    ASSERT_NE(scene, nullptr);
    for (const Window& window : kWindows) {
      auto report = [&](const engine::DrawnText& t) {
        ++checked;
        const std::string why = fault(t);
        if (why.empty()) return;
        faults.insert(std::string(window.name) + " " + screen.name + " [" + language() +
                      (largeText() ? ", large text" : "") + "] " + t.object->path() + " \"" +
                      t.text + "\" " + why);
      };
      bool reached = screen.shows.empty();
      for (const auto& t : draw(window)) {
        report(t);
        const std::string path = t.object->path();
        if (!reached && path.size() >= screen.shows.size() &&
            path.compare(path.size() - screen.shows.size(), std::string::npos, screen.shows) == 0)
          reached = !t.box.empty() && t.visible.contains(t.box, 1);
      }
      EXPECT_TRUE(reached) << screen.name << ": " << screen.shows << " is not shown";
      for (const Variant& v : screen.variants) {
        engine::GameObject* o = resolve(*scene, v.path);
        engine::Text* text = o ? o->getComponent<engine::Text>() : nullptr;
        EXPECT_NE(text, nullptr) << screen.name << ": no text " << v.path;
        if (!text) continue;
        const std::string own = text->text();
        for (const std::string& shown : v.texts()) {
          text->setText(shown);
          bool found = false;
          for (const auto& t : draw(window))
            if (t.object == o) {
              report(t);
              found = true;
            }
          EXPECT_TRUE(found) << screen.name << ": " << v.path << " is not drawn";
        }
        text->setText(own);
      }
    }
  }
  EXPECT_GT(checked, 1000);
  std::string lines;
  for (const auto& f : faults) lines += "  " + f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " texts do not fit:\n" << lines;
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenTextFit,
                         ::testing::Combine(::testing::Values("es", "en", "fr", "pt", "it", "de",
                                                              "ca", "hu", "ru", "nl"),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_LargeText" : "");
                         });

}  // namespace
