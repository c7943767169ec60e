// The player's language and the one translation table every screen reads. The table is
// class-wide: it is filled from the text resource "string" (a tab-separated header of
// language codes, then one line per tag) at the first lookup, when an Idioma component
// starts, or when a language is saved, and it lives for the whole run.
// Idioma is also a component: placed in a scene it loads the table when it starts, and a
// button can be wired to its changeLanguage(lang) handler.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/Component.h"

namespace valomir {

class Idioma : public engine::Component {
 public:
  // Language codes.
  static constexpr const char* SPANISH = "es";
  static constexpr const char* ENGLISH = "en";
  static constexpr const char* FRENCH = "fr";
  static constexpr const char* PORTUGUESE = "pt";
  static constexpr const char* ITALIAN = "it";
  static constexpr const char* GERMAN = "de";
  static constexpr const char* CATALAN = "ca";
  static constexpr const char* HUNGARY = "hu";
  static constexpr const char* RUSSIAN = "ru";
  static constexpr const char* DUTCH = "nl";
  // Preference key of the stored language.
  static constexpr const char* IDIOMA = "IDIOMA";
  // Name of the translation resource.
  static constexpr const char* stringName = "string";

  // Tag -> text in the current language; never emptied, a reload overwrites what it reads.
  // Class-wide, kept in the session of the current context.
  static std::unordered_map<std::string, std::string>& translations();

  // The stored language code, "es" when none is stored.
  static std::string getIdioma();
  // Whether a language is stored.
  static bool isSavedIdioma();
  // Stores `idioma` and reloads the table in it.
  static void saveIdioma(const std::string& idioma);
  // Stores the first-run language: "es" for a Spanish system, "en" for any other.
  static void saveIdioma();
  // (Re)fills the table from the resource in the current language; a missing resource
  // leaves the table as it is.
  static void updateTranslations();
  // Index of `idioma` among the header's fields 1.. (case-insensitive, untrimmed); 1 when absent.
  static int getPosicioIdioma(const std::string& header, const std::string& idioma);
  // The current language's text for `tag`, or `tag` itself when missing or blank; "<br>"
  // becomes a newline in either case.
  static std::string getText(const std::string& tag);
  // getText(tag) in upper case.
  static std::string getTextUp(const std::string& tag);
  // Switches the whole application to `lang`: stores it, reloads the table and refreshes
  // every active text and button of the scene that carries a TextScript.
  static void changeLanguageStatic(const std::string& lang);
  // Forgets every loaded text; for tests that need a table loaded from scratch.
  static void clearTranslations();

  const char* typeName() const override { return "Idioma"; }
  // Handlers: changeLanguage(lang).
  void fields(engine::FieldBinder& f) override;
  // Loads the table.
  void start() override;
  // changeLanguageStatic(lang), for button wiring.
  void changeLanguage(const std::string& lang);
};

}  // namespace valomir
