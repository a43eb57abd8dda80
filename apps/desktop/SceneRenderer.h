#pragma once
#include "apps/desktop/Look.h"
#include "apps/desktop/LookLibrary.h"
#include "apps/desktop/WorldPass.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class SceneManager;
} // namespace engine

namespace desktop {

class Painter;
class Theme;

/// Draws what the scene graph holds, never what the rules think: first the world through the main
/// camera (collider surfaces by tag or by their renderer's material, built-in meshes, pocket holes,
/// every ball with a renderer, line renderers, sprites, world-space canvases; see WorldPass), then
/// every UI element of the screen canvases, camera canvases under overlays (see UiPass).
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
    [[nodiscard]] const std::set<std::string>& unthemedSprites() const { return looks_.unthemedSprites(); }

    /// The look and tint an image is drawn with (theme, bundle sprite, plain rectangle).
    [[nodiscard]] Look lookForSprite(const std::string& sprite) { return looks_.lookForSprite(sprite); }

  private:
    LookLibrary looks_;
    WorldPass world_;
    std::vector<engine::Canvas*> screenCanvases_;
    Stats stats_;
};

} // namespace desktop
