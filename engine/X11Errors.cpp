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
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [] {
    // SDL has already opened Xlib for its X11 driver; this finds the same copy.
    DynamicLibrary xlib("libX11.so.6");
    decltype(&::XSetErrorHandler) setErrorHandler = nullptr;
    if (!xlib.loaded() || !xlib.bind(setErrorHandler, "XSetErrorHandler")) return;
    previousHandler = setErrorHandler(onXError);
    installed = true;
  });
  return installed;
}

}  // namespace engine
