// The component types of the foundation folder that scene files name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace valomir {

// Registers Idioma, TextScript and SceneManagerLumor.
void registerCoreComponents(engine::ComponentRegistry& registry);

}  // namespace valomir
