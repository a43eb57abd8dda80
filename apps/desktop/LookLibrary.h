#pragma once
#include "apps/desktop/Look.h"

#include <optional>
#include <set>
#include <string>

namespace engine {
class GameObject;
}

namespace desktop {

class Theme;

/// Which look an object, sprite or material is drawn with: the theme first, then what the current
/// bundle says (its colours, a ball material's stripe), then a plain stand-in.
class LookLibrary {
  public:
    explicit LookLibrary(const Theme& theme);

    [[nodiscard]] const Theme& theme() const { return theme_; }

    /// Theme sprite, else the bundle sprite's colour, else a plain rectangle (reported once on
    /// stderr per sprite).
    [[nodiscard]] Look lookForSprite(const std::string& sprite);
    /// Theme material, else the theme's generic material in the bundle material's colour.
    [[nodiscard]] Look materialLook(const std::string& material) const;
    /// Look of a 3D surface: object name, then a tag rule that wins over materials, then (with a
    /// renderer) its material tinted by the renderer, then any tag rule. Empty: not drawn.
    [[nodiscard]] std::optional<Look> surfaceLook(engine::GameObject& g, bool hasRenderer) const;
    /// Look of a ball with a mesh renderer: object name, material, ball name, bundle material.
    [[nodiscard]] Look ballLook(engine::GameObject& g) const;
    /// Look of a pocket hole: object name, else the theme's pocket.
    [[nodiscard]] const Look& holeLook(engine::GameObject& g) const;

    /// Sprite names the theme has no look for.
    [[nodiscard]] const std::set<std::string>& unthemedSprites() const { return unthemed_; }

  private:
    const Theme& theme_;
    std::set<std::string> unthemed_;
};

} // namespace desktop
