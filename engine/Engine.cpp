// The engine's scenes: construction, loading a scene (at once or at the end of the frame),
// the switch from one scene to the next, and templates copied into the running scene.
// The rest of the Engine lives beside it, one idea a file: EngineFrame.cpp (the phases of
// a frame), EngineDestroy.cpp (deferred destroys, delayed actions, the end-of-frame
// switch), EngineInput.cpp (key and pointer dispatch), EngineRedraw.cpp (redraw tracking).
#include "engine/Engine.h"

#include "engine/EngineImpl.h"
#include "engine/Lifecycle.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"

namespace engine {

// Parents come before their children, and an inactive or doomed object cuts off its whole subtree.
// Appends without clearing, so callers that reuse a vector empty it first.
void liveComponents(GameObject& root, std::vector<Component*>& out) {
  if (!root.activeSelf() || root.destroyRequested()) return;
  for (const auto& c : root.components())
    if (c->isActiveAndEnabled()) out.push_back(c.get());
  for (const auto& child : root.children()) liveComponents(*child, out);
}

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
  // Both trees go while ctx_ still points at the fallback log and clock, which die later with
  // impl_.
  scene_.reset();
  impl_->pendingBuilt.reset();
  // Only pointers that still lead to this engine are cleared; a log or clock supplied from outside
  // stays in the context.
  if (ctx_.engine == this) ctx_.engine = nullptr;
  if (ctx_.log == &impl_->fallbackLog) ctx_.log = nullptr;
  if (ctx_.gameClock == &impl_->fallbackClock) ctx_.gameClock = nullptr;
}

std::string Engine::sceneName() const {
  return scene_ ? scene_->name() : std::string();
}

std::unique_ptr<Scene> Engine::buildScene(const std::string& name) {
  if (!ctx_.resources) {
    ctx_.log->error("scene " + name + ": no resources to load it from");
    return nullptr;
  }
  // Built apart from scene_, so a failed load drops the half-built tree and leaves the running one
  // untouched.
  auto scene = std::make_unique<Scene>(name, *this);
  SceneLoader loader(registry_, *ctx_.resources, ctx_.log);
  if (auto error = loader.buildByName(name, scene->root())) {
    ctx_.log->error("scene " + error->describe() + " (the current scene stays)");
    return nullptr;
  }
  return scene;
}

bool Engine::loadSceneNow(const std::string& name) {
  auto built = buildScene(name);
  if (!built) return false;
  if (impl_->inFrame || impl_->busy > 0) {
    // Never tear a scene down under a running handler: switch at the end of the frame.
    impl_->pendingBuilt = std::move(built);
    // The latest request wins: endOfFrame() looks at pendingBuilt first, and an older name must
    // not linger behind it.
    impl_->pendingScene.reset();
    // True here means the scene was built; scene() still returns the old one until the switch.
    return true;
  }
  switchTo(std::move(built));
  return true;
}

// Keeps just the name. The file is read in endOfFrame(), so a bad one shows up there as a log
// line, not here.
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
  // What follows refers to the old tree. The destroy lists hold raw pointers that would dangle
  // after scene_.reset(), and requests made during the teardown are dropped too.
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
  // Handlers woken below may call loadSceneNow(); with busy raised it queues the new scene instead
  // of re-entering this function.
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
    // With exceptions turned off, bad JSON comes back as a discarded value, and it is not cached,
    // so the next call reads the file again.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
      ctx_.log->error("scene " + name + ": malformed JSON");
      return nullptr;
    }
    cached = m.templates.emplace(name, std::move(doc)).first;
  }
  // A detached parent for the copy: on any error below, the partial tree dies with it and the
  // scene never sees it.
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
  // Ownership leaves the holder before it goes out of scope.
  return &into.adoptChild(holder.releaseChild(holder.children().front().get()));
}

void Engine::forEachComponent(const std::function<void(Component&)>& fn) {
  if (!scene_) return;
  Impl::Busy busy(*impl_);
  std::vector<GameObject*> objects;
  Lifecycle::collect(scene_->root(), objects);
  // The full list is taken before the first call, so fn may add components (not visited in this
  // walk) or request destroys, which wait for the end of a frame and leave these pointers valid.
  std::vector<Component*> comps;
  for (GameObject* o : objects)
    for (const auto& c : o->components()) comps.push_back(c.get());
  for (Component* c : comps) fn(*c);
}

}  // namespace engine
