#pragma once
// Placeholder world: the Bullet-backed implementation replaces this file.
#include "engine/math/Vector3.h"

#include <optional>

namespace engine {

class Collider;
class GameObject;

struct RaycastHit {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    void step(float dt);
    [[nodiscard]] std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                    bool includeTriggers = false) const;
};

} // namespace engine
