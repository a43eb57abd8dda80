#pragma once
#include "engine/scene/Singleton.h"

#include <memory>
#include <string>

namespace engine {
class AssetBundle;
struct AnimationClipAsset;
struct AnimatorControllerAsset;
struct MaterialAsset;
struct SpriteAsset;
class Template;
} // namespace engine

namespace game {

/// Loads a scene by first loading its asset bundle, and hands out the current bundle's sprites,
/// templates, materials and animations by name. Exactly one bundle is current at a time.
class LoadAssetBundle : public engine::Singleton<LoadAssetBundle> {
  public:
    /// Bundle names.
    std::string login = "login";
    std::string gameselection = "gameselection";
    std::string pool = "pool";

    /// How the last load ended.
    enum class Outcome { None, Loading, Loaded, BundleMissing, SceneMissing, SceneFailed };

    /// Starts loading bundle `name`, then scene `scenename` in place of the current scene (at the
    /// end of the frame). A bundle or scene that cannot be loaded leaves the current scene and
    /// bundle in place, with one error line.
    virtual void assetsLoadAfterBundle(const std::string& name, const std::string& scenename);
    /// The same on the loader of the running game; false when there is none.
    [[nodiscard]] static bool loadIfPresent(const std::string& name, const std::string& scenename);

    /// The current bundle; null when none is loaded.
    [[nodiscard]] static std::shared_ptr<engine::AssetBundle> bundle();

    // Lookups in the current bundle by asset name; null when no bundle is loaded or the name is
    // not in it.
    [[nodiscard]] const engine::SpriteAsset* SetBackUISprite(const std::string& name) const;
    [[nodiscard]] const engine::Template* Returnprefab(const std::string& name) const;
    [[nodiscard]] const engine::MaterialAsset* ReturnMaterial(const std::string& name) const;
    [[nodiscard]] const engine::AnimatorControllerAsset* ReturnAnimator(const std::string& name) const;
    [[nodiscard]] const engine::AnimationClipAsset* ReturnAnimation(const std::string& name) const;

    [[nodiscard]] Outcome lastOutcome() const { return outcome_; }
    /// Bundle and scene of the last request.
    [[nodiscard]] const std::string& lastBundle() const { return lastBundle_; }
    [[nodiscard]] const std::string& lastScene() const { return lastScene_; }

  private:
    engine::Sequence load(std::string name, std::string scenename);

    Outcome outcome_ = Outcome::None;
    std::string lastBundle_, lastScene_;
    /// Expires with this component: the load outlives its owner when the owner sits in the scene
    /// it replaces.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace game
