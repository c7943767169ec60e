/*
 * Answers each platform question by comparing one name from the application facts with the
 * constants. Without a context or those facts the name is empty, which matches none of them, so
 * every question answers false.
 */
#include "shell/Platform.h"

#include "engine/AppInfo.h"
#include "engine/Context.h"

namespace valomir {

std::string Platform::current() {
  if (!engine::hasContext() || engine::context().app == nullptr) return {};
  return engine::context().app->platform;
}

bool Platform::isAndroid() {
  return current() == ANDROID;
}

bool Platform::isIPhone() {
  const std::string p = current();
  return p == IPHONE_PLAYER || p == OSX_PLAYER || p == OSX_EDITOR;
}

bool Platform::isOSEditor() {
  return current() == OSX_EDITOR;
}

bool Platform::isWINEditor() {
  return current() == WINDOWS_EDITOR;
}

}  // namespace valomir
