// Named methods of a component's fields() list: found once (button wiring at load) or called
// by name (the driver, tests).
#include "engine/Lifecycle.h"
#include "engine/NullBinder.h"
#include "engine/SceneLoader.h"

namespace engine {

namespace {

// Finds one named method.
class MethodFinder : public NullBinder {
 public:
  explicit MethodFinder(const std::string& name) : name_(name) {}
  void method(const char* name, std::function<void(const std::string&)> handler) override {
    if (!found && name_ == name) found = std::move(handler);
  }
  std::function<void(const std::string&)> found;

 private:
  const std::string& name_;
};

}  // namespace

std::function<void(const std::string&)> findMethod(Component& component, const std::string& name) {
  MethodFinder finder(name);
  component.fields(finder);
  return std::move(finder.found);
}

void callMethod(Component& component, const std::string& name,
                const std::function<void(const std::string&)>& method, const std::string& arg) {
  Lifecycle::call(component, name.c_str(), [&] { method(arg); });
}

bool invokeMethod(Component& component, const std::string& method, const std::string& arg) {
  std::function<void(const std::string&)> handler = findMethod(component, method);
  if (!handler) return false;
  Lifecycle::call(component, method.c_str(), [&] { handler(arg); });
  return true;
}

}  // namespace engine
