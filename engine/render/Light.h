#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

/// A light's settings (the table lamp the player can dim).
class Light : public Behaviour {
  public:
    enum class Type { Spot, Directional, Point };

    Type type = Type::Directional;
    float intensity = 1;
    Color color = Color::white();
    float range = 10;
    /// Full cone angle of a spot light, degrees.
    float spotAngle = 30;
    bool shadows = false;

    void deserialize(FieldReader& f) override;
};

} // namespace engine
