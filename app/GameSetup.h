// Wires the game's subsystems into the engine: every component type that scene files
// name is registered here, one registration function per subsystem folder.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace valomir {

// Registers the components of core/, game/, catalogue/, coins/, language/, shell/ and services/.
void registerGameComponents(engine::ComponentRegistry& registry);

}  // namespace valomir
