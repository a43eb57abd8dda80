#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the UI, audio, animation and render-state components (and the camera) under their
/// class names, with the few operations scene bindings call on them directly.
void registerUiTypes(ComponentRegistry& registry);

} // namespace engine
