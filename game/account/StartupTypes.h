#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// The splash scene's components: the app-wide account managers it creates, the splash screen,
/// the scene loader, the overlays and the bundle-binding components.
void registerStartupTypes(engine::ComponentRegistry& r);

} // namespace game
