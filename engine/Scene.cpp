// A loaded scene: its hidden root, its name and the version counter the renderer watches.
#include "engine/Scene.h"

namespace engine {

Scene::Scene(std::string name, Engine& engine)
    : name_(std::move(name)), engine_(engine), root_(std::make_unique<GameObject>("", this)) {}

Scene::~Scene() = default;

GameObject* Scene::findByName(std::string_view name) const {
  GameObject* any = nullptr;
  // Depth first over the tree; an active match wins over an earlier inactive one.
  std::vector<const GameObject*> stack{root_.get()};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
      stack.push_back(it->get());
    if (o == root_.get() || o->name() != name) continue;
    if (o->activeInHierarchy()) return const_cast<GameObject*>(o);
    if (!any) any = const_cast<GameObject*>(o);
  }
  return any;
}

}  // namespace engine
