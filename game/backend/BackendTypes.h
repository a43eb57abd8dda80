#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// The app-wide backend managers the splash scene creates: reachability, the server choice, the
/// socket, the request catalogue and the reply dispatcher.
void registerBackendTypes(engine::ComponentRegistry& registry);

} // namespace game
