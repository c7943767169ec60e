// Feeds arbitrary bytes to the scene loader as a scene or template file, with every
// component of the game registered: a file it refuses adds nothing, a file it takes
// builds a tree whose every object can be found again by its own path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/GameSetup.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"

namespace {

class NoResources : public engine::Resources {
 public:
  std::optional<std::string> text(const std::string&) override { return std::nullopt; }
  engine::SpritePtr sprite(const std::string&) override { return nullptr; }
  engine::SoundPtr sound(const std::string&) override { return nullptr; }
  std::optional<std::string> sceneFile(const std::string&) override { return std::nullopt; }
  std::filesystem::path fontFile(const std::string&) override { return {}; }
};

const engine::ComponentRegistry& registry() {
  static const engine::ComponentRegistry r = [] {
    engine::ComponentRegistry made;
    engine::registerEngineComponents(made);
    valomir::registerGameComponents(made);
    return made;
  }();
  return r;
}

void checkPaths(const engine::GameObject& root, const engine::GameObject& object, int depth) {
  if (depth > 200) return;
  for (const auto& child : object.children()) {
    // Names with a slash cannot be reached by path; the rest must be found again.
    if (child->name().find('/') == std::string::npos && !child->name().empty() &&
        object.find(child->name()) == nullptr)
      std::abort();
    checkPaths(root, *child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return 0;
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Error);
  NoResources resources;
  engine::SceneLoader loader(registry(), resources, &log);
  engine::GameObject root("root");
  const std::optional<engine::LoadError> error = loader.build("FuzzScene", doc, root);
  if (error) {
    if (!root.children().empty()) std::abort();  // a refused file adds nothing
    (void)error->describe();
    return 0;
  }
  checkPaths(root, root, 0);
  return 0;
}
