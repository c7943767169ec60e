// The loop. One frame:
//   advance the game clock -> start() of components that became live -> fixed steps of
//   0.02 s from an accumulator -> update() -> routines -> delayed actions -> deferred
//   destroys -> scene switch.
// Every phase walks a snapshot of the tree and re-checks each component before calling
// it, since handlers may add, hide or destroy anything while the phase runs.
// Sections: construction, scenes and templates, destroy and delay, the frame, input,
// redraw tracking.
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Focus.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/ScrollRect.h"

namespace engine {

struct Engine::Impl {
  explicit Impl(Engine& engine) : focus(engine) {}
  // Fallbacks, so that an engine built with a partial context still runs.
  Log fallbackLog;
  GameClock fallbackClock;

  double accumulator = 0;
  bool inFrame = false;
  int busy = 0;  // inside a handler called from outside a frame (input, scene wake-up)

  std::optional<std::string> pendingScene;
  std::unique_ptr<Scene> pendingBuilt;  // loadSceneNow() called inside a frame
  std::vector<GameObject*> destroyObjects;
  std::vector<Component*> destroyComponents;

  struct Delayed {
    double due;
    std::uint64_t frame;
    std::function<void()> action;
  };
  std::vector<Delayed> delayed;

  // Pointer routing.
  bool down = false;
  double downTime = 0;
  Vec2 lastPoint;
  float dragDistance = 0;
  bool dragging = false;
  Button* pressed = nullptr;
  Button* hovered = nullptr;
  ScrollRect* dragScroll = nullptr;

  // Redraw tracking.
  const Scene* drawnScene = nullptr;
  unsigned long long drawnVersion = 0;
  std::size_t layoutHash = 0;

  std::map<std::string, nlohmann::json> templates;  // parsed once, copied many times

  Focus focus;  // modal layers and the focus ring

  // Reused snapshots: an idle frame allocates nothing.
  std::vector<GameObject*> objects;
  std::vector<Component*> components;

  // Marks a stretch in which handlers run outside a frame: a scene switch asked for there
  // waits for the end of the next frame, so the tree under the handler stays alive.
  struct Busy {
    explicit Busy(Impl& m) : m_(m) { ++m_.busy; }
    ~Busy() { --m_.busy; }
    Impl& m_;
  };

  void forget(Component* c) {
    if (pressed == c) pressed = nullptr;
    if (hovered == c) hovered = nullptr;
    if (dragScroll == c) dragScroll = nullptr;
    focus.forget(c);
  }
  void forgetSubtree(GameObject& root) {
    for (const auto& c : root.components()) forget(c.get());
    for (const auto& child : root.children()) forgetSubtree(*child);
  }
};

namespace {

// Live components of the scene in tree order, skipping inactive subtrees.
void liveComponents(GameObject& root, std::vector<Component*>& out) {
  if (!root.activeSelf() || root.destroyRequested()) return;
  for (const auto& c : root.components())
    if (c->isActiveAndEnabled()) out.push_back(c.get());
  for (const auto& child : root.children()) liveComponents(*child, out);
}

}  // namespace

// ---- construction ---------------------------------------------------------------------

Engine::Engine(Context& ctx) : impl_(std::make_unique<Impl>(*this)), ctx_(ctx) {
  ctx_.engine = this;
  if (!ctx_.log) ctx_.log = &impl_->fallbackLog;
  if (!ctx_.gameClock) ctx_.gameClock = &impl_->fallbackClock;
  registerEngineComponents(registry_);
}

Engine::~Engine() {
  if (scene_) {
    Lifecycle::markDoomed(scene_->root());
    Lifecycle::teardownSubtree(scene_->root());
    scene_->live_ = false;
  }
  scene_.reset();
  impl_->pendingBuilt.reset();
  if (ctx_.engine == this) ctx_.engine = nullptr;
  if (ctx_.log == &impl_->fallbackLog) ctx_.log = nullptr;
  if (ctx_.gameClock == &impl_->fallbackClock) ctx_.gameClock = nullptr;
}

// ---- scenes and templates -------------------------------------------------------------

std::string Engine::sceneName() const {
  return scene_ ? scene_->name() : std::string();
}

namespace {

std::unique_ptr<Scene> buildScene(Engine& engine, const std::string& name) {
  Context& ctx = engine.ctx();
  if (!ctx.resources) {
    ctx.log->error("scene " + name + ": no resources to load it from");
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(name, engine);
  SceneLoader loader(engine.registry(), *ctx.resources, ctx.log);
  if (auto error = loader.buildByName(name, scene->root())) {
    ctx.log->error("scene " + error->describe() + " (the current scene stays)");
    return nullptr;
  }
  return scene;
}

}  // namespace

bool Engine::loadSceneNow(const std::string& name) {
  auto built = buildScene(*this, name);
  if (!built) return false;
  if (impl_->inFrame || impl_->busy > 0) {
    // Never tear a scene down under a running handler: switch at the end of the frame.
    impl_->pendingBuilt = std::move(built);
    impl_->pendingScene.reset();
    return true;
  }
  switchTo(std::move(built));
  return true;
}

void Engine::loadScene(const std::string& name) {
  impl_->pendingScene = name;
  impl_->pendingBuilt.reset();
}

void Engine::switchTo(std::unique_ptr<Scene> next) {
  Impl& m = *impl_;
  if (scene_) {
    Lifecycle::markDoomed(scene_->root());
    Lifecycle::teardownSubtree(scene_->root());
    scene_->live_ = false;
  }
  m.pressed = m.hovered = nullptr;
  m.dragScroll = nullptr;
  m.focus.reset();
  m.down = m.dragging = false;
  m.destroyObjects.clear();
  m.destroyComponents.clear();
  m.delayed.clear();
  m.pendingScene.reset();
  m.pendingBuilt.reset();
  scene_.reset();  // the old tree goes before the new one wakes
  scene_ = std::move(next);
  scene_->live_ = true;
  redraw_ = true;
  Impl::Busy busy(m);
  Lifecycle::syncSubtree(scene_->root());
}

GameObject* Engine::instantiate(const std::string& name, GameObject* parent) {
  Impl& m = *impl_;
  if (!scene_ && !parent) {
    ctx_.log->error("scene " + name + ": cannot instantiate a template before a scene is loaded");
    return nullptr;
  }
  if (!ctx_.resources) {
    ctx_.log->error("scene " + name + ": no resources to load it from");
    return nullptr;
  }
  auto cached = m.templates.find(name);
  if (cached == m.templates.end()) {
    std::optional<std::string> text = ctx_.resources->sceneFile(name);
    if (!text) {
      ctx_.log->error("scene " + name + ": no such template");
      return nullptr;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
      ctx_.log->error("scene " + name + ": malformed JSON");
      return nullptr;
    }
    cached = m.templates.emplace(name, std::move(doc)).first;
  }
  GameObject holder("", nullptr);
  SceneLoader loader(registry_, *ctx_.resources, ctx_.log);
  if (auto error = loader.build(name, cached->second, holder)) {
    ctx_.log->error("scene " + error->describe());
    return nullptr;
  }
  if (holder.children().size() != 1) {
    ctx_.log->error("scene " + name + ": a template must have exactly one top object, it has " +
                    std::to_string(holder.children().size()));
    return nullptr;
  }
  GameObject& into = parent ? *parent : scene_->root();
  Impl::Busy busy(m);
  return &into.adoptChild(holder.releaseChild(holder.children().front().get()));
}

// ---- destroy and delay ----------------------------------------------------------------

void Engine::destroy(GameObject& object) {
  if (object.destroyRequested()) return;
  if (!object.parent()) {
    ctx_.log->warn("destroy: the root of a scene cannot be destroyed");
    return;
  }
  Lifecycle::markDoomed(object);
  impl_->destroyObjects.push_back(&object);
}

void Engine::destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  impl_->destroyComponents.push_back(&component);
}

void Engine::delay(float seconds, std::function<void()> action) {
  if (!action) return;
  double due = ctx_.gameClock->time() + std::round(static_cast<double>(seconds) * 1e6) / 1e6;
  impl_->delayed.push_back({due, ctx_.gameClock->frameCount(), std::move(action)});
}

void Engine::flushDestroys() {
  Impl& m = *impl_;
  // onDestroy handlers may ask for more; a bounded number of rounds keeps a handler that
  // destroys forever from hanging the frame (the rest waits for the next frame).
  for (int round = 0; round < 8; ++round) {
    if (m.destroyComponents.empty() && m.destroyObjects.empty()) return;
    std::vector<Component*> comps;
    comps.swap(m.destroyComponents);
    std::vector<GameObject*> objs;
    objs.swap(m.destroyObjects);
    for (Component* c : comps) {
      // A component on an object that goes too is handled with its object.
      if (c->object_->destroyRequested()) {
        bool objectQueued = std::find(objs.begin(), objs.end(), c->object_) != objs.end();
        bool ancestorQueued = false;
        for (GameObject* o = c->object_->parent(); o; o = o->parent())
          ancestorQueued = ancestorQueued || std::find(objs.begin(), objs.end(), o) != objs.end();
        if (objectQueued || ancestorQueued) continue;
      }
      m.forget(c);
      Lifecycle::teardown(*c);
      auto& list = c->object_->components_;
      for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
          std::unique_ptr<Component> gone = std::move(*it);
          list.erase(it);
          c->object_->markDirty();
          break;
        }
      }
    }
    for (GameObject* o : objs) {
      // Covered by a doomed ancestor queued in this round.
      bool covered = false;
      for (GameObject* p = o->parent(); p && !covered; p = p->parent())
        covered = std::find(objs.begin(), objs.end(), p) != objs.end();
      if (covered) continue;
      m.forgetSubtree(*o);
      Lifecycle::teardownSubtree(*o);
      if (GameObject* parent = o->parent()) {
        parent->releaseChild(o);  // destroyed here
        redraw_ = true;
      }
    }
  }
}

void Engine::runDelayed() {
  Impl& m = *impl_;
  if (m.delayed.empty()) return;
  double now = ctx_.gameClock->time();
  std::uint64_t frame = ctx_.gameClock->frameCount();
  std::vector<std::function<void()>> due;
  for (auto it = m.delayed.begin(); it != m.delayed.end();) {
    if (it->frame < frame && now >= it->due - 1e-7) {
      due.push_back(std::move(it->action));
      it = m.delayed.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& action : due) {
    try {
      action();
    } catch (const std::exception& e) {
      ctx_.log->error(std::string("delayed action failed: ") + e.what());
    } catch (...) {
      ctx_.log->error("delayed action failed: unknown exception");
    }
  }
}

// ---- the frame ------------------------------------------------------------------------

void Engine::frame(double seconds) {
  Impl& m = *impl_;
  if (m.inFrame) {
    ctx_.log->error("frame: called from inside a frame; ignored");
    return;
  }
  if (!(seconds >= 0)) seconds = 0;  // negative or NaN frame lengths count as empty frames
  m.inFrame = true;
  GameClock& clock = *ctx_.gameClock;
  clock.advance(seconds);
  clock.countFrame();
  if (scene_) {
    GameObject& root = scene_->root();
    auto& comps = m.components;

    // start(): repeated, so that objects made by a start() start before this frame's update.
    for (int pass = 0; pass < 4; ++pass) {
      comps.clear();
      liveComponents(root, comps);
      bool any = false;
      for (Component* c : comps) {
        if (c->started_ || !c->enabledCalled_ || c->destroyRequested_) continue;
        c->started_ = true;
        any = true;
        Lifecycle::call(*c, "start", [&] { c->start(); });
      }
      if (!any) break;
    }

    m.accumulator += seconds;
    // A frame of minutes (the machine slept) would otherwise run thousands of fixed steps
    // in one go; a second's worth is the most one frame catches up.
    if (m.accumulator > kMaxCatchUp) {
      ctx_.log->debug("frame: " + std::to_string(seconds) + " s long; fixed steps capped");
      m.accumulator = kMaxCatchUp;
    }
    const float step = static_cast<float>(kFixedStep);
    while (m.accumulator >= kFixedStep - 1e-9) {
      m.accumulator -= kFixedStep;
      comps.clear();
      liveComponents(root, comps);
      for (Component* c : comps) {
        if (!c->started_ || !c->enabledCalled_ || c->destroyRequested_) continue;
        Lifecycle::call(*c, "fixedUpdate", [&] { c->fixedUpdate(step); });
      }
    }
    if (m.accumulator < 0) m.accumulator = 0;

    comps.clear();
    liveComponents(root, comps);
    const float dt = static_cast<float>(seconds);
    for (Component* c : comps) {
      if (!c->started_ || !c->enabledCalled_ || c->destroyRequested_) continue;
      Lifecycle::call(*c, "update", [&] { c->update(dt); });
    }

    comps.clear();
    liveComponents(root, comps);
    for (Component* c : comps) {
      if (c->routines_.empty()) continue;
      for (auto it = c->routines_.begin(); it != c->routines_.end();) {
        if (c->enabledCalled_ && Lifecycle::ready(*c, *it)) Lifecycle::resume(*c, *it);
        if (it->ended && !it->resuming)
          it = c->routines_.erase(it);
        else
          ++it;
      }
    }
  }

  runDelayed();
  flushDestroys();

  if (m.pendingBuilt) {
    switchTo(std::move(m.pendingBuilt));
  } else if (m.pendingScene) {
    std::string name = *m.pendingScene;
    m.pendingScene.reset();
    if (auto built = buildScene(*this, name)) switchTo(std::move(built));
  }
  if (scene_) {
    m.focus.afterFrame();
    trackLayout();
  }
  // Writes the disk refused are tried again on their timer, from the main thread.
  if (ctx_.prefs) ctx_.prefs->retryPending();
  m.inFrame = false;
}

void Engine::advance(double seconds, double frameSeconds) {
  if (!(frameSeconds > 0)) frameSeconds = 1.0 / 60.0;
  double left = seconds;
  while (left > 1e-9) {
    double step = std::min(frameSeconds, left);
    frame(step);
    left -= step;
  }
}

Focus& Engine::focus() {
  return impl_->focus;
}

void Engine::forEachComponent(const std::function<void(Component&)>& fn) {
  if (!scene_) return;
  Impl::Busy busy(*impl_);
  std::vector<GameObject*> objects;
  Lifecycle::collect(scene_->root(), objects);
  std::vector<Component*> comps;
  for (GameObject* o : objects)
    for (const auto& c : o->components()) comps.push_back(c.get());
  for (Component* c : comps) fn(*c);
}

// ---- input ----------------------------------------------------------------------------

void Engine::keyPressed(const KeyEvent& key) {
  // A phone's back key arrives as Escape too, so it says nothing about a keyboard.
  if (key.key != "Escape") lastInput_ = InputKind::Key;
  if (!scene_) return;
  Impl::Busy busy(*impl_);
  Focus& focus = impl_->focus;
  if (focus.keyBefore(key)) return;
  GameObject* scope = focus.scope();
  std::vector<Component*> comps;
  if (scope) liveComponents(*scope, comps);
  bool handled = false;
  for (Component* c : comps) {
    if (!c->enabledCalled_ || c->destroyRequested_) continue;
    Lifecycle::call(*c, "onKey", [&] { handled = c->onKey(key); });
    if (handled) break;
  }
  if (!handled) focus.keyAfter(key);
}

namespace {

bool underButton(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->getComponent<Button>()) return true;
  return false;
}

// The topmost thing under the point, walking in draw order (later draws on top). A plain
// picture that takes pointer events (a dialog's backdrop) hides what lies under it.
void hitWalk(GameObject& o, Vec2 p, Button*& best, bool& blocked) {
  if (!o.activeSelf() || o.destroyRequested()) return;
  if (o.parent()) {
    Button* b = o.getComponent<Button>();
    if (b && b->isActiveAndEnabled() && b->interactable() && o.containsPoint(p)) {
      best = b;
      blocked = false;
    } else if (!b) {
      Image* img = o.getComponent<Image>();
      if (img && img->raycastTarget() && img->isActiveAndEnabled() && !underButton(o) &&
          o.containsPoint(p)) {
        best = nullptr;
        blocked = true;
      }
    }
  }
  for (const auto& child : o.children()) hitWalk(*child, p, best, blocked);
}

void scrollWalk(GameObject& o, Vec2 p, ScrollRect*& best) {
  if (!o.activeSelf() || o.destroyRequested()) return;
  if (auto* s = o.getComponent<ScrollRect>())
    if (s->isActiveAndEnabled() && s->content && o.containsPoint(p)) best = s;
  for (const auto& child : o.children()) scrollWalk(*child, p, best);
}

}  // namespace

Button* Engine::buttonAt(Vec2 p) const {
  GameObject* scope = scene_ ? impl_->focus.scope() : nullptr;
  if (!scope) return nullptr;
  Button* best = nullptr;
  bool blocked = false;
  hitWalk(*scope, p, best, blocked);
  return blocked ? nullptr : best;
}

ScrollRect* Engine::scrollRectAt(Vec2 p) const {
  GameObject* scope = scene_ ? impl_->focus.scope() : nullptr;
  if (!scope) return nullptr;
  ScrollRect* best = nullptr;
  scrollWalk(*scope, p, best);
  return best;
}

namespace {
void setStateSafely(Button* b, ButtonState s) {
  if (b) Lifecycle::call(*b, "setState", [&] { b->setState(s); });
}
}  // namespace

void Engine::pointerDown(Vec2 p) {
  lastInput_ = InputKind::Pointer;
  Impl& m = *impl_;
  Impl::Busy busy(m);
  if (scene_ && m.focus.anyOpen()) {
    // Inside the top layer is anything of it under the point: a button or its own panels.
    Button* best = nullptr;
    bool blocked = false;
    hitWalk(*m.focus.scope(), p, best, blocked);
    if (m.focus.pointerDownOutside(best || blocked)) {
      m.down = true;  // the release that follows presses nothing
      m.downTime = ctx_.gameClock->time();
      m.pressed = nullptr;
      m.dragScroll = nullptr;
      m.dragging = false;
      return;
    }
  } else {
    m.focus.pointerDownOutside(true);
  }
  m.down = true;
  m.downTime = ctx_.gameClock->time();
  m.lastPoint = p;
  m.dragDistance = 0;
  m.dragging = false;
  m.dragScroll = scrollRectAt(p);
  Button* b = buttonAt(p);
  if (m.hovered && m.hovered != b) setStateSafely(m.hovered, ButtonState::Normal);
  m.hovered = b;
  m.pressed = b;
  setStateSafely(b, ButtonState::Pressed);
}

void Engine::pointerMove(Vec2 p) {
  Impl& m = *impl_;
  Impl::Busy busy(m);
  if (m.down && m.dragScroll) {
    float dy = p.y - m.lastPoint.y;
    m.dragDistance += std::fabs(dy);
    // A drag of a few units turns a press into a scroll of the view under it.
    if (!m.dragging && m.dragDistance > 12) {
      m.dragging = true;
      setStateSafely(m.pressed, ButtonState::Normal);
      m.pressed = nullptr;
    }
    if (m.dragging) {
      ScrollRect* s = m.dragScroll;
      Lifecycle::call(*s, "scroll", [&] { s->scrollBy(dy); });
    }
  }
  m.lastPoint = p;
  if (m.dragging) return;
  Button* b = buttonAt(p);
  if (m.down) {
    if (m.pressed)
      setStateSafely(m.pressed, b == m.pressed ? ButtonState::Pressed : ButtonState::Normal);
    return;
  }
  if (b != m.hovered) {
    setStateSafely(m.hovered, ButtonState::Normal);
    setStateSafely(b, ButtonState::Highlighted);
    m.hovered = b;
  }
}

void Engine::pointerUp(Vec2 p) {
  Impl& m = *impl_;
  Impl::Busy busy(m);
  Button* b = m.dragging ? nullptr : buttonAt(p);
  Button* pressed = m.pressed;
  m.down = false;
  m.dragging = false;
  m.dragScroll = nullptr;
  m.pressed = nullptr;
  if (pressed && pressed == b) {
    setStateSafely(pressed, ButtonState::Highlighted);
    m.hovered = pressed;
    Lifecycle::call(*pressed, "click", [&] { pressed->click(); });
    return;
  }
  setStateSafely(pressed, ButtonState::Normal);
  if (b != m.hovered) setStateSafely(m.hovered, ButtonState::Normal);
  setStateSafely(b, ButtonState::Highlighted);
  m.hovered = b;
}

void Engine::scroll(Vec2 p, float delta) {
  Impl::Busy busy(*impl_);
  if (ScrollRect* s = scrollRectAt(p)) Lifecycle::call(*s, "scroll", [&] { s->scrollBy(delta); });
}

bool Engine::click(GameObject& object, std::string* whyNot) {
  auto refuse = [&](const char* why) {
    if (whyNot) *whyNot = why;
    return false;
  };
  Button* b = object.getComponent<Button>();
  if (!b) return refuse("no button");
  if (!object.activeInHierarchy() || !b->isActiveAndEnabled() || object.destroyRequested())
    return refuse("inactive");
  if (!b->interactable()) return refuse("not interactable");
  Impl::Busy busy(*impl_);
  setStateSafely(b, ButtonState::Pressed);
  Lifecycle::call(*b, "click", [&] { b->click(); });
  // The click may have destroyed or disabled the button; the state follows only when live.
  if (!b->destroyRequested()) setStateSafely(b, ButtonState::Normal);
  return true;
}

double Engine::pointerHeldSeconds() const {
  return impl_->down ? ctx_.gameClock->time() - impl_->downTime : 0.0;
}

// ---- redraw tracking ------------------------------------------------------------------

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
