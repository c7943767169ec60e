// The hand-off to drawing: whether something visible changed since the last drawn frame
// (the scene's version, a new scene, or a moved transform found by a cheap layout hash).
#include <cstdint>
#include <cstring>

#include "engine/Engine.h"
#include "engine/EngineImpl.h"

namespace engine {

namespace {

void hashTree(const GameObject& o, std::size_t& h) {
  auto mix = [&](float v) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  const RectTransform& t = o.transform();
  mix(t.localPosition.x);
  mix(t.localPosition.y);
  mix(t.size.x);
  mix(t.size.y);
  mix(t.scale.x);
  mix(t.scale.y);
  mix(t.rotation);
  if (!o.activeSelf()) return;
  for (const auto& child : o.children()) hashTree(*child, h);
}

}  // namespace

void Engine::trackLayout() {
  // Game code may move a transform without markDirty(); a cheap hash of every transform
  // catches that, so what moves is always redrawn.
  std::size_t h = 14695981039346656037ull;
  hashTree(scene_->root(), h);
  if (h != impl_->layoutHash) {
    impl_->layoutHash = h;
    redraw_ = true;
  }
}

bool Engine::needsRedraw() const {
  if (redraw_) return true;
  if (!scene_) return false;
  return scene_.get() != impl_->drawnScene || scene_->version() != impl_->drawnVersion;
}

void Engine::clearRedraw() {
  redraw_ = false;
  impl_->drawnScene = scene_.get();
  impl_->drawnVersion = scene_ ? scene_->version() : 0;
}

}  // namespace engine
