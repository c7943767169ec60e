// SIGTERM, SIGINT and SIGHUP end the game the way closing its window does: the loop stops,
// the scene is torn down and every pending preference is written before the process ends.
// A second signal of the same kind ends it at once.
#pragma once

namespace valomir {

enum class QuitTarget {
  Window,    // the window's event loop: a quit event is posted to it
  Headless,  // the driver reading stdin: its input is closed, so it ends as at end of input
};

// Installs the handlers; call once, before the loop starts.
void installQuitSignals(QuitTarget target);

}  // namespace valomir
