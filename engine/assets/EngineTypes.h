#pragma once

namespace engine {

/// Registers every engine component type (physics, UI, audio, animation, rendering) with the
/// process-wide ComponentRegistry. Safe to call more than once.
void registerEngineTypes();

} // namespace engine
