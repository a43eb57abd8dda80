/*
 * Reads a scene's gravity and hands it to the current physics world, leaving the world as it is
 * when the field is absent.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/assets/FieldReader.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsSettings::deserialize(FieldReader& f) {
    if (!f.has("gravity")) return;
    PhysicsWorld* world = currentPhysicsWorld();
    const Vector3 g = f.getVector3("gravity", world ? world->gravity() : Vector3{0, -9.81f, 0});
    if (!g.isFinite()) f.fail("gravity", "must be finite");
    if (world) world->setGravity(g);
}

} // namespace engine
