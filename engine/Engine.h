// The engine: owns the current scene and runs the frame. One frame is
//   input already queued -> start() of new components -> fixed steps (0.02 s, accumulated,
//   several or none) -> update() -> routines -> deferred destroys -> scene switch.
// Drawing is the renderer's job, done only when needsRedraw() says so.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Context.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace engine {

class Button;
class Focus;
class ScrollRect;

// What the player used last: the game shows its key hints to keyboard players only.
enum class InputKind { None, Key, Pointer };

class Engine {
 public:
  static constexpr float kCanvasWidth = 720;
  static constexpr float kCanvasHeight = 1280;
  static constexpr double kFixedStep = 0.02;
  // The most game time one frame's fixed steps catch up (50 steps).
  static constexpr double kMaxCatchUp = 1.0;

  // Sets ctx.engine to this engine and registers the engine's own components.
  explicit Engine(Context& ctx);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Context& ctx() const { return ctx_; }
  ComponentRegistry& registry() { return registry_; }

  // Loads a scene at once, replacing the current one (start-up and tests). False, with a
  // log line, when the file is missing or bad; the current scene then stays. Called from a
  // handler (in a frame, an input or a wake-up), the file is checked at once but the switch
  // waits for the end of the frame, so the tree under the handler stays alive.
  bool loadSceneNow(const std::string& name);
  // Asks for a scene switch at the end of the current frame.
  void loadScene(const std::string& name);
  // The scene on screen, or null before the first load.
  Scene* scene() const { return scene_.get(); }
  // Its name, empty before the first load.
  std::string sceneName() const;

  // Copies the template `name` under `parent` (the scene root when null) and returns the
  // copy's top object, live at once (awake/onEnable called); null with a log line on error.
  GameObject* instantiate(const std::string& name, GameObject* parent = nullptr);
  // Requests destruction of an object (and its subtree) or a component at the end of the frame.
  void destroy(GameObject& object);
  void destroy(Component& component);
  // Calls `action` after `seconds` of game time, unless the scene changes first.
  void delay(float seconds, std::function<void()> action);

  // Runs one frame of `seconds` of game time.
  void frame(double seconds);
  // Runs frames of `frameSeconds` until `seconds` of game time have passed.
  void advance(double seconds, double frameSeconds = 1.0 / 60.0);

  // Delivers a key to the live components in tree order: those of the topmost modal layer
  // when one is open, else the scene's (see Focus for what the layers and the ring take).
  void keyPressed(const KeyEvent& key);
  // Pointer in canvas units (origin at the centre, y up): press, move, release.
  void pointerDown(Vec2 canvasPoint);
  void pointerMove(Vec2 canvasPoint);
  void pointerUp(Vec2 canvasPoint);
  // Scroll wheel or drag over a scroll view, in canvas units (positive: content moves up).
  void scroll(Vec2 canvasPoint, float delta);
  // Presses a button object directly (pointer down and up on it). Fails with a reason when
  // the object has no Button, is inactive in the hierarchy or not interactable.
  bool click(GameObject& object, std::string* whyNot = nullptr);
  // The kind of the last key or pointer press, None before the first (Escape, which a
  // phone's back key also sends, leaves it as it was).
  InputKind lastInput() const { return lastInput_; }
  // Whether the last press was a pointer's (a tap or a click) rather than a key's.
  bool lastInputWasPointer() const { return lastInput_ == InputKind::Pointer; }
  // Seconds the pointer has been held down, 0 when it is up (long presses).
  double pointerHeldSeconds() const;
  // The button a press at this canvas point would reach (topmost live interactable one, not
  // hidden by a picture drawn above it that takes pointer events, inside the topmost modal
  // layer when one is open), or null.
  Button* buttonAt(Vec2 canvasPoint) const;
  // The topmost live scroll view under the point, or null.
  ScrollRect* scrollRectAt(Vec2 canvasPoint) const;

  // Whether something visible changed or moves since the last clearRedraw().
  bool needsRedraw() const;
  void clearRedraw();
  // Components that animate call this each frame they move.
  void requestRedraw() { redraw_ = true; }
  // A component that counts or waits on something in its frame update (a running clock, a
  // draw on a worker thread) asks for the next frame soon; without such a request, nothing
  // moving and no routine running, a window sleeps until the next input.
  void keepAwake() { keepAwake_ = true; }
  // Whether a component asked since the last call (the window's loop).
  bool takeKeepAwake() { return std::exchange(keepAwake_, false); }

  // The game asked to quit (the back key on the start screen).
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // The modal layers open over the screen and the keyboard focus ring.
  Focus& focus();

  // Calls `fn` for every component of the scene in tree order (live or not).
  void forEachComponent(const std::function<void(Component&)>& fn);

 private:
  // Scenes (Engine.cpp).
  std::unique_ptr<Scene> buildScene(const std::string& name);
  void switchTo(std::unique_ptr<Scene> next);
  // The phases of a frame (EngineFrame.cpp).
  void runStarts();
  // The number of fixed steps run.
  int runFixedSteps(double seconds);
  void runUpdates(float seconds);
  // The number of routines resumed.
  int runRoutines();
  // Delayed actions, destroys, then the scene switch (EngineDestroy.cpp).
  void endOfFrame();
  void flushDestroys();
  void runDelayed();
  // Redraw tracking (EngineRedraw.cpp).
  void trackLayout();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Context& ctx_;
  ComponentRegistry registry_;
  std::unique_ptr<Scene> scene_;
  bool redraw_ = true;
  bool keepAwake_ = false;
  bool quit_ = false;
  InputKind lastInput_ = InputKind::None;
};

}  // namespace engine
