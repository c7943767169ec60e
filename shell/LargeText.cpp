/*
 * The preference holds the choice and the context's text scale is derived from it: start() and
 * setOn() both end in applyStored(), the one place here that writes the scale.
 */
#include "shell/LargeText.h"

#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"

namespace valomir {

void LargeText::start() {
  applyStored();
}

bool LargeText::isOn() {
  if (!engine::hasContext() || !engine::context().prefs) return false;
  return engine::context().prefs->getInt(kPrefKey, 0) == 1;
}

void LargeText::applyStored() {
  if (!engine::hasContext()) return;
  engine::Context& c = engine::context();
  const float scale = isOn() ? kScale : 1.0f;
  // An unchanged scale stops here, so a scene that starts at the right size causes no extra
  // redraw.
  if (c.textScale == scale) return;
  c.textScale = scale;
  if (c.engine) {
    if (engine::Scene* scene = c.engine->scene()) scene->markDirty();
    c.engine->requestRedraw();
  }
}

void LargeText::setOn(bool on) {
  if (!engine::hasContext()) return;
  if (engine::PrefStore* prefs = engine::context().prefs) prefs->setInt(kPrefKey, on ? 1 : 0);
  applyStored();
}

}  // namespace valomir
