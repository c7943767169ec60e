/*
 * Runs a language choice from a table that ties each button to its path and code. Showing the
 * dialog looks every button up again, gives new ones a listener and tints them. A press then goes
 * through setButtonAction, which stores the language first because the tint and the speech locale
 * are both read back from Idioma.
 */
#include "language/DialogChangeLanguage.h"

#include "core/ColorUtil.h"
#include "core/Idioma.h"
#include "engine/Button.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "language/TextToSpeechLumor.h"

namespace valomir {

// The loops in onEnable and setButtonsColor depend on this table alone: a further language needs a
// handle, a row here and a larger array size in the header as well.
const DialogChangeLanguage::Row DialogChangeLanguage::kRows[10] = {
    {&DialogChangeLanguage::buttonES, "ImageBackground/GridLayout/ButtonES", Idioma::SPANISH},
    {&DialogChangeLanguage::buttonEN, "ImageBackground/GridLayout/ButtonEN", Idioma::ENGLISH},
    {&DialogChangeLanguage::buttonFR, "ImageBackground/GridLayout/ButtonFR", Idioma::FRENCH},
    {&DialogChangeLanguage::buttonPT, "ImageBackground/GridLayout/ButtonPT", Idioma::PORTUGUESE},
    {&DialogChangeLanguage::buttonIT, "ImageBackground/GridLayout/ButtonIT", Idioma::ITALIAN},
    {&DialogChangeLanguage::buttonDE, "ImageBackground/GridLayout/ButtonDE", Idioma::GERMAN},
    {&DialogChangeLanguage::buttonCA, "ImageBackground/GridLayout/ButtonCA", Idioma::CATALAN},
    {&DialogChangeLanguage::buttonHU, "ImageBackground/GridLayout/ButtonHU", Idioma::HUNGARY},
    {&DialogChangeLanguage::buttonRU, "ImageBackground/GridLayout/ButtonRU", Idioma::RUSSIAN},
    {&DialogChangeLanguage::buttonNL, "ImageBackground/GridLayout/ButtonNL", Idioma::DUTCH},
};

void DialogChangeLanguage::fields(engine::FieldBinder& f) {
  f.field("colorActualLanguage", colorActualLanguage);
  f.field("buttonES", buttonES);
  f.field("buttonEN", buttonEN);
  f.field("buttonFR", buttonFR);
  f.field("buttonPT", buttonPT);
  f.field("buttonIT", buttonIT);
  f.field("buttonDE", buttonDE);
  f.field("buttonCA", buttonCA);
  f.field("buttonHU", buttonHU);
  f.field("buttonRU", buttonRU);
  f.field("buttonNL", buttonNL);
  f.method("setButtonAction", [this](const std::string& code) { setButtonAction(code); });
}

void DialogChangeLanguage::onEnable() {
  for (const Row& row : kRows) {
    engine::Button* b = getButton(row.path);
    // Stored even when null, so that a button missing from the layout is skipped by
    // setButtonColor.
    this->*row.field = b;
    // insert reports false for a handle id already in the set, which keeps one press from running
    // setButtonAction twice after the dialog is reopened.
    if (!b || !wired_.insert(b->handleId()).second) continue;
    b->addListener([this, code = std::string(row.code)] { setButtonAction(code); });
  }
  // Comes after the loop because tinting goes through the handles filled there.
  setButtonsColor();
}

void DialogChangeLanguage::setButtonAction(const std::string& idioma) {
  Idioma::changeLanguageStatic(idioma);
  setButtonsColor();
  if (TextToSpeechLumor* speaker = TextToSpeechLumor::instance()) speaker->inicializeSpeaker();
}

void DialogChangeLanguage::setButtonsColor() {
  for (const Row& row : kRows) setButtonColor((this->*row.field).get(), row.code);
}

void DialogChangeLanguage::setButtonColor(engine::Button* b, const std::string& idioma) {
  if (!b) return;
  // Compared with the stored language on each call, so the former button returns to white in the
  // same pass that tints the new one.
  ColorUtil::setColorToButton(
      idioma == Idioma::getIdioma() ? colorActualLanguage : engine::Color::white(), b);
}

engine::Button* DialogChangeLanguage::getButton(const std::string& path) const {
  engine::GameObject* o = gameObject().find(path);
  return o ? o->getComponent<engine::Button>() : nullptr;
}

}  // namespace valomir
