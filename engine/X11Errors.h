// SDL wakes a window's event wait from another thread by sending an X event to the window
// over a second connection. When the window closes at the same moment, the X server may read
// that event after the window is gone and answer BadWindow; Xlib's default answer to any
// error is to print it and end the process with status 1, so a game that was quitting
// cleanly died on its way out. The handler installed here lets that one late error pass and
// hands every other error to the handler that was there before. It goes in before SDL starts
// its video system: SDL puts back the handler it found when it closes its connections, which
// is when the late error is read, so the handler it finds must be this one.
#pragma once

namespace engine {

// Puts the handler in front (again, if something replaced it); false without Xlib.
bool tolerateLateWakeups();

// Whether an X error is the late wake-up's: BadWindow for a SendEvent request.
bool isLateWakeupError(int errorCode, int requestCode);

}  // namespace engine
