// Copies templates under its object, so that several screens share one file of a dialog or
// a menu. The object is usually the screen's dialog holder, with the dialogs' colour theme
// beside this component. `templates` are copied when the object is created; `onDemand`
// ones the first time something asks for them by name (a dialog the player opens), so a
// screen starts without building, or decoding the pictures of, dialogs never shown.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace valomir {

class TemplateLoader : public engine::Component {
 public:
  // Names of the templates copied at once, in this order (later ones are drawn on top).
  std::vector<std::string> templates;
  // Names of the templates copied when first asked for, each on top of what is there.
  std::vector<std::string> onDemand;

  const char* typeName() const override { return "TemplateLoader"; }
  // Fields: templates, onDemand.
  void fields(engine::FieldBinder& f) override;
  // Makes the copies of `templates`; a template that cannot be made is logged and left out.
  void awake() override;

  // The copy of the template `name` under this object: made now if it is one of `onDemand`
  // and not made yet; null when it is none of them or cannot be made.
  engine::GameObject* build(const std::string& name);
  // The object named `name` in `scene`, made from its template first when a loader of the
  // scene holds it on demand; null when there is neither.
  static engine::GameObject* findOrBuild(engine::Scene& scene, const std::string& name);

 private:
  std::vector<std::string> built_;
};

}  // namespace valomir
