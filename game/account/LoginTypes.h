#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the login scene's components (the login screen, registration, verification,
/// recovery, the Google listener and the automatic login) and the operations
/// its buttons and inputs bind to.
void registerLoginTypes(engine::ComponentRegistry& registry);

} // namespace game
