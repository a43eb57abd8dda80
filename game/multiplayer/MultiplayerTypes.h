#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the multiplayer match components (table controller, room manager, replication,
/// reconnection).
void registerMultiplayerTypes(engine::ComponentRegistry& registry);

} // namespace game
