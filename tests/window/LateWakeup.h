// The late wake-up of a closed window, played out in a process of its own (X11's names clash
// with the test framework's, so it lives apart from the tests).
#pragma once

#include <string>

namespace windowtest {

// Starts SDL's video on `display` the way the game's window does, opens and closes a window,
// sends it a wake-up event over a second connection once it is gone, closes the video system
// and then that connection (where the server's BadWindow is read). Returns 0 when the process
// lives through it, 10 to 15 when a step could not be taken; Xlib's own error handler would
// end the process with 1 instead.
int closeAWindowWithAWakeUpUnderway(const std::string& display);

}  // namespace windowtest
