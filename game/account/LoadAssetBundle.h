#pragma once
#include "engine/scene/Singleton.h"

#include <string>

namespace game {

/// Loads a scene through its asset bundle.
/// Declared with the operations other subsystems call; its own issue fills them in.
class LoadAssetBundle : public engine::Singleton<LoadAssetBundle> {
  public:
    /// Loads bundle `name`, then scene `scenename`.
    virtual void assetsLoadAfterBundle(const std::string& name, const std::string& scenename);
};

} // namespace game
