#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the match messages' components and the operations scene data may bind to them.
void registerMatchUiTypes(engine::ComponentRegistry& registry);

} // namespace game
