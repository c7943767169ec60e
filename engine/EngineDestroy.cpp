// The end of a frame: destroy requests (deferred to the end of the frame, children with
// their parents, onDestroy handlers that ask for more handled in bounded rounds), delayed
// actions due by game time, then the scene switch that a handler asked for.
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/EngineImpl.h"
#include "engine/Lifecycle.h"

namespace engine {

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
      Lifecycle::teardown(*c);
      auto& list = c->object_->components_;
      for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
          c->slot_.releaseEarly();  // its handles read null before its destructor runs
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

void Engine::endOfFrame() {
  Impl& m = *impl_;
  runDelayed();
  flushDestroys();
  if (m.pendingBuilt) {
    switchTo(std::move(m.pendingBuilt));
  } else if (m.pendingScene) {
    std::string name = *m.pendingScene;
    m.pendingScene.reset();
    if (auto built = buildScene(name)) switchTo(std::move(built));
  }
}

}  // namespace engine
