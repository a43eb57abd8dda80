#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

/// Sets its canvas's scale factor from the screen size, so that a screen laid out for
/// `referenceResolution` fits any window. Constant pixel size keeps `scaleFactor`; scale with screen
/// size matches the width (0), the height (1) or between (`matchWidthOrHeight`, on a log scale),
/// expands (the whole reference always shows, the canvas grows on the longer side) or shrinks
/// (the canvas never exceeds the reference on either side).
class CanvasScaler : public Behaviour {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class MatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800, 600};
    MatchMode screenMatchMode = MatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;

    /// The canvas scale factor for a screen of this size.
    [[nodiscard]] float scaleFor(float screenWidth, float screenHeight) const;
    /// Fits the canvas on this object to the current screen.
    void apply();

    void deserialize(FieldReader& f) override;
    void awake() override { apply(); }
    void onEnable() override { apply(); }
    void update() override { apply(); }
};

} // namespace engine
