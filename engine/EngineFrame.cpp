// The phases of one frame, in order: advance the game clock, start() of components that
// became live, fixed steps of 0.02 s from an accumulator, update(), routines, then the end
// of the frame (EngineDestroy.cpp) and layout tracking (EngineRedraw.cpp).
// Every phase walks a snapshot of the live components and re-checks each one before calling
// it, since handlers may add, hide or destroy anything while the phase runs.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/EngineImpl.h"
#include "engine/Lifecycle.h"
#include "engine/PrefStore.h"

namespace engine {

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
  int steps = 0, resumed = 0;
  if (scene_) {
    runStarts();
    steps = runFixedSteps(seconds);
    runUpdates(static_cast<float>(seconds));
    resumed = runRoutines();
  }
  endOfFrame();
  if (scene_) {
    m.focus.afterFrame();
    trackLayout();
    // The window may sleep only after a frame that ran a fixed step and in which nothing
    // changed and no routine went on: a frame shorter than a step runs none, and a routine
    // that ends may have just set off a glide that the next steps move. Movers in update()
    // ask for frames themselves.
    const bool settled = steps > 0 && resumed == 0 && !needsRedraw();
    if (!settled) keepAwake_ = true;
  }
  // Writes the disk refused are tried again on their timer, from the main thread.
  if (ctx_.prefs) ctx_.prefs->retryPending(ctx_.gameClock->time());
  m.inFrame = false;
}

void Engine::runStarts() {
  auto& comps = impl_->components;
  // Repeated, so that objects made by a start() start before this frame's update.
  for (int pass = 0; pass < 4; ++pass) {
    comps.clear();
    liveComponents(scene_->root(), comps);
    bool any = false;
    for (Component* c : comps) {
      if (c->started_ || !c->enabledCalled_ || c->destroyRequested_) continue;
      c->started_ = true;
      any = true;
      Lifecycle::call(*c, "start", [&] { c->start(); });
    }
    if (!any) break;
  }
}

int Engine::runFixedSteps(double seconds) {
  Impl& m = *impl_;
  auto& comps = m.components;
  m.accumulator += seconds;
  // A frame of minutes (the machine slept) would otherwise run thousands of fixed steps
  // in one go; a second's worth is the most one frame catches up.
  if (m.accumulator > kMaxCatchUp) {
    ctx_.log->debug("frame: " + std::to_string(seconds) + " s long; fixed steps capped");
    m.accumulator = kMaxCatchUp;
  }
  const float step = static_cast<float>(kFixedStep);
  int steps = 0;
  while (m.accumulator >= kFixedStep - 1e-9) {
    m.accumulator -= kFixedStep;
    ++steps;
    comps.clear();
    liveComponents(scene_->root(), comps);
    for (Component* c : comps) {
      if (!c->started_ || !c->enabledCalled_ || c->destroyRequested_) continue;
      Lifecycle::call(*c, "fixedUpdate", [&] { c->fixedUpdate(step); });
    }
  }
  if (m.accumulator < 0) m.accumulator = 0;
  return steps;
}

void Engine::runUpdates(float seconds) {
  auto& comps = impl_->components;
  comps.clear();
  liveComponents(scene_->root(), comps);
  for (Component* c : comps) {
    if (!c->started_ || !c->enabledCalled_ || c->destroyRequested_) continue;
    Lifecycle::call(*c, "update", [&] { c->update(seconds); });
  }
}

int Engine::runRoutines() {
  int resumed = 0;
  auto& comps = impl_->components;
  comps.clear();
  liveComponents(scene_->root(), comps);
  for (Component* c : comps) {
    if (c->routines_.empty()) continue;
    for (auto it = c->routines_.begin(); it != c->routines_.end();) {
      if (c->enabledCalled_ && Lifecycle::ready(*c, *it)) {
        Lifecycle::resume(*c, *it);
        ++resumed;
      }
      if (it->ended && !it->resuming)
        it = c->routines_.erase(it);
      else
        ++it;
    }
  }
  return resumed;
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

}  // namespace engine
