#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the lobby components (the screen stack, sound, settings, the shared pop-up, the cue screen, the
/// keyboard slide) and the operations scene data may bind to them.
void registerLobbyTypes(engine::ComponentRegistry& registry);

} // namespace game
