#include "app/QuitSignals.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace valomir {

namespace {

volatile sig_atomic_t windowTarget = 0;

// Only async-signal-safe work here: close() is; SDL_PushEvent is what SDL's own quit
// handler calls from a signal.
void onQuitSignal(int) {
  if (windowTarget) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  } else {
    ::close(STDIN_FILENO);
  }
}

}  // namespace

void installQuitSignals(QuitTarget target) {
  windowTarget = target == QuitTarget::Window ? 1 : 0;
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read of stdin that the signal interrupts returns, so the driver sees
  // the end of its input at once. SA_RESETHAND: a second signal takes its default course.
  action.sa_flags = SA_RESETHAND;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace valomir
