#include "engine/physics/PhysicsWorld.h"

namespace engine {
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
std::optional<RaycastHit> PhysicsWorld::raycast(Vector3, Vector3, float, bool) const { return std::nullopt; }
} // namespace engine
