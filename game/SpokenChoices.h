// Spoken choices on the question screen, for players who listen rather than look: with
// speech on, each question is read as one sentence (the product's title, then in mode 2
// the prices on the buttons still there, in modes 3 and 4 the price put up to be judged),
// and after the reveal the feedback phrase and the real price. S says the last one again.
// Everything goes through TextToSpeechLumor, in the player's language.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace valomir {

class CanvasGame;

class SpokenChoices : public engine::Component {
 public:
  // The game whose question is read.
  engine::Handle<CanvasGame> game;

  // What a question says: the title, then the prices to choose from or the shown price.
  static std::string questionSpeech(const std::string& title,
                                    const std::vector<std::string>& prices);
  // What a result says: the feedback phrase, then the real price after its label.
  static std::string revealSpeech(const std::string& phrase, const std::string& label,
                                  const std::string& realPrice);
  // The sentence that the screen says now, empty while there is nothing to read.
  std::string currentSpeech() const;
  // The last sentence read (or that would have been, with speech off).
  const std::string& lastSaid() const { return last_; }

  const char* typeName() const override { return "SpokenChoices"; }
  // Field: game.
  void fields(engine::FieldBinder& f) override;
  // Reads a question or a result as it appears.
  void update(float deltaTime) override;
  // S repeats.
  bool onKey(const engine::KeyEvent& key) override;

 private:
  void say(const std::string& sentence);
  std::string last_;
};

}  // namespace valomir
