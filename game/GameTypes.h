#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers every game component type that scene data names, with its bindable operations: each
/// subsystem registers its own. Safe to call more than once.
void registerGameTypes(engine::ComponentRegistry& registry);

} // namespace game
