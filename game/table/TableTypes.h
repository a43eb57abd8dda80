#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the table's component types (balls, cue ball, rail).
void registerTableTypes(engine::ComponentRegistry& registry);

} // namespace game
