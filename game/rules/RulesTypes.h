#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the match controller, the seat and turn components and the operations scene data may
/// bind to them.
void registerRulesTypes(engine::ComponentRegistry& registry);

} // namespace game
