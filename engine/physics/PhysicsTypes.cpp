/*
 * Ties the type names used in stored scenes to the physics component classes, so a renamed string
 * here no longer matches data that uses the old name.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void registerPhysicsTypes(ComponentRegistry& registry) {
    registry.add<Rigidbody>("Rigidbody");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<PhysicsSettings>("PhysicsSettings");
}

} // namespace engine
