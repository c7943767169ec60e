/*
 * Turns what the question screen shows into one sentence and has it read aloud when it changes. On
 * each frame update asks currentSpeech, which looks at the game's canvases and flags and builds
 * either a result or a question from the visible texts. A new sentence is kept in last_ and handed
 * to say, which speaks only while speech is on; the S key sends last_ there again.
 */
#include "game/SpokenChoices.h"

#include "core/GamePref.h"
#include "core/Idioma.h"
#include "engine/Button.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "game/CanvasGame.h"
#include "language/TextToSpeechLumor.h"

namespace valomir {

namespace {

bool shown(const engine::GameObject* o) {
  return o && o->activeInHierarchy();
}

std::string textOf(const engine::Text* t) {
  return t && t->gameObject().activeInHierarchy() ? t->text() : "";
}

// A missing or hidden button gives an empty label, which addPart later drops from the list of
// prices.
std::string labelOf(const engine::Button* b) {
  if (!b || !shown(&b->gameObject())) return "";
  const auto* text = b->gameObject().getComponentInChildren<engine::Text>();
  return text ? text->text() : "";
}

// A sentence ends in a stop, so the voice pauses between its parts.
// A part that already ends in a stop or a cry needs no other.
void addPart(std::string& sentence, const std::string& part, const char* joint) {
  if (part.empty()) return;
  if (!sentence.empty()) {
    const char last = sentence.back();
    // After a closing mark a joint that starts with a stop shrinks to a space: "Well done!" and
    // "Real price: 5" join as "Well done! Real price: 5". A comma joint is kept whatever comes
    // before it.
    sentence += (last == '.' || last == '!' || last == '?') && joint[0] == '.' ? " " : joint;
  }
  sentence += part;
}

}  // namespace

void SpokenChoices::fields(engine::FieldBinder& f) {
  f.field("game", game);
}

// The title "Lamp" with the prices "5", "" and "8" gives "Lamp. 5, 8"; with no price left the
// title stands alone.
std::string SpokenChoices::questionSpeech(const std::string& title,
                                          const std::vector<std::string>& prices) {
  std::string sentence = title;
  std::string choices;
  for (const std::string& price : prices) addPart(choices, price, ", ");
  addPart(sentence, choices, ". ");
  return sentence;
}

std::string SpokenChoices::revealSpeech(const std::string& phrase, const std::string& label,
                                        const std::string& realPrice) {
  std::string sentence = phrase;
  if (!realPrice.empty())
    addPart(sentence, label.empty() ? realPrice : label + ": " + realPrice, ". ");
  return sentence;
}

std::string SpokenChoices::currentSpeech() const {
  if (!game) return "";
  // The result is tested first, so a question text that is still active behind it is not read.
  if (shown(game->canvasFinish.get())) {
    // The result is read once the reveal is over and its next button is there.
    if (!game->buttonNextFinish || !shown(&game->buttonNextFinish->gameObject())) return "";
    return revealSpeech(textOf(game->textInfo.get()), Idioma::getText("real_price"),
                        textOf(game->textPreuReal.get()));
  }
  if (game->isValidate || shown(game->loading.get())) return "";
  const std::string title = textOf(game->textDescription.get());
  if (title.empty()) return "";
  std::vector<std::string> prices;
  if (shown(game->canvas4Answers.get())) {
    for (const engine::Button* b : {game->b1.get(), game->b2.get(), game->b3.get(), game->b4.get()})
      prices.push_back(labelOf(b));
  } else if (shown(game->canvasTrueFalse.get())) {
    prices.push_back(textOf(game->textAnswer.get()));
  }
  return questionSpeech(title, prices);
}

void SpokenChoices::update(float) {
  const std::string sentence = currentSpeech();
  // An empty sentence leaves last_ alone, so S still works while the screen has nothing to say.
  // When a price button is hidden during a question the sentence differs, and the shorter list is
  // read.
  if (sentence.empty() || sentence == last_) return;
  last_ = sentence;
  say(sentence);
}

bool SpokenChoices::onKey(const engine::KeyEvent& key) {
  if (key.key != "S" || last_.empty()) return false;
  say(last_);
  return true;
}

void SpokenChoices::say(const std::string& sentence) {
  if (!TextToSpeechLumor::isSound()) return;
  if (TextToSpeechLumor* speaker = TextToSpeechLumor::instance()) speaker->read(sentence);
}

}  // namespace valomir
