#pragma once
#include "apps/desktop/Look.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Image;
class SceneManager;
class Graphic;
} // namespace engine

namespace desktop {

class Painter;
class Theme;

/// Draws what the scene graph holds, never what the rules think: the table from its colliders
/// (by tag, or by their renderer's material), pockets, every ball with a renderer, line renderers,
/// sprites, world-space canvases, and then every UI element of the screen canvases. World objects
/// go through the main camera; screen canvases through their own mapping.
///
/// Order: world objects far to near along the camera's view (surfaces by their nearest point, balls
/// by their centre), then camera canvases and overlay canvases by sorting order. Pocket holes lie
/// just above the cloth (the surfaces tagged "base") and balls never sink below it, so a ball
/// dropping into a pocket stays visible over the hole.
class SceneRenderer {
  public:
    explicit SceneRenderer(const Theme& theme);

    /// Clears to the main camera's background and draws the persistent and the active scene. The
    /// caller ends the painter's frame (after any overlay of its own).
    void draw(Painter& painter, engine::SceneManager& scenes);

    /// Pixel (origin top-left) of a world point through the main camera, for the painter's size.
    /// Empty without a main camera or an application.
    [[nodiscard]] static std::optional<engine::Vector2> worldToPixel(engine::Vector3 world,
                                                                     const Painter& painter);

    struct Stats {
        std::size_t worldItems = 0;
        std::size_t uiElements = 0;
    };
    [[nodiscard]] const Stats& lastStats() const { return stats_; }
    /// Sprite names the theme has no look for (each is reported once on stderr).
    [[nodiscard]] const std::set<std::string>& unthemedSprites() const { return unthemed_; }

    /// The look and tint an image is drawn with (theme, bundle sprite, plain rectangle).
    [[nodiscard]] Look lookForSprite(const std::string& sprite);

  private:
    enum class Kind { Box, Mesh, Ball, Pocket, BuiltinMesh, Line, Sprite, WorldCanvas };
    struct Item {
        float depth;
        Kind kind;
        engine::GameObject* object;
    };
    /// Quad corners in pixels: bottom-left, top-left, top-right, bottom-right of the shape's own frame.
    using Quad = std::array<engine::Vector2, 4>;

    void collect(engine::GameObject& g);
    void drawItem(const Item& item);
    void drawBox(engine::GameObject& g);
    void drawMesh(engine::GameObject& g);
    void drawBall(engine::GameObject& g);
    void drawPocket(engine::GameObject& g);
    void drawBuiltinMesh(engine::GameObject& g);
    void drawLine(engine::GameObject& g);
    void drawSprite(engine::GameObject& g);
    void drawCanvas(engine::Canvas& canvas);
    void drawUiObject(engine::GameObject& g, const engine::Camera* cam);
    void drawImage(engine::Image& img, const Quad& quad);
    void drawText(engine::GameObject& g, const Quad& quad);
    void drawGeneratedWidgets(engine::GameObject& g, const Quad& quad);
    /// Fills a shape given in the quad's unit square, clipped to `fill` regions when given.
    void drawShape(const Look& look, engine::Color tintColor, const Quad& quad,
                   const std::vector<std::vector<engine::Vector2>>* fill);
    void drawBallFace(const Look& look, engine::Color tintColor, engine::Vector2 centre, float radius,
                      engine::Vector3 up, engine::Vector3 right);
    void fillHull(std::vector<engine::Vector2> pts, const Look& look, engine::Color tintColor);
    [[nodiscard]] Look ballLook(engine::GameObject& g) const;

    /// Look of a 3D object: object name, then (with a renderer) its material, then its tag.
    [[nodiscard]] std::optional<Look> surfaceLook(engine::GameObject& g, bool hasRenderer) const;
    [[nodiscard]] Look materialLook(const std::string& material) const;
    [[nodiscard]] engine::Vector2 toPixel(engine::Vector3 world) const;
    [[nodiscard]] float depthOf(engine::Vector3 world) const;
    [[nodiscard]] float pixelsPerUnit() const;
    /// Canvas point (camera-independent world of a canvas) to pixels.
    [[nodiscard]] engine::Vector2 canvasToPixel(const engine::Camera* cam, engine::Vector3 world) const;

    const Theme& theme_;
    Painter* painter_ = nullptr;
    const engine::Camera* camera_ = nullptr;
    float scaleX_ = 1, scaleY_ = 1, inputHeight_ = 0;
    std::vector<Item> items_;
    std::vector<engine::Canvas*> screenCanvases_;
    std::set<std::string> unthemed_;
    Stats stats_;
};

} // namespace desktop
