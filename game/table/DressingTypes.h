#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the table dressing's component types (tier look, ball shadows, background mask,
/// spinner, light-tuning panel, swipe test) with their bindable operations.
void registerDressingTypes(engine::ComponentRegistry& registry);

} // namespace game
