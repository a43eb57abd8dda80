/*
 * Adds the physics, UI and DontDestroyOnLoad component types to the process-wide registry as one
 * set named "engine", so repeated calls add nothing twice.
 */
#include "engine/assets/EngineTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/DontDestroyOnLoad.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void registerEngineTypes() {
    ComponentRegistry::instance().addSetOnce("engine", [](ComponentRegistry& r) {
        registerPhysicsTypes(r);
        registerUiTypes(r);
        r.add<DontDestroyOnLoad>("DontDestroyOnLoad");
    });
}

} // namespace engine
