#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {

class Camera;
class RectTransform;

/// The root of a UI tree. Screen-space canvases drive their own rectangle to fill the screen:
/// an overlay canvas's world space is screen pixels; a camera canvas lies `planeDistance` in front
/// of its camera, scaled to fill the view. World-space canvases keep the transform they are given.
class Canvas : public Behaviour {
  public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// The camera of a camera or world-space canvas (scene reference).
    Camera* worldCamera = nullptr;
    /// Canvas units per screen pixel divide by this (UI scaling).
    float scaleFactor = 1;
    /// Higher draws on top of lower among canvases of the same mode.
    int sortingOrder = 0;
    float planeDistance = 100;

    /// The camera that maps screen points for this canvas: null for overlays (and camera canvases
    /// without a camera); for world space the canvas camera or the main camera.
    [[nodiscard]] const Camera* eventCamera() const;
    /// Screen-space canvases whose camera is missing behave as overlays.
    [[nodiscard]] bool isOverlay() const;
    /// The outermost canvas this one belongs to.
    [[nodiscard]] Canvas* rootCanvas();
    [[nodiscard]] bool isRootCanvas() const;
    /// The nearest canvas at or above `g`, or null.
    [[nodiscard]] static Canvas* of(const GameObject& g);
    /// Brings a screen-space root canvas's rectangle in line with the screen (cheap when unchanged).
    void updateRootRect();

    void deserialize(FieldReader& f) override;
    void onEnable() override { updateRootRect(); }
    void update() override { updateRootRect(); }
};

} // namespace engine
