/*
 * Fills the About dialog from the running app and lets its OK button close it. awake looks the
 * widgets up by path and wires the button; onEnable relies on those lookups and writes the logo
 * and texts anew at each showing. Every widget and context service is tested for null before use,
 * so a missing one is skipped or, for the maker's name, replaced by a default.
 */
#include "shell/DialogAbout.h"

#include "core/TextScript.h"
#include "engine/AppInfo.h"
#include "engine/Button.h"
#include "engine/Context.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Text.h"

namespace valomir {

namespace {

template <class T>
T* widgetAt(engine::GameObject& from, const char* path) {
  engine::GameObject* o = from.find(path);
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void DialogAbout::fields(engine::FieldBinder& f) {
  f.field("imageAppLogo", imageAppLogo);
  f.field("textAppName", textAppName);
  f.field("textVersion", textVersion);
  f.field("textDeveloped", textDeveloped);
  f.field("buttonOK", buttonOK);
}

void DialogAbout::awake() {
  engine::GameObject& body = gameObject();
  imageAppLogo = widgetAt<engine::Image>(body, "ImageBackground/ImageAppLogo");
  textAppName = widgetAt<engine::Text>(body, "ImageBackground/TextAppName");
  textVersion = widgetAt<engine::Text>(body, "ImageBackground/TextVersion");
  textDeveloped = widgetAt<engine::Text>(body, "ImageBackground/TextDeveloped");
  buttonOK = widgetAt<engine::Button>(body, "ImageBackground/ButtonOK");
  if (buttonOK) {
    auto* script = buttonOK->getComponent<TextScript>();
    // A TextScript already on the button is reused, so the button does not end up with two.
    if (!script) script = &buttonOK->gameObject().add<TextScript>();
    script->setTagName("OK");
    buttonOK->addListener([this] { gameObject().setActive(false); });
  }
}

void DialogAbout::onEnable() {
  engine::Context& c = ctx();
  if (imageAppLogo && c.resources) imageAppLogo->setSprite(c.resources->sprite(LOGO));
  if (c.app) {
    if (textAppName) textAppName->setText(c.app->productName);
    if (textVersion) textVersion->setText(c.app->version);
  }
  // Unlike the name and version, this text is written even without its service.
  if (textDeveloped)
    textDeveloped->setText(c.settings ? c.settings->getString(COMPANY_NAME, DEFAULT_COMPANY_NAME)
                                      : DEFAULT_COMPANY_NAME);
}

}  // namespace valomir
