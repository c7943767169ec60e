// Builds object trees from scene and template files (JSON):
//   {"objects": [ {"name": "Canvas", "active": true, "tag": "", "position": [0,0,0],
//                  "size": [720,1280], "scale": [1,1,1], "rotation": 0, "alpha": 1,
//                  "components": [ {"type": "Image", "sprite": "ui/bg_game"},
//                                  {"type": "CanvasGame", "textScore": "Canvas/Top/textScore"} ],
//                  "children": [ ... ] } ]}
// A component entry may carry "enabled": false (it is created switched off). Object
// references are slash paths from the root of the file. Button wiring:
//   {"type": "Button", "onClick": [{"target": "Canvas", "component": "CanvasGame",
//                                   "method": "buttonClick", "arg": "5"}]}
// A bad file (malformed JSON, unknown component, unknown field, wrong type, missing path)
// is refused whole, with one log line naming the file, the object path and the field.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class ComponentRegistry;
class Resources;
class Log;

struct LoadError {
  std::string file;    // scene or template name
  std::string object;  // object path, empty for file-level errors
  std::string field;   // field or key, empty when not about one
  std::string message;
  // "<file>: <object>: <field>: <message>" with empty parts left out.
  std::string describe() const;
};

class SceneLoader {
 public:
  // `log`, when given, receives the warnings of a build (a missing picture or sound); errors
  // are returned, and the caller writes the one line that reports them.
  SceneLoader(const ComponentRegistry& registry, Resources& resources, Log* log = nullptr)
      : registry_(registry), resources_(resources), log_(log) {}
  // Builds the top objects of the file `name` (parsed JSON `doc`) as children of `root`,
  // which must not yet be live. Components are created and their fields bound, but no
  // lifecycle call is made. On error nothing is added to `root`.
  std::optional<LoadError> build(const std::string& name, const nlohmann::json& doc,
                                 GameObject& root);
  // Reads and parses the file by resource name, then build().
  std::optional<LoadError> buildByName(const std::string& name, GameObject& root);

 private:
  const ComponentRegistry& registry_;
  Resources& resources_;
  Log* log_ = nullptr;
};

// Writes every field of a component as JSON (object references as paths), for the driver.
nlohmann::json fieldsToJson(Component& component);
// The value of one field as JSON; nullopt when the component has no such field.
std::optional<nlohmann::json> fieldToJson(Component& component, const std::string& field);
// Calls a named method of a component's fields() list; false when there is none.
bool invokeMethod(Component& component, const std::string& method, const std::string& arg);

}  // namespace engine
