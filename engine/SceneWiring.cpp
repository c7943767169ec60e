// A button's "onClick" list, resolved when the scene is built: each entry names an object,
// one of its components by type and one of that component's methods; all three are found
// here (a missing one refuses the file) and the method is bound into the button, which
// then calls it on every click without looking anything up.
#include "engine/Button.h"
#include "engine/FieldBinder.h"
#include "engine/SceneFields.h"

namespace engine::sceneload {

void readClickWiring(JsonReader& r, Button& button, const json& list, GameObject& holder) {
  if (!list.is_array()) r.fail("onClick", std::string("expected an array, got ") + jsonKind(list));
  for (const json& w : list) {
    if (!w.is_object()) r.fail("onClick", std::string("expected an object, got ") + jsonKind(w));
    for (const auto& [key, value] : w.items())
      if (key != "target" && key != "component" && key != "method" && key != "arg")
        r.fail("onClick", "unknown key '" + key + "'");
    auto text = [&](const char* key, bool required) -> std::string {
      auto it = w.find(key);
      if (it == w.end()) {
        if (required) r.fail("onClick", std::string("missing \"") + key + "\"");
        return {};
      }
      if (it->is_string()) return it->get<std::string>();
      if (std::string(key) == "arg" && it->is_number_integer())
        return std::to_string(it->get<long long>());
      r.fail("onClick", std::string("\"") + key + "\": expected a string, got " + jsonKind(*it));
    };
    std::string target = text("target", true);
    std::string component = text("component", true);
    std::string method = text("method", true);
    std::string arg = text("arg", false);
    GameObject* object = holder.find(target);
    if (!object) r.fail("onClick", "no object at path '" + target + "'");
    // The last component of that type on the object, as the file's authors expect.
    Component* handler = nullptr;
    for (const auto& c : object->components())
      if (c->typeName() == component) handler = c.get();
    if (!handler) r.fail("onClick", "'" + target + "' has no " + component + " component");
    if (!button.addWiring(*handler, method, std::move(arg)))
      r.fail("onClick", component + " has no method '" + method + "'");
  }
}

}  // namespace engine::sceneload
