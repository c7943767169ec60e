// A shared library opened when it is first needed instead of linked into the game. The
// network, XML, signing, speech and sound libraries play no part in showing the first
// screen, and linking them made every start load and relocate some fifty libraries more.
#pragma once

#include <string>

namespace engine {

class DynamicLibrary {
 public:
  // Opens `soname` with every symbol bound at once. The library is never closed: threads
  // it started, or callbacks it holds, may outlive whoever opened it.
  explicit DynamicLibrary(const char* soname);
  bool loaded() const { return handle_ != nullptr; }
  // Why the library or the last missing function could not be had; empty when all went well.
  const std::string& error() const { return error_; }
  // Points `slot` at the function `name` of the library; false when there is none.
  template <class F>
  bool bind(F*& slot, const char* name) {
    slot = reinterpret_cast<F*>(symbol(name));
    return slot != nullptr;
  }
  // The address of `name` (a function or a variable), or null.
  void* symbol(const char* name);

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace engine
