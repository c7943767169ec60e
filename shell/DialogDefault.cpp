/*
 * Runs the life of a pop-up dialog: finding its box, scaling, colouring, taking keyboard focus and
 * hiding. showDialog activates "Body"; onEnable then opens a focus layer whose closing action is
 * hideDialog, and deactivating "Body" leads to onDisable, which closes that layer again. awake
 * must find the box and theme before it scales and colours, because both steps work through those
 * handles. Sizes normally follow the shape of the game's picture, while update compares that shape
 * with the way the device is held.
 */
#include "shell/DialogDefault.h"

#include "core/ColorUtil.h"
#include "core/Logs.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/Focus.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "shell/AspectUtility.h"
#include "shell/DialogDefaultColors.h"
#include "shell/TemplateLoader.h"

namespace valomir {

void DialogDefault::fields(engine::FieldBinder& f) {
  f.field("isDefaultColours", isDefaultColours);
  f.field("isAutoScale", isAutoScale);
  f.field("dialogsColors", dialogsColors);
  f.field("imageBackground", imageBackground);
  f.field("defaultButton", defaultButton);
  f.method("hideDialog", [this](const std::string&) { hideDialog(); });
}

void DialogDefault::awake() {
  // A box bound through fields survives a failed lookup; the warning comes only when neither
  // source gave one.
  if (engine::GameObject* box = gameObject().find(IMAGE_BACKGROUND)) imageBackground = box;
  if (!imageBackground)
    Logs::warn("DialogDefault: no " + std::string(IMAGE_BACKGROUND) + " under " +
               gameObject().path());
  if (isDefaultColours) {
    // This component sits on "Body", so its parent is the dialog root and the theme is sought one
    // level higher.
    engine::GameObject* root = gameObject().parent();
    engine::GameObject* holder = root ? root->parent() : nullptr;
    if (holder)
      if (auto* theme = holder->getComponent<DialogDefaultColors>()) dialogsColors = theme;
    // The backdrop image must exist before applyColours runs, which tints it only if it is there.
    if (!gameObject().getComponent<engine::Image>()) gameObject().add<engine::Image>();
  }
  SetScale();
  if (isDefaultColours) applyColours();
}

void DialogDefault::applyColours() {
  if (!dialogsColors) {
    Logs::warn("DialogDefault: no DialogDefaultColors above " + gameObject().path() +
               "; the dialog keeps its own colours");
    return;
  }
  const DialogDefaultColors& theme = *dialogsColors;
  for (engine::Text* text : gameObject().getComponentsInChildren<engine::Text>())
    text->setColor(theme.colorTexts);
  // Runs after the loop over all texts, since button labels are among them: in the reverse order
  // colorTexts would overwrite colorButtonsText.
  for (engine::Button* button : gameObject().getComponentsInChildren<engine::Button>()) {
    ColorUtil::setColorToButton(theme.colorButtons, button);
    if (auto* label = button->gameObject().getComponentInChildren<engine::Text>())
      label->setColor(theme.colorButtonsText);
  }
  // The search covers the whole scene, so these objects may lie outside this dialog.
  if (engine::Scene* scene = gameObject().scene()) {
    for (const char* name : {"Buttons", "Buttons2"})
      if (engine::GameObject* o = scene->findByName(name))
        if (auto* image = o->getComponent<engine::Image>()) image->setColor(theme.colorButtons);
  }
  if (imageBackground)
    if (auto* image = imageBackground->getComponent<engine::Image>())
      image->setColor(theme.colorBackground);
  if (auto* image = gameObject().getComponent<engine::Image>())
    image->setColor(theme.colorBackgroundTransparent);
}

void DialogDefault::update(float) {
  // A device held in landscape while the picture is still upright gives scale 0.5 at once. When
  // both agree neither branch runs and the last scale stays.
  if (!isAutoScale) return;
  // The device's turn is known before the screen has followed it, so the dialog takes its
  // new size while the screen is still turning.
  if (isInputLandscape() && !isLandscape())
    setScaleBackgroundLandscape();
  else if (isInputPortrait() && !isPortrait())
    setScaleBackgroundPortrait();
}

void DialogDefault::onEnable() {
  engine().focus().open(
      *this, engine::LayerKind::Dialog, [this] { hideDialog(); }, defaultButtonOf());
}

void DialogDefault::onDisable() {
  engine().focus().close(*this);
}

engine::Button* DialogDefault::defaultButtonOf() const {
  if (!imageBackground) return nullptr;
  // A named button that cannot be found is logged, then the first button in the box takes its
  // place.
  if (!defaultButton.empty()) {
    engine::GameObject* o = imageBackground->find(defaultButton);
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) return b;
    Logs::warn("DialogDefault: no default button " + defaultButton + " in " + gameObject().path());
  }
  return imageBackground->getComponentInChildren<engine::Button>();
}

bool DialogDefault::onKey(const engine::KeyEvent& key) {
  // Other keys are reported as not handled.
  if (key.key != "Escape") return false;
  hideDialog();
  return true;
}

void DialogDefault::SetScale() {
  if (isLandscape())
    setScaleBackgroundLandscape();
  else
    setScaleBackgroundPortrait();
}

namespace {

// Whether the game's own picture is wider than high: the main camera's part of the screen,
// not the window (a wide desktop window shows the game upright between bars).
bool gameLandscape(engine::Engine& eng) {
  engine::Screen* screen = eng.ctx().screen;
  // Without a screen the game counts as upright, which gives the dialog full size.
  if (!screen) return false;
  const engine::Camera* camera = engine::Camera::mainCamera(eng);
  if (!camera) return engine::isLandscapeOrientation(screen->orientation());
  // A camera kept at one shape shows the picture at that shape in a window of any size, also
  // in the frame in which the window changed, before the camera is fitted to it again.
  if (AspectUtility::cam.get() == camera) return AspectUtility::_wantedAspectRatio > 1;
  // A 1920 by 1080 window with a viewport 0.3 wide and 1 high gives 576 against 1080, so the game
  // is upright. Equal sides count as upright too.
  const float w = static_cast<float>(screen->width()) * camera->viewport.width;
  const float h = static_cast<float>(screen->height()) * camera->viewport.height;
  return w > h;
}

}  // namespace

bool DialogDefault::isLandscape() const {
  return gameLandscape(engine());
}

bool DialogDefault::isPortrait() const {
  return !gameLandscape(engine());
}

void DialogDefault::setScaleBackgroundLandscape() {
  // The scale is set outright, not multiplied, so repeated calls do not shrink the box further.
  if (imageBackground) imageBackground->transform().scale = {0.5f, 0.5f, 0.5f};
}

void DialogDefault::setScaleBackgroundPortrait() {
  if (imageBackground) imageBackground->transform().scale = {1, 1, 1};
}

bool DialogDefault::isInputLandscape() const {
  engine::Screen* screen = ctx().screen;
  return screen && engine::isLandscapeOrientation(screen->deviceOrientation());
}

// Not the negation of isInputLandscape: without a screen both are false, and update leaves the
// scale alone.
bool DialogDefault::isInputPortrait() const {
  engine::Screen* screen = ctx().screen;
  if (!screen) return false;
  engine::Orientation o = screen->deviceOrientation();
  return o == engine::Orientation::Portrait || o == engine::Orientation::PortraitUpsideDown;
}

void DialogDefault::hideDialog() {
  gameObject().setActive(false);
}

bool DialogDefault::showDialog(const std::string& dialogName) {
  engine::Engine* eng = engine::context().engine;
  engine::Scene* scene = eng ? eng->scene() : nullptr;
  engine::GameObject* root = scene ? TemplateLoader::findOrBuild(*scene, dialogName) : nullptr;
  engine::GameObject* body = root ? root->find(BODY) : nullptr;
  // Covers a missing engine, scene, dialog root or "Body" alike, as each null is passed down to
  // here.
  if (!body) {
    Logs::warn("no dialog " + dialogName + " with a " + BODY + " on this screen");
    return false;
  }
  body->setActive(true);
  return true;
}

}  // namespace valomir
