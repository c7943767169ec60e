// Internal to the engine: the loop's private state, shared by the files that make up the
// Engine (Engine.cpp scenes and templates, EngineFrame.cpp the phases of a frame,
// EngineDestroy.cpp deferred destroys, delays and the end-of-frame switch, EngineInput.cpp
// key and pointer dispatch, EngineRedraw.cpp redraw tracking). Game code never includes it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Focus.h"
#include "engine/Handle.h"
#include "engine/Log.h"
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
  // Destroy requests of this frame. Raw pointers are safe here: nothing is freed before
  // flushDestroys() takes them, and a scene switch clears them.
  std::vector<GameObject*> destroyObjects;
  std::vector<Component*> destroyComponents;

  struct Delayed {
    double due;
    std::uint64_t frame;
    std::function<void()> action;
  };
  std::vector<Delayed> delayed;

  // Pointer routing. Handles: a click may close the dialog that holds these buttons.
  bool down = false;
  double downTime = 0;
  Vec2 lastPoint;
  float dragDistance = 0;
  bool dragging = false;
  Handle<Button> pressed;
  Handle<Button> hovered;
  Handle<ScrollRect> dragScroll;

  // Redraw tracking.
  const Scene* drawnScene = nullptr;
  unsigned long long drawnVersion = 0;
  std::size_t layoutHash = 0;

  std::map<std::string, nlohmann::json> templates;  // parsed once, copied many times

  Focus focus;  // the modal layers and the focus ring

  // Reused snapshot: an idle frame allocates nothing.
  std::vector<Component*> components;

  // Marks a stretch in which handlers run outside a frame: a scene switch asked for there
  // waits for the end of the next frame, so the tree under the handler stays alive.
  struct Busy {
    explicit Busy(Impl& m) : m_(m) { ++m_.busy; }
    ~Busy() { --m_.busy; }
    Impl& m_;
  };
};

// Live components of the tree at `root` in tree order, skipping inactive subtrees.
void liveComponents(GameObject& root, std::vector<Component*>& out);

}  // namespace engine
