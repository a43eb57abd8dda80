#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

/// Scene-level physics values: placed once in a scene, it sets the world's gravity when loaded.
class PhysicsSettings : public Component {
  public:
    PhysicsSettings() = default;
    /// Fields: gravity ([x, y, z]).
    void deserialize(FieldReader& f) override;
};

} // namespace engine
