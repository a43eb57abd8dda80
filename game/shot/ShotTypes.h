#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the shot controls' component types and the operations scene data binds to them.
void registerShotTypes(engine::ComponentRegistry& registry);

} // namespace game
