#pragma once
#include "engine/assets/BundleAssets.h"
#include "engine/assets/Template.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// One asset bundle: a folder with bundle.json (sprites, materials, clips, animator controllers,
/// presets, templates, scenes) plus templates/<name>.json and scenes/<Scene>.json.
///
/// Lookups return null when the name is unknown. One bundle is "current": the one whose scene is
/// loaded; objects taken from a bundle stay valid after it is replaced (shared ownership).
class AssetBundle {
  public:
    /// Loads a bundle folder. Null when bundle.json or a template file is bad; the errors (file,
    /// field) go to `errors` when given, to the asset log otherwise.
    [[nodiscard]] static std::shared_ptr<AssetBundle> load(const std::filesystem::path& folder,
                                                           std::vector<std::string>* errors = nullptr);
    /// Loads <assets>/bundles/<name>.
    [[nodiscard]] static std::shared_ptr<AssetBundle> loadNamed(const std::string& name,
                                                                std::vector<std::string>* errors = nullptr);

    /// The current bundle (null when none).
    [[nodiscard]] static AssetBundle* current();
    [[nodiscard]] static std::shared_ptr<AssetBundle> currentShared();
    static void setCurrent(std::shared_ptr<AssetBundle> bundle);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

    [[nodiscard]] const SpriteAsset* sprite(const std::string& name) const;
    [[nodiscard]] const MaterialAsset* material(const std::string& name) const;
    [[nodiscard]] const AudioClipAsset* audioClip(const std::string& name) const;
    [[nodiscard]] const AnimationClipAsset* animationClip(const std::string& name) const;
    [[nodiscard]] const AnimatorControllerAsset* animatorController(const std::string& name) const;
    [[nodiscard]] const Template* getTemplate(const std::string& name) const;
    /// A named set of component fields (physics materials, body settings), or null.
    [[nodiscard]] const nlohmann::json* preset(const std::string& name) const;

    /// Scenes this bundle lists, and the file of one of them (empty when not listed).
    [[nodiscard]] const std::vector<std::string>& scenes() const { return scenes_; }
    [[nodiscard]] std::filesystem::path scenePath(const std::string& scene) const;

    /// Instantiates template `name` under `parent` (see Template::instantiate); null when unknown.
    GameObject* instantiate(const std::string& name, GameObject* parent) const;

  private:
    bool parse(const nlohmann::json& j, const std::string& file, std::vector<std::string>& errors);

    std::string name_;
    std::filesystem::path folder_;
    std::map<std::string, SpriteAsset> sprites_;
    std::map<std::string, MaterialAsset> materials_;
    std::map<std::string, AudioClipAsset> audioClips_;
    std::map<std::string, AnimationClipAsset> animationClips_;
    std::map<std::string, AnimatorControllerAsset> animators_;
    std::map<std::string, std::shared_ptr<Template>> templates_;
    std::map<std::string, nlohmann::json> presets_;
    std::vector<std::string> scenes_;
};

} // namespace engine
