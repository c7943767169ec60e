// The one object through which the game reaches the platform's services and its session
// (the class-wide values of the run). The application (or a test) builds one and makes it
// current; static game classes reach it with engine::context(), components with ctx().
#pragma once

#include "engine/Session.h"

namespace engine {

class Log;
class PrefStore;
class Resources;
class Settings;
struct AppInfo;
class GameClock;
class WallClock;
class Random;
class Http;
class Os;
class Audio;
class Screen;
class Speech;
class Engine;

struct Context {
  Log* log = nullptr;
  PrefStore* prefs = nullptr;
  Resources* resources = nullptr;
  Settings* settings = nullptr;
  AppInfo* app = nullptr;
  GameClock* gameClock = nullptr;
  WallClock* wallClock = nullptr;
  Random* random = nullptr;
  Http* http = nullptr;
  Os* os = nullptr;
  Audio* audio = nullptr;
  Screen* screen = nullptr;
  Speech* speech = nullptr;  // may be null until speech exists
  Engine* engine = nullptr;
  // The game's class-wide values, owned here: a new context starts from the defaults.
  Session session;
  // How much larger than their own size texts are drawn (the player's large-text switch).
  float textScale = 1.0f;
};

// The current context; aborts with a message when none was set (a programming error).
Context& context();
// Whether a context is current.
bool hasContext();
// Makes `ctx` current (null clears it). Tests set their own.
void setContext(Context* ctx);
// The current context's session; aborts like context() when none is current.
inline Session& session() {
  return context().session;
}

}  // namespace engine
