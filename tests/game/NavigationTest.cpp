// Navigation between the start screen, the category screen and the game, in the real
// scenes: the mode buttons, the category list in each language (which categories, in what
// order, how far it scrolls), what starting a game writes and in which order, and the
// handlers' refusals of values no scene should carry.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/GamePref.h"
#include "core/Idioma.h"
#include "core/Logs.h"
#include "core/SceneManagerLumor.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "game/CanvasSelectcategory.h"
#include "game/buttonCategory.h"
#include "tests/game/CanvasGameTestWorld.h"

namespace valomir {
namespace {

// A memory store that also remembers every int written, in order.
class RecordingPrefs : public engine::MemoryPrefStore {
 public:
  std::vector<std::pair<std::string, int>> intWrites;
  void setInt(const std::string& key, std::int32_t value) override {
    // Recorded before it is stored, and for ints alone: strings set through the base store leave
    // no trace in intWrites.
    intWrites.emplace_back(key, value);
    engine::MemoryPrefStore::setInt(key, value);
  }
};

class NavigationTest : public ::testing::Test {
 protected:
  // The world is already built when this runs, so its context is pointed at the recording store
  // before a test opens a scene. The debug switch is shared by the process, hence set here and
  // again in TearDown.
  void SetUp() override {
    world.ctx.prefs = &prefs;
    Logs::isDebug() = true;
  }
  void TearDown() override { Logs::isDebug() = true; }

  // A failed ASSERT leaves just this helper, not the test that called it, so the tests go on to
  // check the scene name or the objects they need. The frame after the load lets the new scene run
  // once before anything is examined.
  void open(const std::string& scene) {
    ASSERT_TRUE(world.engine->loadSceneNow(scene)) << scene;
    world.engine->frame(1.0 / 60.0);
  }
  // Gives null both when no scene is loaded and when the name is absent, so callers assert before
  // using the result.
  engine::GameObject* object(const std::string& name) const {
    return world.engine->scene() ? world.engine->scene()->findByName(name) : nullptr;
  }
  // A click may replace the scene, so pointers taken from object() before it must be looked up
  // again afterwards.
  void click(const std::string& name) {
    engine::GameObject* o = object(name);
    ASSERT_NE(o, nullptr) << name;
    std::string why;
    ASSERT_TRUE(world.engine->click(*o, &why)) << name << ": " << why;
    world.engine->frame(1.0 / 60.0);  // the switch happens at the end of a frame
  }
  // The category buttons of the list, in the order they are laid out.
  std::vector<engine::GameObject*> categoryButtons() const {
    // These are borrowed pointers: the canvas owns its children, and they last no longer than the
    // scene. A missing canvas gives an empty list, which the callers notice through their size
    // checks.
    std::vector<engine::GameObject*> out;
    engine::GameObject* canvas = object("canvas");
    if (!canvas) return out;
    for (const auto& child : canvas->children()) out.push_back(child.get());
    return out;
  }

  RecordingPrefs prefs;  // outlives the world, whose teardown still reads it
  testing::TestWorld world;
};

// The numbers are not contiguous: 1, 10, 11 and 14 are left out. The order matters too, because
// button i on the screen is compared with entry i here.
const std::vector<int> kOffered = {2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 15, 16, 17, 18};

TEST_F(NavigationTest, CategoryListOffersTheSameFourteenCategoriesInEveryLanguage) {
  for (const char* lang : {"es", "en", "ru"}) {
    SCOPED_TRACE(lang);
    // The language has to be stored before the scene opens, as the labels are filled in while it
    // opens.
    prefs.setString(Idioma::IDIOMA, lang);
    Idioma::clearTranslations();
    open("GameSceneSelect");
    std::vector<engine::GameObject*> buttons = categoryButtons();
    ASSERT_EQ(buttons.size(), kOffered.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const int n = kOffered[i];
      SCOPED_TRACE(n);
      EXPECT_EQ(buttons[i]->name(), "ButtonCategory" + std::to_string(n));
      auto* button = buttons[i]->getComponent<buttonCategory>();
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->category, n);
      ASSERT_NE(button->text, nullptr);
      const std::string name = Idioma::getText("ic_category" + std::to_string(n));
      // The label is compared with getText below, so if both merely echoed the key that check
      // would pass. This one demands a real translation first.
      EXPECT_NE(name, "ic_category" + std::to_string(n)) << "a translated name";
      EXPECT_EQ(button->text->text(), name);
      ASSERT_NE(button->image, nullptr);
      ASSERT_NE(button->image->sprite(), nullptr);
      EXPECT_EQ(button->image->sprite()->name, "ui/category" + std::to_string(n));
      EXPECT_EQ(buttons[i]->transform().scale, (engine::Vec3{1, 1, 1}));
    }
  }
}

TEST_F(NavigationTest, CategoryNamesFollowTheLanguageOfTheMoment) {
  // Fixed words are expected here instead of getText, and the translations are not cleared between
  // rounds. A table kept from the previous language would therefore show up as a wrong word.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"es", "Belleza"}, {"en", "Beauty"}, {"ru", "Красота"}, {"de", "Schönheit"}};
  for (const auto& [lang, beauty] : cases) {
    SCOPED_TRACE(lang);
    prefs.setString(Idioma::IDIOMA, lang);
    open("GameSceneSelect");
    engine::GameObject* seven = object("ButtonCategory7");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->getComponent<buttonCategory>()->text->text(), beauty);
  }
}

// Seven rows of two: the content is exactly as tall as the rows, it starts at the top of
// the view, and at the bottom of its scroll the last row is fully in view.
TEST_F(NavigationTest, ContentScrollsOverExactlyTheRowsOfButtons) {
  open("GameSceneSelect");
  engine::GameObject* content = object("content");
  engine::GameObject* canvas = object("canvas");
  engine::GameObject* view = object("ScrollView");
  ASSERT_TRUE(content && canvas && view);
  auto* grid = canvas->getComponent<engine::LayoutGroup>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->columns, 2);
  const float rows = 7;
  // Seven rows need seven cell heights but only six gaps, plus padding at top and bottom. The
  // sizes come from the scene's own grid, so restyling the buttons does not break the test, while
  // a change in the number of rows does.
  const float expected = 2 * grid->padding + rows * grid->cellSize.y + (rows - 1) * grid->spacing.y;
  EXPECT_FLOAT_EQ(content->transform().size.y, expected);
  EXPECT_FLOAT_EQ(canvas->transform().size.y, expected);

  // Heights are measured from the middle of the view with y pointing up, so its edges lie half its
  // height above and below zero.
  const float viewTop = view->transform().size.y / 2;
  const float viewBottom = -viewTop;
  // localPosition is the centre of an object, so half its height is added to reach the top edge.
  auto topOf = [](const engine::GameObject& o) {
    return o.transform().localPosition.y + o.transform().size.y / 2;
  };
  EXPECT_FLOAT_EQ(topOf(*content), viewTop) << "the list starts at the top of the view";

  auto* scroll = view->getComponent<engine::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  // Far more than the list can scroll, so the position has to be clamped to exactly 1 instead of
  // running past the end.
  scroll->scrollBy(100000);
  world.engine->frame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(scroll->normalizedPosition(), 1.0f);
  std::vector<engine::GameObject*> buttons = categoryButtons();
  ASSERT_FALSE(buttons.empty());
  const engine::GameObject& last = *buttons.back();
  // Adding the local positions from content through canvas to the button expresses the button in
  // the view's coordinates. Subtracting half its height gives the lower edge. The sum holds
  // because the positions are added without any scale.
  const float lastBottom = content->transform().localPosition.y +
                           canvas->transform().localPosition.y + last.transform().localPosition.y -
                           last.transform().size.y / 2;
  EXPECT_GE(lastBottom, viewBottom) << "the last row is reachable";
  // Together with the check above, this pins the last row between the view's lower edge and one
  // padding over it. The extra 0.01 absorbs float rounding.
  EXPECT_LE(lastBottom - viewBottom, grid->padding + 0.01f) << "and nothing but padding below it";
}

TEST_F(NavigationTest, HiddenListsAndColumnsDecideTheButtonsAndTheHeight) {
  struct Case {
    std::string lang;
    std::vector<int> hiddenES, hiddenEN;
    int pictures, columns;
    std::vector<int> shown;
  };
  // English uses the second hidden list, Spanish and Russian the first: the Russian case hides 1,
  // 2 and 3 and still shows 4, though 4 is in the other list. A hidden number beyond the pictures,
  // such as 9 of 5, has no effect. The last case hides everything.
  const std::vector<Case> cases = {
      {"es", {2}, {}, 5, 2, {1, 3, 4, 5}},    {"en", {2}, {}, 5, 2, {1, 2, 3, 4, 5}},
      {"en", {}, {1, 5, 9}, 5, 3, {2, 3, 4}}, {"ru", {1, 2, 3}, {4}, 4, 1, {4}},
      {"es", {1, 2, 3, 4}, {}, 4, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang + " pictures " + std::to_string(c.pictures));
    prefs.setString(Idioma::IDIOMA, c.lang);
    // Writes the numbers as a JSON array: {1, 5, 9} becomes [1,5,9] and an empty vector becomes
    // [].
    auto list = [](const std::vector<int>& v) {
      std::string s = "[";
      for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
      return s + "]";
    };
    std::string sprites = "[";
    // The comma goes before each name but the first, so two pictures give
    // "ui/category1","ui/category2" with no trailing comma, which JSON does not allow.
    for (int n = 1; n <= c.pictures; ++n)
      sprites += (n > 1 ? ",\"ui/category" : "\"ui/category") + std::to_string(n) + "\"";
    sprites += "]";
    // Both the outer Canvas and the inner canvas exist here, and categoryButtons() depends on the
    // lookup telling them apart by case. Content and canvas start 400 high, so the height check
    // below also proves that the size was rewritten.
    const std::string json =
        R"({"objects": [{"name": "Canvas", "size": [720, 1280],
      "components": [{"type": "CanvasSelectcategory", "content": "Canvas/View/content",
        "canvas": "Canvas/View/content/canvas", "sprites": )" +
        sprites + R"(, "categoryNoShowES": )" + list(c.hiddenES) + R"(, "categoryNoShowEN": )" +
        list(c.hiddenEN) + R"(}],
      "children": [{"name": "View", "size": [600, 400], "children": [
        {"name": "content", "size": [600, 400], "children": [
          {"name": "canvas", "size": [600, 400], "components": [{"type": "LayoutGroup",
            "columns": )" +
        std::to_string(c.columns) +
        R"(, "cellSize": [100, 50], "spacing": [10, 10], "padding": 5}]}]}]}]}]})";
    ASSERT_TRUE(world.loadJson("ListScene", json));
    world.engine->frame(1.0 / 60.0);
    std::vector<int> made;
    for (engine::GameObject* b : categoryButtons())
      made.push_back(b->getComponent<buttonCategory>()->category);
    EXPECT_EQ(made, c.shown);
    // Integer division rounded up: 5 buttons in 2 columns give (5 + 1) / 2 = 3 rows, 3 in 3
    // columns give 5 / 3 = 1, and none give 1 / 2 = 0.
    const int rows = (static_cast<int>(c.shown.size()) + c.columns - 1) / c.columns;
    // Uses the padding 5, cell height 50 and spacing 10 of the JSON above. Three rows make 10 +
    // 150 + 20 = 180, one row makes 60, and an empty list is expected to have no height at all.
    const float height = rows ? 2 * 5 + rows * 50 + (rows - 1) * 10 : 0;
    EXPECT_FLOAT_EQ(object("content")->transform().size.y, height);
  }
}

TEST_F(NavigationTest, TheCategoryScreenShowsTheChosenMode) {
  for (int mode = 1; mode <= 4; ++mode) {
    SCOPED_TRACE(mode);
    prefs.setInt("game_mode", mode);
    open("GameSceneSelect");
    engine::GameObject* picture = object("imageMode");
    ASSERT_NE(picture, nullptr);
    auto* image = picture->getComponent<engine::Image>();
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name, "ui/mode" + std::to_string(mode));
  }
}

TEST_F(NavigationTest, EachModeButtonStoresItsModeAndOpensTheCategoryScreen) {
  for (int mode = 1; mode <= 4; ++mode) {
    SCOPED_TRACE(mode);
    // Starts from a different mode than the button's own, 4 for the first button and 1 for the
    // others, so a button that stored nothing could not pass.
    prefs.setInt("game_mode", mode == 1 ? 4 : 1);
    open("MainScene");
    click("ButtonMode" + std::to_string(mode));
    EXPECT_EQ(world.engine->sceneName(), "GameSceneSelect");
    EXPECT_EQ(GamePref::getGameMode(), mode);
  }
}

// Starting a game writes the category, the running score of the mode and language, the
// right and wrong counts and the question number, in that order, then opens the one game
// scene, whatever the mode.
TEST_F(NavigationTest, CategoryButtonStartsAGameWithItsProgressReset) {
  for (int mode = 1; mode <= 4; ++mode) {
    for (const char* lang : {"es", "en"}) {
      SCOPED_TRACE(std::to_string(mode) + lang);
      prefs.setString(Idioma::IDIOMA, lang);
      prefs.setInt("game_mode", mode);
      prefs.setInt("category", 3);
      // pointsKey() depends on the mode and the language, as the expected names below show, so
      // both are stored before it is called. The old values differ from the reset ones, which
      // makes each reset visible.
      prefs.setInt(GamePref::pointsKey(), 4321);
      prefs.setInt("encerts", 6);
      prefs.setInt("errades", 4);
      prefs.setInt(GamePref::nivellKey(), 11);
      open("GameSceneSelect");
      // Cleared after the scene has opened, so that the setup above and the opening of the list do
      // not count as writes of the click.
      prefs.intWrites.clear();
      click("ButtonCategory7");
      const std::string l = lang;
      // For mode 2 in English the keys are POINTS_TEMA_GAME2en and NIVELL_GAMEen: the score is
      // kept per mode and language, the question number per language. Questions count from 1,
      // unlike the other counters.
      const std::vector<std::pair<std::string, int>> expected = {
          {"category", 7},
          {"POINTS_TEMA_GAME" + std::to_string(mode) + l, 0},
          {"encerts", 0},
          {"errades", 0},
          {"NIVELL_GAME" + l, 1}};
      ASSERT_GE(prefs.intWrites.size(), expected.size());
      // Compares the first five writes and ignores later ones, since the game scene that opens
      // next may store numbers too. The size check above keeps begin() + 5 within the vector.
      EXPECT_EQ(std::vector(prefs.intWrites.begin(), prefs.intWrites.begin() + 5), expected)
          << "the writes come first, in this order";
      EXPECT_EQ(world.engine->sceneName(), "GameSceneGame1");
      EXPECT_EQ(GamePref::getGameMode(), mode) << "the mode is kept";
      EXPECT_TRUE(world.logged("category :7"));
    }
  }
}

TEST_F(NavigationTest, BackButtonReturnsToTheStartScreen) {
  open("GameSceneSelect");
  click("ButtonBack");
  EXPECT_EQ(world.engine->sceneName(), "MainScene");
}

TEST_F(NavigationTest, HandlersReadTheirWiredNumbers) {
  open("GameSceneSelect");
  auto* manager = world.find<SceneManagerLumor>();
  ASSERT_NE(manager, nullptr);
  // A number given to openScene is a category: buttons that start a game directly.
  ASSERT_TRUE(engine::invokeMethod(*manager, "openScene", " 0 "));
  world.engine->frame(1.0 / 60.0);
  EXPECT_EQ(world.engine->sceneName(), "GameSceneGame1");
  EXPECT_EQ(GamePref::getCategory(), 0);

  open("MainScene");
  // The earlier manager belonged to a scene that has since been replaced, so it is looked up anew.
  manager = world.find<SceneManagerLumor>();
  ASSERT_TRUE(engine::invokeMethod(*manager, "openScene", "GameSceneSelect"));
  world.engine->frame(1.0 / 60.0);
  EXPECT_EQ(world.engine->sceneName(), "GameSceneSelect");
}

// The pictures and tables indexed by mode and category have fixed ranges, so a handler
// given anything else stores nothing and stays where it is.
TEST_F(NavigationTest, OutOfRangeOrUnreadableValuesAreRefused) {
  struct Case {
    const char* method;
    const char* arg;
  };
  // The modes probe both sides of 1 to 4. For categories, -1 and 21 lie outside the range. "2x"
  // shows that a number followed by other characters is refused whole and not read as 2.
  const std::vector<Case> cases = {
      {"openSceneSelectCategory", "0"},
      {"openSceneSelectCategory", "5"},
      {"openSceneSelectCategory", "2x"},
      {"openSceneSelectCategory", ""},
      {"goToScene", "-1"},
      {"goToScene", "21"},
      {"goToScene", "seven"},
      {"openScene", "-3"},
      {"openScene", "NoSuchScene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + "(" + c.arg + ")");
    // Mode 2 differs from the refused arguments, including the 2 hidden in "2x" only by that being
    // unreadable, and must survive the call.
    prefs.setInt("game_mode", 2);
    open("MainScene");
    auto* manager = world.find<SceneManagerLumor>();
    ASSERT_NE(manager, nullptr);
    prefs.intWrites.clear();
    const std::size_t logLines = world.log.all().size();
    // True means that the handler was found and called. The refusal happens inside it and is
    // visible only in the scene, the stored values and the log.
    EXPECT_TRUE(engine::invokeMethod(*manager, c.method, c.arg));
    world.engine->frame(1.0 / 60.0);
    EXPECT_EQ(world.engine->sceneName(), "MainScene");
    for (const auto& [key, value] : prefs.intWrites)
      EXPECT_TRUE(key != "game_mode" && key != "category" && key != "encerts")
          << key << " was written";
    EXPECT_EQ(GamePref::getGameMode(), 2);
    EXPECT_GT(world.log.all().size(), logLines) << "the refusal is logged";
  }
}

TEST_F(NavigationTest, StaticStepsReportTheSceneAndTheGameOfEachMode) {
  // Modes 0 and 5 lie outside the playable range and still give the game scene, so selectGame
  // itself does not check the mode.
  for (int mode = 0; mode <= 5; ++mode)
    EXPECT_EQ(SceneManagerLumor::selectGame(mode), "GameSceneGame1");
  open("GameSceneSelect");
  EXPECT_EQ(SceneManagerLumor::loadedLevelName(), "GameSceneSelect");
  // A failed load reports false and leaves the current scene in place, as the next check confirms.
  EXPECT_FALSE(SceneManagerLumor::openSceneStatic("NoSuchScene"));
  EXPECT_EQ(SceneManagerLumor::loadedLevelName(), "GameSceneSelect");
  EXPECT_TRUE(world.logged("NoSuchScene"));
}

}  // namespace
}  // namespace valomir
