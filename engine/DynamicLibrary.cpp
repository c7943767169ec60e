/*
 * Opens a shared library and looks up its symbols by name, keeping the dynamic linker's own
 * failure text when it gives one.
 */
#include "engine/DynamicLibrary.h"

#include <dlfcn.h>

namespace engine {

DynamicLibrary::DynamicLibrary(const char* soname) {
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error_ = why != nullptr ? why : std::string(soname) + " cannot be opened";
  }
}

void* DynamicLibrary::symbol(const char* name) {
  if (handle_ == nullptr) return nullptr;
  // Clears any older error, so the text read after a null result belongs to this lookup.
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr) {
    const char* why = dlerror();
    error_ = why != nullptr ? why : std::string("no ") + name + " in the library";
  }
  return address;
}

}  // namespace engine
