#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the match rules' components (match controller, nine-ball, seats and turns, practice)
/// and the operations scene data may bind to them.
void registerRulesTypes(engine::ComponentRegistry& registry);

} // namespace game
