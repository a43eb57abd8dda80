#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Canvas;
class GameObject;
} // namespace engine

namespace game {

/// The spin panel's marker: follows the finger within a circle of radius 120 about the panel
/// centre; on release beyond 30 its offset becomes the cue ball's travel after its first contact.
class UpdatedCueMarker : public engine::Behaviour {
  public:
    /// The marker's range about the panel centre, in panel units.
    static constexpr float kRadius = 120.0f;
    /// A release this close to the centre, or closer, chooses no spin.
    static constexpr float kDeadZone = 30.0f;

    /// The spin panel's canvas; its rectangle and camera map the finger into panel units.
    engine::Canvas* parentCanvas = nullptr;
    /// The marker is being dragged.
    bool isMouseDraging = false;
    /// The finger's distance from the panel centre, as of the last frame it was down.
    float markerDist = 0;
    /// World offset of the marker from the panel centre at the last release that chose a spin.
    engine::Vector3 CueAdjusterDir{};

    void deserialize(engine::FieldReader& f) override;
    void update() override;

  private:
    void chooseSpin();
};

} // namespace game
