// The shell on the game's real screens, built from the shipped scenes and templates: the
// start screen's menu, About and language dialogs, flag and speech switch, and the way back
// from every screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/AppContext.h"
#include "core/Idioma.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Focus.h"
#include "engine/Image.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Speech.h"
#include "engine/Text.h"
#include "language/TextToSpeechLumor.h"
#include "shell/AspectUtility.h"
#include "shell/ButtonDropdown.h"
#include "shell/DialogDefault.h"
#include "shell/Util.h"
#include "tests/support/InProcessGame.h"

namespace {

namespace fs = std::filesystem;

class ShellScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a data folder of its own, so a language or sound setting saved by one cannot
    // leak into the next.
    dir_ = fs::temp_directory_path() /
           ("valomir-shell-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    std::string error;
    app_ = testsupport::startInProcess({dir_ / "data", "en", 3, ""}, error);
    ASSERT_TRUE(app_) << error;
    // The tests begin on the start screen; those about other screens load them over it.
    ASSERT_TRUE(app_->loadStartScene());
    run(3);  // the start-up gift's toast has gone
  }
  void TearDown() override {
    // The app is released first, then the run's shared state, and the folder it was using last.
    app_.reset();
    testsupport::forgetRun();
    fs::remove_all(dir_);
  }

  engine::Engine& eng() { return app_->engine(); }
  void run(double seconds) { eng().advance(seconds); }
  engine::GameObject& obj(const std::string& path) {
    engine::GameObject* o = eng().scene()->find(path);
    // A wrong path ends the test with a readable message, so callers can use the reference without
    // a null check.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // The assertion returns from this helper only, so after a failed click the test is marked as
  // failed but carries on. No game time passes here; callers run the engine when the effect needs
  // frames.
  void click(const std::string& path) {
    std::string why;
    ASSERT_TRUE(eng().click(obj(path), &why)) << path << ": " << why;
  }
  // Gives an empty string both for an empty text and for an object with no text widget at or below
  // it; a missing object throws instead.
  std::string text(const std::string& path) {
    auto* t = obj(path).getComponentInChildren<engine::Text>();
    return t ? t->text() : "";
  }
  // Looks at the object itself, not its children, and gives an empty string when there is no image
  // or the image holds no picture.
  std::string sprite(const std::string& path) {
    auto* image = obj(path).getComponent<engine::Image>();
    return image && image->sprite() ? image->sprite()->name : "";
  }
  // Unlike click, this also runs 0.05 s of game time, so the effect of the key can be checked
  // right after.
  void key(const char* k) {
    eng().keyPressed({k});
    run(0.05);
  }

  static constexpr const char* kMenu = "Canvas/Shell/Menu";
  static constexpr const char* kPanel = "Canvas/Shell/Menu/VerticalLayout";
  static constexpr const char* kLanguage = "Canvas/Shell/DialogChangeLanguage/Body";
  // This path ends in a slash, so a button's name is added directly; the other paths need one put
  // in between.
  static constexpr const char* kGrid =
      "Canvas/Shell/DialogChangeLanguage/Body/ImageBackground/GridLayout/";

  fs::path dir_;
  std::unique_ptr<valomir::AppContext> app_;
};

TEST_F(ShellScreens, TheStartScreensMenuGlidesOpenAndItsEntriesWork) {
  auto* menu = obj(kMenu).getComponent<valomir::ButtonDropdown>();
  ASSERT_NE(menu, nullptr);
  // The height is noted before the menu is touched, to show that the panel starts at its closed
  // position.
  const float closed = obj(kPanel).transform().localPosition.y;
  EXPECT_EQ(closed, menu->UpPosY);
  // Closed, the panel lies wholly above the top of the canvas.
  EXPECT_GT(obj(kPanel).worldMatrix().ty - obj(kPanel).transform().size.y / 2, 640);
  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  // An exact comparison works because the glide ends by snapping onto its target; a second is
  // enough for it to get there.
  EXPECT_EQ(obj(kPanel).transform().localPosition.y, menu->downPosY);
  EXPECT_EQ(text(std::string(kPanel) + "/ButtonAbout"), "About");
  EXPECT_EQ(text(std::string(kPanel) + "/ButtonSound"), "Read aloud: off");
  click(std::string(kPanel) + "/ButtonAbout");
  run(1);
  // Choosing an entry also closes the menu, so the panel is back at its upper position behind the
  // dialog.
  EXPECT_EQ(obj(kPanel).transform().localPosition.y, menu->UpPosY);
  ASSERT_TRUE(obj("Canvas/Shell/DialogAbout/Body").activeSelf());
  EXPECT_EQ(text("Canvas/Shell/DialogAbout/Body/ImageBackground/TextAppName"), "Valomir");
  EXPECT_EQ(text("Canvas/Shell/DialogAbout/Body/ImageBackground/TextVersion"), VALOMIR_VERSION);
  // The back key closes the dialog first, then quits from the start screen.
  key("Escape");
  EXPECT_FALSE(obj("Canvas/Shell/DialogAbout/Body").activeSelf());
  EXPECT_FALSE(eng().quitRequested());
  key("Escape");
  EXPECT_TRUE(eng().quitRequested());
}

TEST_F(ShellScreens, TheFlagOpensTheLanguageDialogAndAPressSwitchesTheScreen) {
  EXPECT_EQ(sprite("Canvas/TopBar/Flag"), "ui/flag_en");
  // Kept so that the test can show the text really changed, not just that it matches the table.
  const std::string englishTagline = text("Canvas/TextTagline");
  click("Canvas/TopBar/Flag");
  run(0.05);
  ASSERT_TRUE(obj(kLanguage).activeSelf());
  EXPECT_EQ(text(std::string(kGrid) + "ButtonRU"), "Русский");
  click(std::string(kGrid) + "ButtonES");
  // No frame has run since the click, so the saved language and the screen's texts must change
  // within the press itself.
  EXPECT_EQ(app_->prefs().getString("IDIOMA"), "es");
  EXPECT_EQ(text("Canvas/TextTagline"), valomir::Idioma::getText("app_tagline"));
  EXPECT_NE(text("Canvas/TextTagline"), englishTagline);
  EXPECT_EQ(text("Canvas/TextSelectMode"), valomir::Idioma::getText("select_mode"));
  // The flag's picture is checked only after a little game time, unlike the texts above.
  run(0.02);
  EXPECT_EQ(sprite("Canvas/TopBar/Flag"), "ui/flag_es");
  // The button of the language in use is marked by this tint.
  EXPECT_EQ(obj(std::string(kGrid) + "ButtonES").getComponent<engine::Image>()->tint(),
            (engine::Color{0xF5 / 255.0f, 0xA6 / 255.0f, 0x23 / 255.0f, 1}));
  click("Canvas/Shell/DialogChangeLanguage/Body/ImageBackground/ButtonClose");
  EXPECT_FALSE(obj(kLanguage).activeSelf());
}

// Pictures that some image of the current screen holds.
std::vector<std::string> spritesShown(const engine::GameObject& o) {
  // Inactive objects are visited too, and a picture held by two images is listed twice, so
  // counting a name gives the number of images that hold it.
  std::vector<std::string> names;
  for (const auto& c : o.components())
    if (auto* image = dynamic_cast<const engine::Image*>(c.get()); image && image->sprite())
      names.push_back(image->sprite()->name);
  // Each child returns its own list, whose names are moved into this one, so the whole tree below
  // the object is covered.
  for (const auto& child : o.children())
    for (std::string& n : spritesShown(*child)) names.push_back(std::move(n));
  return names;
}

// Only direct children are counted; each comparison adds 0 or 1.
int childrenNamed(const engine::GameObject& o, const std::string& name) {
  int n = 0;
  for (const auto& child : o.children()) n += child->name() == name;
  return n;
}

TEST_F(ShellScreens, TheDialogsAreBuiltWhenFirstShownAndOnlyOnce) {
  // A fresh start screen, acted on right after its first frame.
  ASSERT_TRUE(eng().loadSceneNow("MainScene"));
  // A single frame lets the screen start up while leaving no time for anything but its own start.
  eng().frame(1.0 / 60);
  // The lookup goes straight to the scene because obj would throw for an object that is expected
  // to be absent.
  EXPECT_EQ(eng().scene()->find("Canvas/Shell/DialogChangeLanguage"), nullptr);
  EXPECT_EQ(eng().scene()->find("Canvas/Shell/DialogAbout"), nullptr);
  EXPECT_NE(eng().scene()->find(kMenu), nullptr) << "the menu takes its key from the start";
  const std::vector<std::string> before = spritesShown(eng().scene()->root());
  for (const char* flag : {"ui/flag_ru", "ui/flag_hu", "ui/flag_nl"})
    EXPECT_EQ(std::count(before.begin(), before.end(), flag), 0) << flag << " decoded unseen";

  // Return presses whichever button has the focus, so the flag must be focused first.
  eng().focus().focus(*obj("Canvas/TopBar/Flag").getComponent<engine::Button>());
  key("Return");  // the flag, pressed by keys
  ASSERT_TRUE(obj(kLanguage).activeSelf());
  EXPECT_EQ(text(std::string(kGrid) + "ButtonRU"), "Русский");
  const std::vector<std::string> open = spritesShown(eng().scene()->root());
  // The Russian flag had no holder before the dialog was built; exactly one now shows that the
  // grid was filled once.
  EXPECT_EQ(std::count(open.begin(), open.end(), "ui/flag_ru"), 1);
  key("Escape");
  EXPECT_FALSE(obj(kLanguage).activeSelf());
  click("Canvas/TopBar/Flag");
  ASSERT_TRUE(obj(kLanguage).activeSelf()) << "opened a second time";
  // A lookup by path would succeed just as well with two dialogs of this name, so the children are
  // counted instead.
  EXPECT_EQ(childrenNamed(obj("Canvas/Shell"), "DialogChangeLanguage"), 1) << "not built twice";
  key("Escape");

  // About, from the menu, drawn above the menu it was opened from.
  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  click(std::string(kPanel) + "/ButtonAbout");
  run(0.1);
  ASSERT_TRUE(obj("Canvas/Shell/DialogAbout/Body").activeSelf());
  // Later siblings are drawn over earlier ones, so a dialog built on demand must end up behind
  // none of the menu's siblings order: its index has to be the larger.
  EXPECT_GT(obj("Canvas/Shell/DialogAbout").siblingIndex(), obj(kMenu).siblingIndex());
  key("Escape");
  EXPECT_FALSE(obj("Canvas/Shell/DialogAbout/Body").activeSelf());
  EXPECT_FALSE(eng().quitRequested()) << "Escape closed the dialog first";
}

TEST_F(ShellScreens, TheSoundSwitchInTheMenuTurnsSpeechOnInTheGamesLanguage) {
  // The speech service is used without a check further down, so the test stops here if there is
  // none.
  ASSERT_NE(app_->ctx().speech, nullptr);
  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  click(std::string(kPanel) + "/ButtonSound");
  EXPECT_EQ(app_->prefs().getInt("sonido"), 1);
  EXPECT_EQ(text(std::string(kPanel) + "/ButtonSound"), "Read aloud: on");
  EXPECT_EQ(app_->ctx().speech->locale(), "en-GB");
  // Switching to Italian re-initialises speech in Italian.
  click("Canvas/TopBar/Flag");
  run(0.05);
  click(std::string(kGrid) + "ButtonIT");
  // The locale is read with no frame in between, so the language button must switch speech within
  // its own press.
  EXPECT_EQ(app_->ctx().speech->locale(), "it-IT");
}

TEST_F(ShellScreens, EveryOtherScreenGoesBackByKeyAndButton) {
  struct Way {
    const char* from;
    const char* button;  // empty: the key only
    const char* to;
  };
  // Each row names a screen, its back button and the screen both ways must lead to. The question
  // screen goes back to the selection, the others to the start screen.
  const Way ways[] = {{"GameSceneSelect", "Canvas/TopBar/ButtonBack", "MainScene"},
                      {"FinishScene", "Canvas/TopBar/ButtonHome", "MainScene"},
                      {"GameSceneGame1", "Canvas/TopBar/ButtonBack", "GameSceneSelect"},
                      {"GameSceneGame2", "Canvas/TopBar/ButtonBack", "MainScene"}};
  for (const Way& w : ways) {
    SCOPED_TRACE(w.from);
    ASSERT_TRUE(eng().loadSceneNow(w.from));
    run(0.1);
    key("Escape");
    EXPECT_EQ(eng().sceneName(), w.to);
    if (*w.button) {
      // Escape has already left the screen, so it is loaded again to try the button from the same
      // starting point.
      ASSERT_TRUE(eng().loadSceneNow(w.from));
      run(0.1);
      click(w.button);
      // A click runs no frames by itself, so the scene change gets the same 0.05 s that key
      // allows.
      run(0.05);
      EXPECT_EQ(eng().sceneName(), w.to);
    }
    EXPECT_FALSE(eng().quitRequested());
  }
}

TEST_F(ShellScreens, WithSpeechOnTheQuestionScreenReadsTheProductsTitleAloud) {
  engine::Speech* speech = app_->ctx().speech;
  ASSERT_NE(speech, nullptr);
  // Speech is switched on before the scene loads, so the question screen finds it on when it shows
  // its first title.
  app_->prefs().setInt("sonido", 1);
  ASSERT_TRUE(eng().loadSceneNow("GameSceneGame1"));
  run(0.5);
  const std::string title = text("Canvas/textDescription");
  ASSERT_FALSE(title.empty());
  EXPECT_EQ(speech->locale(), "en-GB");
  // The title is synthesised on the speech thread (headless runs have no audio device).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // This waits in real time because advancing the engine moves game time only, not the speech
  // thread. It ends at the first samples, or after ten seconds, so a silent run fails below
  // instead of hanging.
  while (speech->spokenSamples() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The same title is synthesised again to learn its length. More than half must have been spoken:
  // 40000 samples would need over 20000. Should the synthesis give nothing, 0 > 0 still fails.
  const std::size_t expected = speech->synthesize(title, "en-GB").size();
  EXPECT_GT(speech->spokenSamples(), expected / 2);
}

TEST_F(ShellScreens, TheScreensKeepTheirShapeWithTheMainCamera) {
  for (const char* scene : {"MainScene", "GameSceneSelect", "GameSceneGame1", "FinishScene"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(eng().loadSceneNow(scene));
    run(0.05);
    // The camera is dereferenced on the next line, so a missing one must stop the test here.
    ASSERT_NE(valomir::AspectUtility::cam, nullptr);
    // The viewport covers the full width and height, which leaves no bars to fill; hence no
    // background camera is expected either.
    EXPECT_EQ(valomir::AspectUtility::cam->viewport, (engine::Viewport{0, 0, 1, 1}));
    EXPECT_EQ(valomir::AspectUtility::backgroundCam, nullptr);
  }
}

}  // namespace

// ---- modal focus on the real start screen ----------------------------------------------

class ShellFocus : public ShellScreens {
 protected:
  // The translation part of the world matrix is the object's origin, on which its rect is centred.
  engine::Vec2 centreOf(const std::string& path) {
    const engine::Affine2 m = obj(path).worldMatrix();
    return {m.tx, m.ty};
  }
  // Press and release fall on one point, so whatever takes input there receives them. This differs
  // from click, which names its button and so could not show that an open menu catches the press.
  void tap(engine::Vec2 p) {
    eng().pointerDown(p);
    eng().pointerUp(p);
    run(0.05);
  }
  // Empty when the ring is hidden or nothing has the focus, so a focused button without a visible
  // ring does not count.
  std::string ringed() {
    engine::Button* b = eng().focus().focused();
    return eng().focus().ringShown() && b ? b->gameObject().name() : "";
  }
};

TEST_F(ShellFocus, TheMenuKeyOpensTheMenuAndEscapeClosesItWithoutQuitting) {
  key(valomir::ButtonDropdown::MENU_KEY);
  run(1);
  auto* menu = obj(kMenu).getComponent<valomir::ButtonDropdown>();
  ASSERT_FALSE(menu->isOpen) << "open (isOpen is true while closed)";
  EXPECT_EQ(eng().focus().topKind(), engine::LayerKind::Menu);
  EXPECT_EQ(ringed(), "ButtonShare") << "a keyboard player lands on the first entry";
  // On the bare start screen this key is a shortcut; here it must be swallowed by the open menu.
  key("1");
  EXPECT_EQ(eng().sceneName(), "MainScene") << "screen shortcuts wait while the menu is open";
  key("Escape");
  run(1);
  EXPECT_TRUE(menu->isOpen);
  EXPECT_FALSE(eng().quitRequested()) << "Escape closed the menu, it did not quit";
  // The menu's layer has to be gone as well, or later keys would still be held back from the
  // screen.
  EXPECT_FALSE(eng().focus().anyOpen());
}

TEST_F(ShellFocus, APressOutsideTheOpenMenuClosesItAndPressesNothing) {
  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  // The same point is tapped twice, so the open menu is the only thing that can make the two
  // presses end differently.
  const engine::Vec2 mode4 = centreOf("Canvas/ButtonMode4");
  tap(mode4);
  run(1);
  // True means closed here too.
  EXPECT_TRUE(obj(kMenu).getComponent<valomir::ButtonDropdown>()->isOpen);
  EXPECT_EQ(eng().sceneName(), "MainScene") << "the mode button under the press stayed still";
  tap(mode4);
  run(0.1);
  EXPECT_EQ(eng().sceneName(), "GameSceneSelect") << "the next press reaches it";
}

TEST_F(ShellFocus, KeysDoNotActThroughTheLanguageDialogAndArrowsWalkItsButtons) {
  eng().focus().focus(*obj("Canvas/TopBar/Flag").getComponent<engine::Button>());
  key("Return");  // the flag, pressed by keys
  ASSERT_TRUE(obj(kLanguage).activeSelf());
  EXPECT_EQ(ringed(), "ButtonClose") << "the ring starts on the dialog's default button";
  key("1");
  // Extra time, so that a scene change wrongly started by the key would have happened before the
  // check.
  run(0.2);
  EXPECT_EQ(eng().sceneName(), "MainScene");
  key("Up");
  const std::string picked = ringed();
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix:
  // "ButtonRU" gives 0, while "Flag" gives npos.
  EXPECT_EQ(picked.rfind("Button", 0), 0u);
  EXPECT_NE(picked, "ButtonClose");
  key("Left");
  EXPECT_NE(ringed(), "") << "arrows stay in the dialog";
  key("Escape");
  EXPECT_FALSE(obj(kLanguage).activeSelf());
  EXPECT_EQ(ringed(), "Flag") << "the ring goes back to the flag";
}

TEST_F(ShellFocus, TheReadAloudEntryFollowsTheMuteKey) {
  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  // Reading aloud is turned on first, so the mute key has something to switch off and later to
  // bring back.
  click(std::string(kPanel) + "/ButtonSound");
  ASSERT_EQ(text(std::string(kPanel) + "/ButtonSound"), "Read aloud: on");
  key("Escape");
  run(1);
  key("M");  // all sound off, speech included
  EXPECT_EQ(app_->prefs().getInt("sonido"), 0);
  // The menu is closed by now, yet its label must follow, since it would otherwise show the old
  // state when next opened.
  EXPECT_EQ(text(std::string(kPanel) + "/ButtonSound"), "Read aloud: off");
  key("M");
  // The second press restores the earlier setting instead of leaving speech off.
  EXPECT_EQ(text(std::string(kPanel) + "/ButtonSound"), "Read aloud: on");
}

TEST_F(ShellFocus, ToastsAreDrawnBelowTheDialogs) {
  click("Canvas/Shell/Menu/ButtonMenu");
  run(1);
  click(std::string(kPanel) + "/ButtonAbout");
  valomir::Util::showToast(nullptr, "hello", 1.5f);
  engine::GameObject* toast = nullptr;
  // Only direct children of the canvas are searched, and by tag, so a toast placed elsewhere
  // leaves the pointer null and fails the next check.
  for (const auto& child : obj("Canvas").children())
    if (child->tag() == "Toast") toast = child.get();
  ASSERT_NE(toast, nullptr) << "the toast sits in the screen's canvas";
  EXPECT_LT(toast->siblingIndex(), obj("Canvas/Shell").siblingIndex())
      << "drawn before (below) the dialogs and the menu";
  EXPECT_GT(toast->siblingIndex(), obj("Canvas/ButtonMode4").siblingIndex())
      << "and after (above) the screen";
}

TEST_F(ShellFocus, NoticeAndRateDialogsShareTheDialogFrame) {
  for (const char* body :
       {"Canvas/Dialogs/DialogNotification/Body", "Canvas/Dialogs/DialogRateUs/Body"}) {
    SCOPED_TRACE(body);
    EXPECT_NE(obj(body).getComponent<valomir::DialogDefault>(), nullptr);
    // The body is activated directly, with no frame run before the next check, so becoming active
    // must itself open the modal layer.
    obj(body).setActive(true);
    EXPECT_TRUE(eng().focus().anyOpen()) << "shown, it is a modal layer";
    auto* box = obj(std::string(body) + "/ImageBackground").getComponent<engine::Image>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->color(), (engine::Color{0xEE / 255.0f, 0xF2 / 255.0f, 0xF8 / 255.0f, 1}))
        << "coloured from the screen's dialog theme";
    // Closing by Escape also leaves no layer open for the second dialog, whose own check would
    // otherwise pass because of the first.
    key("Escape");
    EXPECT_FALSE(obj(body).activeSelf());
    EXPECT_FALSE(eng().quitRequested());
  }
}
