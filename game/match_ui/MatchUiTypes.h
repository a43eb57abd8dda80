#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the in-match interface's components (messages, HUD and menu, chat, result screens) and
/// the operations scene data may bind to them.
void registerMatchUiTypes(engine::ComponentRegistry& registry);

} // namespace game
