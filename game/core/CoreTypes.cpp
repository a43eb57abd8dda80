/*
 * Adds Constant to the component registry under the name "Constant".
 */
#include "game/core/CoreTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/Constant.h"

namespace game {

void registerCoreTypes(engine::ComponentRegistry& r) {
    r.add<Constant>("Constant");
}

} // namespace game
