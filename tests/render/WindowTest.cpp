// The window on SDL's dummy video driver: key names, mouse and touch mapped to the canvas,
// the loop's idle behaviour, closing, and the screens' captures.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/HeadlessScreen.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/Window.h"
#include "tests/render/RenderFixture.h"

namespace rendertest {
namespace {

// Remembers the keys that reach the scene.
class KeyRecorder : public engine::Component {
 public:
  const char* typeName() const override { return "KeyRecorder"; }
  bool onKey(const engine::KeyEvent& key) override {
    keys.push_back(key.key);
    return false;
  }
  std::vector<std::string> keys;
};

// Counts down in its frame update, as the answer clock does, while `running`.
class Countdown : public engine::Component {
 public:
  const char* typeName() const override { return "Countdown"; }
  void update(float dt) override {
    if (!running) return;
    left -= dt;
    engine().keepAwake();
  }
  bool running = true;
  float left = 10;
};

// Slides its object one unit right per fixed step, `steps` times, as a menu glide does, and
// counts the frames the loop runs after it stopped.
class FixedMover : public engine::Component {
 public:
  const char* typeName() const override { return "FixedMover"; }
  engine::Task goAfterWait() {
    co_await engine::wait(wait);
    go = true;
  }
  void fixedUpdate(float) override {
    if (!go || moved >= steps) return;
    ++moved;
    gameObject().transform().localPosition.x += 1;
    gameObject().markDirty();
  }
  void update(float) override {
    if (!go && !waiting) {
      waiting = true;
      startRoutine(goAfterWait());
    }
    framesStill += go && moved >= steps;
  }
  float wait = 0;  // seconds before it sets off (set by a routine, as the menu's glide is)
  bool go = true;
  bool waiting = false;
  int steps = 40;
  int moved = 0;
  int framesStill = 0;
};

struct KeyCase {
  int keycode;
  int scancode;
  const char* name;
};

TEST(WindowKeys, NamesOfTheKeysTheGameKnows) {
  const KeyCase cases[] = {
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "Escape"},
      {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, "Escape"},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, "Return"},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, "Return"},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, "Backspace"},
      {SDLK_0, SDL_SCANCODE_0, "0"},
      {SDLK_7, SDL_SCANCODE_7, "7"},
      {SDLK_AMPERSAND, SDL_SCANCODE_1, "1"},  // the top row of a French keyboard
      {SDLK_KP_0, SDL_SCANCODE_KP_0, "0"},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, "9"},
      {SDLK_PERIOD, SDL_SCANCODE_PERIOD, "."},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, "."},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, "Left"},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, "Right"},
      {SDLK_UP, SDL_SCANCODE_UP, "Up"},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, "Down"},
      {SDLK_a, SDL_SCANCODE_A, "A"},
      {SDLK_z, SDL_SCANCODE_Z, "Z"},
      {SDLK_F1, SDL_SCANCODE_F1, ""},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::Window::keyName(c.keycode, c.scancode), c.name) << c.keycode;
}

class WindowTest : public RenderTest {
 protected:
  void SetUp() override {
    engine->registry().add<KeyRecorder>();
    engine->registry().add<Countdown>();
    engine->registry().add<FixedMover>();
    openWindow();
  }
  // A new window (a closed one's loop does not run again).
  void openWindow() {
    window.reset();
    window = std::make_unique<engine::Window>(*engine, *renderer);
    engine::WindowOptions options;
    options.width = 450;
    options.height = 800;
    options.software = true;
    ASSERT_TRUE(window->open(options)) << errors();
  }
  void TearDown() override { window.reset(); }

  // A scene with a button at canvas (0, 300), 200 x 100, that counts its clicks.
  void loadButtonScene() {
    loadObjects(R"([{"name": "Keys", "components": [{"type": "KeyRecorder"}]},
                    {"name": "B", "position": [0, 300, 0], "size": [200, 100],
                     "components": [{"type": "Image", "color": "#FF0000"}, {"type": "Button"}]}])");
    obj("B").getComponent<engine::Button>()->addListener([this] { ++clicks; });
  }

  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    window->handleEvent(e);
    engine->frame(1.0 / 60);
  }

  void finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    window->handleEvent(e);
    engine->frame(1.0 / 60);
  }

  void key(SDL_Keycode sym, SDL_Scancode scan, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.repeat = repeat;
    window->handleEvent(e);
  }

  // Runs the loop for about `seconds`, then closes the window.
  void runFor(double seconds) {
    SDL_TimerID timer = SDL_AddTimer(
        static_cast<Uint32>(seconds * 1000),
        [](Uint32, void*) -> Uint32 {
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
          return 0;
        },
        nullptr);
    ASSERT_NE(timer, 0) << SDL_GetError();
    EXPECT_EQ(window->run(), 0);
    // A loop that ended early leaves its quit to come: it must not end another test's loop.
    SDL_RemoveTimer(timer);
    SDL_FlushEvent(SDL_QUIT);
  }

  // Runs the loop over a FixedMover that sets off after `wait` seconds.
  void glidesToItsEnd(float wait);

  std::unique_ptr<engine::Window> window;
  int clicks = 0;
};

TEST_F(WindowTest, WindowPointsMapToCanvasUnits) {
  loadButtonScene();
  // 450 x 800 shows the canvas at 0.625: the centre is (225, 400), the top left (0, 0).
  const engine::Vec2 centre = window->toCanvas(225, 400);
  EXPECT_NEAR(centre.x, 0, 0.01);
  EXPECT_NEAR(centre.y, 0, 0.01);
  const engine::Vec2 corner = window->toCanvas(0, 0);
  EXPECT_NEAR(corner.x, -360, 0.01);
  EXPECT_NEAR(corner.y, 640, 0.01);
}

TEST_F(WindowTest, MouseClickPressesTheButtonUnderIt) {
  loadButtonScene();
  const int bx = 225, by = static_cast<int>(400 - 300 * 0.625);
  mouse(SDL_MOUSEBUTTONDOWN, bx, by);
  EXPECT_EQ(obj("B").getComponent<engine::Button>()->state(), engine::ButtonState::Pressed);
  mouse(SDL_MOUSEBUTTONUP, bx, by);
  EXPECT_EQ(clicks, 1);
  // A click below the button misses it.
  mouse(SDL_MOUSEBUTTONDOWN, bx, by + 60);
  mouse(SDL_MOUSEBUTTONUP, bx, by + 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, TouchActsAsThePointerAndItsMouseCopyIsIgnored) {
  loadButtonScene();
  const float fx = 0.5f, fy = (400 - 300 * 0.625f) / 800;
  finger(SDL_FINGERDOWN, fx, fy);
  // The mouse event SDL makes from the same touch must not press a second time.
  SDL_Event copy{};
  copy.type = SDL_MOUSEBUTTONDOWN;
  copy.button.which = SDL_TOUCH_MOUSEID;
  copy.button.button = SDL_BUTTON_LEFT;
  copy.button.x = 225;
  copy.button.y = 212;
  window->handleEvent(copy);
  // A second finger is not the pointer.
  finger(SDL_FINGERDOWN, 0.1f, 0.9f, 2);
  finger(SDL_FINGERUP, 0.1f, 0.9f, 2);
  finger(SDL_FINGERUP, fx, fy);
  copy.type = SDL_MOUSEBUTTONUP;
  window->handleEvent(copy);
  engine->frame(1.0 / 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, KeysReachTheScene) {
  loadButtonScene();
  key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  key(SDLK_KP_5, SDL_SCANCODE_KP_5);
  key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true);  // held down: repeats
  key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);        // held down: once only
  key(SDLK_F5, SDL_SCANCODE_F5);                      // unknown to the game
  auto* rec = obj("Keys").getComponent<KeyRecorder>();
  EXPECT_EQ(rec->keys, (std::vector<std::string>{"Escape", "5", "Backspace"}));
}

TEST_F(WindowTest, IdleScreenIsDrawnOnceAndThenSleeps) {
  loadObjects(R"([{"name": "T", "size": [400, 100],
                   "components": [{"type": "Text", "text": "Idle"}]}])");
  runFor(1.0);
  EXPECT_EQ(window->stats().draws, 1u);
  // The first frame, the one after it that finds nothing changed, and the quit event's.
  EXPECT_LE(window->stats().frames, 3u);
}

TEST_F(WindowTest, ACountdownKeepsTheLoopAtFrameRateOnlyWhileItRuns) {
  loadObjects(R"([{"name": "C", "size": [400, 100],
                   "components": [{"type": "Text", "text": "Clock"}, {"type": "Countdown"}]}])");
  auto* clock = obj("C").getComponent<Countdown>();
  runFor(0.5);
  EXPECT_GE(window->stats().frames, 20u);
  EXPECT_LT(clock->left, 9.7f);
  // Stopped, it no longer keeps the loop awake.
  clock->running = false;
  const auto before = window->stats().frames;
  runFor(0.5);
  EXPECT_LE(window->stats().frames - before, 4u);
}

// 40 steps are 0.8 s of game time; frames shorter than a step run none, and neither such a
// frame nor the end of the routine that set the glide off may put the loop to sleep.
void WindowTest::glidesToItsEnd(float wait) {
  loadObjects(R"([{"name": "M", "size": [100, 100],
                   "components": [{"type": "Image", "color": "#FF0000"}, {"type": "FixedMover"}]}])");
  auto* mover = obj("M").getComponent<FixedMover>();
  mover->wait = wait;
  mover->go = wait == 0;
  runFor(2.0);
  EXPECT_EQ(mover->moved, 40);
  EXPECT_EQ(obj("M").transform().localPosition.x, 40.0f);
  // Once still, the loop sleeps again (awake, it would run some 60 more frames).
  EXPECT_LE(mover->framesStill, 4);
}

TEST_F(WindowTest, WhatMovesInFixedStepsKeepsTheLoopAwakeUntilItStops) {
  glidesToItsEnd(0);
}

TEST_F(WindowTest, AGlideSetOffByARoutineRunsToItsEnd) {
  glidesToItsEnd(0.3f);  // as the menu's glide starts after its delay
}

TEST_F(WindowTest, AnimationRunsAtFrameRateAndIsDrawn) {
  loadObjects(R"([{"name": "P", "size": [100, 100],
                   "components": [{"type": "Image", "color": "#FF0000"},
                     {"type": "Animation", "playOnEnable": "pulse",
                      "clips": {"pulse": {"duration": 0.5, "loop": true,
                        "tracks": [{"property": "scale", "from": [1,1,1], "to": [2,2,1]}]}}}]}])");
  runFor(0.6);
  EXPECT_GE(window->stats().frames, 25u);
  EXPECT_GE(window->stats().draws, 25u);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheLoopCleanly) {
  loadButtonScene();
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(window->sdlWindow());
  SDL_PushEvent(&close);
  EXPECT_EQ(window->run(), 0);
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(WindowTest, WindowIsTheScreenWhileOpen) {
  ASSERT_NE(ctx.screen, &screen);
  EXPECT_EQ(ctx.screen->width(), 450);
  EXPECT_EQ(ctx.screen->height(), 800);
  ctx.screen->setKeepAwake(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  ctx.screen->setKeepAwake(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  window.reset();
  EXPECT_EQ(ctx.screen, &screen);
}

TEST_F(WindowTest, WindowCaptureReadsWhatIsShownFromTheBottomLeft) {
  // Red top half, blue bottom half of the canvas.
  loadObjects(R"([{"name": "Top", "position": [0, 320, 0], "size": [720, 640],
                   "components": [{"type": "Image", "color": "#FF0000"}]},
                  {"name": "Bottom", "position": [0, -320, 0], "size": [720, 640],
                   "components": [{"type": "Image", "color": "#0000FF"}]}])");
  auto whole = ctx.screen->capture();
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->width, 450);
  EXPECT_EQ(whole->height, 800);
  EXPECT_EQ(pixel(*whole, 225, 100), kRed);
  EXPECT_EQ(pixel(*whole, 225, 700), kBlue);
  auto region = ctx.screen->capture(0, 0, 450, 100);
  ASSERT_TRUE(region.has_value());
  EXPECT_EQ(region->height, 100);
  EXPECT_EQ(pixel(*region, 10, 10), kBlue);
}

TEST_F(WindowTest, ResizedWindowKeepsTheCanvasShapeWithBars) {
  loadObjects(R"([{"name": "Canvas", "size": [720, 1280],
                   "components": [{"type": "Image", "color": "#FFFFFF"}]}])");
  SDL_SetWindowSize(window->sdlWindow(), 800, 800);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  window->handleEvent(resized);
  EXPECT_EQ(ctx.screen->width(), 800);
  auto shot = ctx.screen->capture();
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, 800);
  EXPECT_EQ(pixel(*shot, 100, 400), kBlack);  // 450 wide canvas in the middle
  EXPECT_EQ(pixel(*shot, 400, 400), kWhite);
  // Pointers follow the new fit: the window's centre is still the canvas origin.
  const engine::Vec2 centre = window->toCanvas(400, 400);
  EXPECT_NEAR(centre.x, 0, 0.01);
  EXPECT_NEAR(centre.y, 0, 0.01);
  EXPECT_NEAR(window->toCanvas(175, 0).x, -360, 0.6);
}

TEST(WindowSound, NoAudioDeviceStaysSilent) {
  // An audio system that cannot start must neither stop the game nor make noise about it.
  const char* before = SDL_getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  SDL_setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
  {
    engine::MixerAudio audio;
    auto clip = std::make_shared<engine::Sound>();
    clip->name = "click";
    clip->bytes = "RIFF not really a wave";
    audio.play(clip);
    audio.play(clip, 0.5f);
    EXPECT_EQ(audio.playCount(), 2);
  }
  SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

TEST_F(RenderTest, HeadlessCaptureDrawsTheSceneAtTheScreenSize) {
  loadObjects(R"([{"name": "Top", "position": [0, 320, 0], "size": [720, 640],
                   "components": [{"type": "Image", "color": "#FF0000"}]}])");
  engine::HeadlessScreen headless(*renderer, *engine);
  headless.setSize(360, 640);
  auto whole = headless.capture();
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->width, 360);
  EXPECT_EQ(whole->height, 640);
  EXPECT_EQ(pixel(*whole, 180, 100), kRed);
  EXPECT_EQ(pixel(*whole, 180, 500), kBlack);
  // 1024-wide regions of a narrower screen are clipped; y counts from the bottom.
  auto top = headless.capture(0, 540, 1024, 100);
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(top->width, 360);
  EXPECT_EQ(top->height, 100);
  EXPECT_EQ(pixel(*top, 10, 50), kRed);
  EXPECT_FALSE(headless.capture(400, 0, 10, 10).has_value());
}

}  // namespace
}  // namespace rendertest
