#pragma once

namespace engine {

class ComponentRegistry;

/// Registers "Rigidbody", "SphereCollider", "BoxCollider", "MeshCollider" and "PhysicsSettings".
void registerPhysicsTypes(ComponentRegistry& registry);

} // namespace engine
