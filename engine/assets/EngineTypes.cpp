#include "engine/assets/EngineTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void registerEngineTypes() {
    auto& reg = ComponentRegistry::instance();
    registerPhysicsTypes(reg);
    registerUiTypes(reg);
}

} // namespace engine
