#pragma once
#include "engine/assets/BundleAssets.h"
#include "engine/assets/Template.h"

#include <string>

namespace engine {

class GameObject;

/// Built-in resources by path under <assets>/resources: templates are files "<path>.json", sprites
/// are entries of resources/sprites.json keyed by path ("sprites/playing_eightballpool/FakeShadow").
/// Loaded once and kept; lookups return null when the path is unknown or its file is bad (logged).
class Resources {
  public:
    [[nodiscard]] static const Template* loadTemplate(const std::string& path);
    [[nodiscard]] static const SpriteAsset* loadSprite(const std::string& path);
    /// Instantiates the template at `path` under `parent` (see Template::instantiate).
    static GameObject* instantiate(const std::string& path, GameObject* parent);
    /// Forgets everything loaded (tests that switch the assets folder).
    static void clearCache();
};

} // namespace engine
