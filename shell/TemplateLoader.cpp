/*
 * Instantiates templates as children of the loader's object, some at awake and the others on
 * request. findOrBuild() prefers an object already in the scene, then asks the loaders one by one
 * until one delivers. build() keeps the names it has tried in built_, so each loader instantiates
 * an on-demand name at most once.
 */
#include "shell/TemplateLoader.h"

#include <algorithm>

#include "core/Logs.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace valomir {

namespace {

// Visits a parent before its children, so a loader higher in the tree is asked before those
// beneath it.
void collectLoaders(engine::GameObject& o, std::vector<TemplateLoader*>& into) {
  for (const auto& c : o.components())
    if (auto* loader = dynamic_cast<TemplateLoader*>(c.get())) into.push_back(loader);
  for (const auto& child : o.children()) collectLoaders(*child, into);
}

}  // namespace

void TemplateLoader::fields(engine::FieldBinder& f) {
  f.field("templates", templates);
  f.field("onDemand", onDemand);
}

void TemplateLoader::awake() {
  for (const std::string& name : templates)
    if (!engine().instantiate(name, &gameObject()))
      Logs::error("TemplateLoader on " + gameObject().path() + ": no template " + name);
}

engine::GameObject* TemplateLoader::build(const std::string& name) {
  if (std::find(onDemand.begin(), onDemand.end(), name) == onDemand.end()) return nullptr;
  if (std::find(built_.begin(), built_.end(), name) != built_.end()) {
    // The copy is found again by its object name, so it must keep the template's name.
    for (const auto& child : gameObject().children())
      if (child->name() == name) return child.get();
    return nullptr;  // made once and destroyed since: not made again
  }
  // Recorded before the attempt, so a template that cannot be made is logged once; later calls
  // find no child and return null.
  built_.push_back(name);
  engine::GameObject* made = engine().instantiate(name, &gameObject());
  if (!made) Logs::error("TemplateLoader on " + gameObject().path() + ": no template " + name);
  return made;
}

engine::GameObject* TemplateLoader::findOrBuild(engine::Scene& scene, const std::string& name) {
  if (engine::GameObject* found = scene.findByName(name)) return found;
  std::vector<TemplateLoader*> loaders;
  collectLoaders(scene.root(), loaders);
  for (TemplateLoader* loader : loaders)
    if (engine::GameObject* made = loader->build(name)) return made;
  return nullptr;
}

}  // namespace valomir
