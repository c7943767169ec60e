// How an answer is graded: whether it is right, how many points it earns and which kind
// of feedback phrase it gets, from the mode, the real price, the answer and the seconds the
// clock ran. Nothing here touches a widget, the store or a random generator, so every rule
// can be checked with a table; the controllers turn the result into texts and pictures.
#pragma once

#include <string>

namespace valomir {

class Grading {
 public:
  // The mode of the two-product game: which of two products costs more.
  static constexpr int kTwoProducts = 5;
  // Points of the fastest answer.
  static constexpr int kMaxPoints = 1000;
  // Full time of the question clock when the scene does not set another.
  static constexpr int kDefaultClockSeconds = 200;

  // The kind of feedback phrase; the phrase itself is drawn from the phrase bank.
  enum class Phrase {
    Exact,       // the typed price is the real one: a top phrase and the game's own word
    MuyBien,     // typed price at 85 % or more
    Bien,        // 70 % to under 85 %
    Regular,     // 50 % to under 70 %
    Poco,        // under 50 %
    Pasado,      // above the real price
    Correcto,    // right in modes 2 to 4 and in the two-product game
    Incorrecto,  // wrong there
  };

  // What the player answered.
  struct Answer {
    // Mode 1: the typed price; mode 2: the chosen button's price; modes 3 and 4: the shown
    // price; two products: the price of the product in the first place.
    float price = 0;
    // Modes 3 and 4: the first button ("true", "more") was pressed; two products: the first
    // place was said to cost more.
    bool trueButton = true;
  };

  struct Result {
    bool right = false;
    int points = 0;
    std::string closeness;  // mode 1: "85%" (empty above the real price); else empty
    Phrase phrase = Phrase::Incorrecto;
  };

  // Grades `answer` on the real price `price` in `mode` (1 to 4 as stored, kTwoProducts;
  // any other number grades as a typed price), `seconds` whole seconds into a clock of
  // `clockSeconds`.
  static Result grade(int mode, float price, const Answer& answer, int seconds,
                      int clockSeconds = kDefaultClockSeconds);
  // maxPoints minus (maxPoints / clockSeconds) per whole second, never below 5 % of
  // maxPoints (truncated); a clock shorter than 1 second counts as 1 second.
  static int timePoints(int seconds, int clockSeconds, int maxPoints = kMaxPoints);
};

}  // namespace valomir
