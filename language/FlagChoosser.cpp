/*
 * Keeps an image's sprite in step with the stored language. start shows the first flag and wires
 * the press; after that update watches the preference store's revision and calls changeIdioma,
 * which touches the image only if the language differs.
 */
#include "language/FlagChoosser.h"

#include "core/Idioma.h"
#include "core/Logs.h"
#include "engine/Button.h"
#include "engine/Context.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PrefStore.h"
#include "shell/DialogDefault.h"

namespace valomir {

void FlagChoosser::fields(engine::FieldBinder& f) {
  f.field("idioma", idioma);
  f.field("banderas", banderas);
  f.method("changeIdioma", [this](const std::string&) { changeIdioma(); });
}

void FlagChoosser::start() {
  changeIdioma();
  auto* button = getComponent<engine::Button>();
  if (button && !wired_) {
    wired_ = true;
    button->addListener([] { DialogDefault::showDialog("DialogChangeLanguage"); });
  }
}

void FlagChoosser::update(float) {
  // The language is a preference: read again only after the store changed.
  engine::PrefStore* prefs = ctx().prefs;
  // The store pointer is compared too, since a replaced store could carry the same revision
  // number. With no store this test fails and changeIdioma runs every frame, ending at its own
  // comparison.
  if (prefs && prefs == seenStore_ && prefs->revision() == seenRevision_) return;
  seenStore_ = prefs;
  seenRevision_ = prefs ? prefs->revision() : 0;
  changeIdioma();
}

void FlagChoosser::changeIdioma() {
  const std::string current = Idioma::getIdioma();
  if (current == idioma) return;
  // Stored before the size check, so a short flag list logs its error once per language change,
  // not at each later preference write.
  idioma = current;
  Logs::debug("changeIdioma() " + idioma);
  const int index = getIdiomaNum(idioma);
  if (index >= static_cast<int>(banderas.size())) {
    Logs::error("FlagChoosser on " + gameObject().path() + ": banderas holds " +
                std::to_string(banderas.size()) + " flags, ten are needed");
    return;
  }
  if (auto* image = getComponent<engine::Image>()) image->setSprite(banderas[index]);
}

int FlagChoosser::getIdiomaNum(const std::string& idioma) {
  // This order must match banderas and differs from the dialog's rows: Hungarian is 6 and Catalan
  // 7 here.
  static const char* const kOrder[] = {
      Idioma::ENGLISH, Idioma::SPANISH, Idioma::FRENCH,  Idioma::PORTUGUESE, Idioma::ITALIAN,
      Idioma::GERMAN,  Idioma::HUNGARY, Idioma::CATALAN, Idioma::RUSSIAN,    Idioma::DUTCH};
  for (int i = 0; i < 10; ++i)
    if (idioma == kOrder[i]) return i;
  return 0;
}

}  // namespace valomir
