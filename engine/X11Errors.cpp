#include "engine/X11Errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <mutex>

#include "engine/DynamicLibrary.h"

namespace engine {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* error) {
  if (isLateWakeupError(error->error_code, error->request_code)) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

bool isLateWakeupError(int errorCode, int requestCode) {
  return errorCode == BadWindow && requestCode == X_SendEvent;
}

bool tolerateLateWakeups() {
  static std::mutex lock;
  static decltype(&::XSetErrorHandler) setErrorHandler = nullptr;
  static bool resolved = false;
  std::lock_guard<std::mutex> hold(lock);
  if (!resolved) {
    resolved = true;
    // SDL has already opened Xlib for its X11 driver; this finds the same copy.
    DynamicLibrary xlib("libX11.so.6");
    if (!xlib.loaded() || !xlib.bind(setErrorHandler, "XSetErrorHandler"))
      setErrorHandler = nullptr;
  }
  if (!setErrorHandler) return false;
  // Called again later, it puts the handler back in front if a library (a GL driver, say)
  // replaced it meanwhile. Every other error goes to the handler found the first time: a
  // handler put in front later, such as SDL's, hands errors on to the one it found (ours),
  // and chaining to it would send an error round between the two for ever.
  const ErrorHandler before = setErrorHandler(onXError);
  if (!previousHandler && before != onXError) previousHandler = before;
  return true;
}

}  // namespace engine
