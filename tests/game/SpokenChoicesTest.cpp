// The question screen's spoken sentences: how a question and a result are put together, and
// in the real scene what each mode reads before the answer and after the reveal.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "game/CanvasGame.h"
#include "game/SpokenChoices.h"
#include "tests/game/CanvasGameTestWorld.h"

namespace valomir {
namespace {

// Sentences are first checked as plain text, then in the running game scene. There the expected
// sentence is put together from the texts on screen and compared with lastSaid() before the
// answer, during the reveal and after it. The game mode, language and sound preferences are set
// before the scene loads.
TEST(SpokenChoicesSentence, TitleThenChoicesAndPhraseThenRealPrice) {
  EXPECT_EQ(SpokenChoices::questionSpeech("Teddy", {}), "Teddy");
  EXPECT_EQ(SpokenChoices::questionSpeech("Teddy", {"1.00 €", "", "3.00 €", "4.00 €"}),
            "Teddy. 1.00 €, 3.00 €, 4.00 €")
      << "a price taken away by the fifty-fifty is not read";
  EXPECT_EQ(SpokenChoices::questionSpeech("Teddy", {"12.99 €"}), "Teddy. 12.99 €");
  EXPECT_EQ(SpokenChoices::revealSpeech("Great!", "Real price", "9.99 €"),
            "Great! Real price: 9.99 €");
  EXPECT_EQ(SpokenChoices::revealSpeech("", "Real price", "9.99 €"), "Real price: 9.99 €");
  EXPECT_EQ(SpokenChoices::revealSpeech("Great!", "", ""), "Great!");
}

class SpokenChoicesTest : public ::testing::TestWithParam<int> {
 protected:
  void run(double seconds) { world.engine->advance(seconds); }
  engine::GameObject* object(const std::string& name) const {
    return world.engine->scene()->findByName(name);
  }
  // Finds the text on the object or its children. A missing object or text gives an empty string,
  // so the test asserts that the important ones are not empty.
  std::string text(const std::string& name) const {
    engine::GameObject* o = object(name);
    auto* t = o ? o->getComponentInChildren<engine::Text>() : nullptr;
    return t ? t->text() : "";
  }
  testing::TestWorld world;
};

TEST_P(SpokenChoicesTest, ReadsTheQuestionAndAfterTheRevealTheResult) {
  const int mode = GetParam();
  world.prefs.setInt("game_mode", mode);
  world.prefs.setString("IDIOMA", "en");
  world.prefs.setInt("sonido", 1);
  ASSERT_TRUE(world.engine->loadSceneNow("GameSceneGame1"));
  run(0.5);
  auto* spoken = object("Keys")->getComponent<SpokenChoices>();
  ASSERT_NE(spoken, nullptr);
  const std::string title = text("textDescription");
  ASSERT_FALSE(title.empty());
  std::string expected = title;
  // Mode 1 offers no prices and reads the title alone, mode 2 adds its four buttons, and modes 3
  // and 4 add the one price shown.
  if (mode == 2)
    expected += ". " + text("b1") + ", " + text("b2") + ", " + text("b3") + ", " + text("b4");
  if (mode >= 3) expected += ". " + text("textAnswer");
  EXPECT_EQ(spoken->lastSaid(), expected);

  world.engine->keyPressed(engine::KeyEvent{mode == 1 ? "1" : mode == 2 ? "1" : "Left"});
  // Mode 1 types a digit and needs Return to confirm it; in the other modes one key is the answer.
  if (mode == 1) world.engine->keyPressed(engine::KeyEvent{"Return"});
  run(0.3);
  EXPECT_EQ(spoken->lastSaid(), expected) << "nothing is read while the reveal runs";
  run(1.0);
  const std::string real = text("textPreuReal");
  ASSERT_FALSE(real.empty());
  const std::string phrase = text("textInfo");
  ASSERT_FALSE(phrase.empty());
  const char end = phrase.back();
  // A phrase with its own end mark is followed by a space only, so "Great!" does not become
  // "Great!. ".
  const bool stopped = end == '.' || end == '!' || end == '?';
  EXPECT_EQ(spoken->lastSaid(), phrase + (stopped ? " " : ". ") + "Real price: " + real);
}

INSTANTIATE_TEST_SUITE_P(AllModes, SpokenChoicesTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace valomir
