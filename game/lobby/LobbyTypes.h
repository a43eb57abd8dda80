#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the lobby components that the match scene carries too (sound, the shared pop-up)
/// and the operations scene data may bind to them.
void registerLobbyTypes(engine::ComponentRegistry& registry);

} // namespace game
