#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the shared constants component.
void registerCoreTypes(engine::ComponentRegistry& registry);

} // namespace game
