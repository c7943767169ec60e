// Translated widgets in a real scene: TextScript and TextScriptNew, and the language
// switch that refreshes what is shown.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "core/TextScript.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "language/TextScriptNew.h"
#include "tests/game/GameBaseFixture.h"

namespace valomir::test {
namespace {

// Loads one canvas into a real engine, with a child object for each combination of text widget,
// tag and option, and compares what each widget shows by its path. The fixture stores a small
// tab-separated table and the scene as resources, registers the game components, loads the scene
// and runs one frame, so each test starts with the Spanish texts in place. The tests then change
// the language or a tag and read the widgets again. The two kinds of script differ in timing:
// visible single-tag texts change during the switch itself, joined ones when their object is next
// shown.
const char* kScene = R"({"objects": [{"name": "Canvas", "size": [720, 1280],
  "components": [{"type": "Idioma"}],
  "children": [
    {"name": "Title", "components": [{"type": "Text"}, {"type": "TextScript", "tagName": "play"}]},
    {"name": "Upper", "components": [{"type": "Text"},
       {"type": "TextScript", "tagName": "year", "mayusculas": true}]},
    {"name": "Untagged", "components": [{"type": "Text", "text": "keep"},
       {"type": "TextScript", "tagName": ""}]},
    {"name": "ButtonNext", "components": [{"type": "Image"}, {"type": "Button"},
       {"type": "TextScript", "tagName": "next"}],
     "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
    {"name": "Hidden", "active": false,
     "components": [{"type": "Text"}, {"type": "TextScript", "tagName": "play"}]},
    {"name": "NoWidget", "components": [{"type": "TextScript", "tagName": "play"}]},
    {"name": "Joined", "components": [{"type": "Text"},
       {"type": "TextScriptNew", "tagsName": ["new", "game"]}]},
    {"name": "JoinedTight", "components": [{"type": "Text"},
       {"type": "TextScriptNew", "tagsName": ["new", "game"], "espacios": false}]},
    {"name": "JoinedUpper", "components": [{"type": "Text"},
       {"type": "TextScriptNew", "tagsName": ["new", "game"], "mayusculas": true}]},
    {"name": "JoinedOne", "components": [{"type": "Text"},
       {"type": "TextScriptNew", "tagsName": ["new"]}]},
    {"name": "JoinedNone", "components": [{"type": "Text", "text": "as built"},
       {"type": "TextScriptNew", "tagsName": []}]},
    {"name": "ButtonEnglish", "components": [{"type": "Image"}, {"type": "Button",
       "onClick": [{"target": "Canvas", "component": "Idioma", "method": "changeLanguage",
                    "arg": "en"}]}]}
  ]}]})";

class TextScriptTest : public GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    // The header row names the language columns. "Partida" and "Game" are capitalised here on
    // purpose: the joined texts must lower them, as in "Nueva partida". "año" has a letter outside
    // ASCII, so the upper-case option has to turn ñ into Ñ.
    resources.texts["string"] =
        "tag\tes\ten\n"
        "play\tJugar\tPlay\n"
        "next\tSiguiente\tNext\n"
        "year\taño\tyear\n"
        "new\tNueva\tNew\n"
        "game\tPartida\tGame\n";
    resources.texts["scenes/Translated"] = kScene;
    eng = std::make_unique<engine::Engine>(ctx);
    // Must come before the load, because the scene names its components by type and the registry
    // has to know them by then.
    registerGameComponents(eng->registry());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // scene that did not load.
    ASSERT_TRUE(eng->loadSceneNow("Translated"));
    eng->frame(1.0 / 60);
  }
  void TearDown() override {
    // The engine was built on ctx, so it goes before the base fixture takes down its own state.
    eng.reset();
    GameBaseFixture::TearDown();
  }
  // Returns a marker instead of failing when the object or its widget is absent, so a failed
  // comparison prints which of the two was missing. Inactive objects are found too: "Hidden" gives
  // an empty text, not a marker.
  std::string text(const std::string& path) {
    engine::GameObject* object = eng->scene()->find("Canvas/" + path);
    if (!object) return "<no object>";
    auto* widget = object->getComponent<engine::Text>();
    return widget ? widget->text() : "<no text>";
  }
  // For paths known to be in kScene; text() is the one that reports an absent object as a value.
  engine::GameObject& object(const std::string& path) {
    return *eng->scene()->find("Canvas/" + path);
  }
  std::unique_ptr<engine::Engine> eng;
};

TEST_F(TextScriptTest, WidgetsShowTheirTranslations) {
  struct Case {
    const char* path;
    const char* text;
  };
  // "ButtonNext/Label" shows that a script on a button fills the text of its child. "Hidden" is
  // still empty because its object has not been active yet.
  const Case cases[] = {
      {"Title", "Jugar"},
      {"Upper", "AÑO"},
      {"Untagged", "keep"},
      {"ButtonNext/Label", "Siguiente"},
      {"Hidden", ""},
      {"Joined", "Nueva partida"},
      {"JoinedTight", "Nuevapartida"},
      {"JoinedUpper", "NUEVA PARTIDA"},
      {"JoinedOne", "Nueva"},
      {"JoinedNone", "as built"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.path), c.text) << c.path;
  // An empty tag list leaves the built text alone but is logged with the object's name.
  EXPECT_TRUE(logHas("WARN idioma tagName == \"\" JoinedNone"));
}

TEST_F(TextScriptTest, EnglishJoinsAsTheDesignSays) {
  Idioma::saveIdioma("en");
  // Joined texts are built when their object is shown, so each is switched off and on to pick up
  // the stored language.
  for (const char* path : {"Joined", "JoinedTight", "JoinedUpper"}) {
    object(path).setActive(false);
    object(path).setActive(true);
  }
  EXPECT_EQ(text("Joined"), "New game");
  EXPECT_EQ(text("JoinedTight"), "Newgame");
  EXPECT_EQ(text("JoinedUpper"), "NEW GAME");
}

TEST_F(TextScriptTest, LanguageSwitchRefreshesShownTextScripts) {
  // No frame runs after this call, so the checks below prove that the refresh happens inside it.
  Idioma::changeLanguageStatic("en");
  EXPECT_EQ(prefs.getString("IDIOMA"), "en");
  EXPECT_EQ(text("Title"), "Play");
  EXPECT_EQ(text("Upper"), "YEAR");
  EXPECT_EQ(text("ButtonNext/Label"), "Next");
  EXPECT_EQ(text("Untagged"), "keep");         // an empty tag never changes its widget
  EXPECT_EQ(text("Hidden"), "");               // hidden: refreshed when shown
  EXPECT_EQ(text("Joined"), "Nueva partida");  // joined texts wait until shown again
  object("Hidden").setActive(true);
  EXPECT_EQ(text("Hidden"), "Play");
  object("Joined").setActive(false);
  object("Joined").setActive(true);
  EXPECT_EQ(text("Joined"), "New game");
}

TEST_F(TextScriptTest, ButtonWiredToChangeLanguage) {
  std::string why;
  // The press goes through the scene's onClick entry, which names the Canvas, its Idioma
  // component, the method and the argument "en". On failure, why is printed with the assertion.
  ASSERT_TRUE(eng->click(object("ButtonEnglish"), &why)) << why;
  EXPECT_EQ(Idioma::getIdioma(), "en");
  EXPECT_EQ(text("Title"), "Play");
}

TEST_F(TextScriptTest, SetTagNameRetitles) {
  auto* script = object("Title").getComponent<TextScript>();
  ASSERT_NE(script, nullptr);
  script->setTagName("next");
  EXPECT_EQ(text("Title"), "Siguiente");
  // An empty tag does not blank the widget: the last translation, "Siguiente", stays on screen.
  script->setTagName("");
  EXPECT_EQ(text("Title"), "Siguiente");
  EXPECT_EQ(script->getText(""), "");
  // This object has a script but no Text, on itself or on a child, so the search for a widget ends
  // in null.
  auto* orphan = object("NoWidget").getComponent<TextScript>();
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->findTextWidget(), nullptr);
  orphan->setLenguage();  // no widget: nothing happens
}

}  // namespace
}  // namespace valomir::test
