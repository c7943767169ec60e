// The bank of feedback phrases: ten lists of translated phrases, built for one language
// and rebuilt when the language changes. Each getter hands back one phrase of its list
// at random (the list is brought up to the current language first).
#pragma once

#include <string>
#include <vector>

namespace valomir {

class Frases {
 public:
  // The lists and idiomaGuardat are class-wide, kept in the session.
  // Typed price at 85 % or more, and the exact price ("muyBien1".."muyBien6").
  static std::vector<std::string>& fraseMuyBien();
  // Typed price at 70 % to under 85 % ("bien1".."bien3").
  static std::vector<std::string>& fraseBien();
  // Right answer in the choice modes (the muyBien and bien phrases, nine in all).
  static std::vector<std::string>& fraseCorrecto();
  // Wrong answer in the choice modes ("incorrecto1".."incorrecto3").
  static std::vector<std::string>& fraseIncorrecto();
  // Typed price above the real price ("pasado1".."pasado4").
  static std::vector<std::string>& frasePasado();
  // Typed price at 50 % to under 70 % ("regular1".."regular4").
  static std::vector<std::string>& fraseRegular();
  // End of game with 5 to 7 right answers ("bienJugado1".."bienJugado3").
  static std::vector<std::string>& fraseBienJugado();
  // End of game with 8 or more right answers ("muyBienJugado1".."muyBienJugado4").
  static std::vector<std::string>& fraseMuyBienJugado();
  // Typed price under 50 % ("poco1", "poco2").
  static std::vector<std::string>& frasePoco();
  // End of game with 4 or fewer right answers ("mal1".."mal3").
  static std::vector<std::string>& fraseMal();
  // The language the lists were built for; empty until the first build.
  static std::string& idiomaGuardat();

  // Rebuilds the lists when the language differs from idiomaGuardat.
  static void carregarFrasesIdioma();
  // A phrase for a typed price at 85 % or more, or the exact price.
  static std::string getStringMuyBien();
  // A phrase for a typed price at 70 % to under 85 %.
  static std::string getStringBien();
  // A phrase for a right answer in the choice modes.
  static std::string getStringCorrecto();
  // A phrase for a wrong answer in the choice modes.
  static std::string getStringIncorrecto();
  // A phrase for a typed price above the real one.
  static std::string getStringPasado();
  // A phrase for a typed price at 50 % to under 70 %.
  static std::string getStringRegular();
  // A closing phrase for 5 to 7 right answers.
  static std::string getStringBienJugado();
  // A closing phrase for 8 or more right answers.
  static std::string getStringMuyBienJugado();
  // A phrase for a typed price under 50 %.
  static std::string getStringPoco();
  // A closing phrase for 4 or fewer right answers.
  static std::string getStringMal();

 private:
  // One entry of `list`, uniformly at random; empty for an empty list.
  static std::string pick(const std::vector<std::string>& list);
};

}  // namespace valomir
