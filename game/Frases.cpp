/*
 * Keeps the phrase lists and the language they were built for together in one PhraseBank, fetched
 * from the engine's session. Each getString method first calls carregarFrasesIdioma(), which
 * rebuilds everything if the language has changed, and then lets pick() draw from its list. The
 * list accessors return references into the bank without that check, so a direct caller sees
 * whatever was built last, or empty lists before the first build.
 */
#include "game/Frases.h"

#include "core/Idioma.h"
#include "engine/Context.h"
#include "engine/Random.h"

namespace valomir {

namespace {

// The translations of prefix1 .. prefixN, in order.
std::vector<std::string> translated(const std::string& prefix, int count) {
  // Keys are numbered from 1: translated("bien", 3) asks for bien1, bien2 and bien3. The count
  // must therefore match the numbered texts that the translations hold.
  std::vector<std::string> out;
  out.reserve(count);
  for (int i = 1; i <= count; ++i) out.push_back(Idioma::getText(prefix + std::to_string(i)));
  return out;
}

// The language sits beside the lists so that both share one lifetime: a new bank has an empty
// idiomaGuardat and is filled at first use.
struct PhraseBank {
  std::vector<std::string> fraseMuyBien;
  std::vector<std::string> fraseBien;
  std::vector<std::string> fraseCorrecto;
  std::vector<std::string> fraseIncorrecto;
  std::vector<std::string> frasePasado;
  std::vector<std::string> fraseRegular;
  std::vector<std::string> fraseBienJugado;
  std::vector<std::string> fraseMuyBienJugado;
  std::vector<std::string> frasePoco;
  std::vector<std::string> fraseMal;
  std::string idiomaGuardat;
};

// Asks the session at every call instead of caching the reference, so callers follow the session
// in force.
PhraseBank& bank() {
  return engine::session().get<PhraseBank>();
}

}  // namespace

std::vector<std::string>& Frases::fraseMuyBien() {
  return bank().fraseMuyBien;
}

std::vector<std::string>& Frases::fraseBien() {
  return bank().fraseBien;
}

std::vector<std::string>& Frases::fraseCorrecto() {
  return bank().fraseCorrecto;
}

std::vector<std::string>& Frases::fraseIncorrecto() {
  return bank().fraseIncorrecto;
}

std::vector<std::string>& Frases::frasePasado() {
  return bank().frasePasado;
}

std::vector<std::string>& Frases::fraseRegular() {
  return bank().fraseRegular;
}

std::vector<std::string>& Frases::fraseBienJugado() {
  return bank().fraseBienJugado;
}

std::vector<std::string>& Frases::fraseMuyBienJugado() {
  return bank().fraseMuyBienJugado;
}

std::vector<std::string>& Frases::frasePoco() {
  return bank().frasePoco;
}

std::vector<std::string>& Frases::fraseMal() {
  return bank().fraseMal;
}

std::string& Frases::idiomaGuardat() {
  return bank().idiomaGuardat;
}

void Frases::carregarFrasesIdioma() {
  const std::string idioma = Idioma::getIdioma();
  // With the language unchanged the lists stay as they are, which makes it cheap for the getters
  // to call this every time.
  if (idioma == idiomaGuardat()) return;
  idiomaGuardat() = idioma;
  fraseMuyBien() = translated("muyBien", 6);
  fraseBien() = translated("bien", 3);
  // Must follow the two lists it is built from. It holds copies, six muyBien and then three bien
  // phrases, so a later edit of either source list does not reach it.
  fraseCorrecto() = fraseMuyBien();
  fraseCorrecto().insert(fraseCorrecto().end(), fraseBien().begin(), fraseBien().end());
  fraseIncorrecto() = translated("incorrecto", 3);
  frasePasado() = translated("pasado", 4);
  fraseRegular() = translated("regular", 4);
  fraseBienJugado() = translated("bienJugado", 3);
  fraseMuyBienJugado() = translated("muyBienJugado", 4);
  frasePoco() = translated("poco", 2);
  fraseMal() = translated("mal", 3);
}

std::string Frases::pick(const std::vector<std::string>& list) {
  // Tested before drawing, since an empty list has no valid index.
  if (list.empty()) return "";
  // The size is passed as an exclusive upper bound: three phrases give index 0, 1 or 2.
  return list[engine::context().random->range(0, static_cast<int>(list.size()))];
}

// The refresh comes before the draw, here and in the getters below; in the other order the first
// phrase after a language change would still be in the old language.
std::string Frases::getStringMuyBien() {
  carregarFrasesIdioma();
  return pick(fraseMuyBien());
}
std::string Frases::getStringBien() {
  carregarFrasesIdioma();
  return pick(fraseBien());
}
// One draw over the joined list, so a muyBien phrase is twice as likely as a bien one (six against
// three).
std::string Frases::getStringCorrecto() {
  carregarFrasesIdioma();
  return pick(fraseCorrecto());
}
std::string Frases::getStringIncorrecto() {
  carregarFrasesIdioma();
  return pick(fraseIncorrecto());
}
std::string Frases::getStringPasado() {
  carregarFrasesIdioma();
  return pick(frasePasado());
}
std::string Frases::getStringRegular() {
  carregarFrasesIdioma();
  return pick(fraseRegular());
}
std::string Frases::getStringBienJugado() {
  carregarFrasesIdioma();
  return pick(fraseBienJugado());
}
std::string Frases::getStringMuyBienJugado() {
  carregarFrasesIdioma();
  return pick(fraseMuyBienJugado());
}
std::string Frases::getStringPoco() {
  carregarFrasesIdioma();
  return pick(frasePoco());
}
std::string Frases::getStringMal() {
  carregarFrasesIdioma();
  return pick(fraseMal());
}

}  // namespace valomir
