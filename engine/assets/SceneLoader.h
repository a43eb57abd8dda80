#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetBundle;
class Scene;
class SceneManager;

/// A built scene, or none and the reasons.
struct SceneLoadResult {
    std::unique_ptr<Scene> scene;
    std::vector<std::string> errors;
};

/// Builds scenes from their files. The bundle of a scene comes from <assets>/bundles/index.json
/// ({"scenes": {"Pool": "pool"}}). A file with any error yields no scene at all (never half a
/// scene): every error found is reported, the current scene and bundle stay as they were.
class SceneLoader {
  public:
    explicit SceneLoader(std::filesystem::path assets);
    /// Uses assetsRoot().
    SceneLoader();

    /// Loads the scene's bundle (making it current on success) and builds the scene. Errors go to
    /// the asset log and lastErrors().
    std::unique_ptr<Scene> build(const std::string& sceneName);
    /// Builds the scene in `file` with `bundle`'s templates and presets (may be null). Needs a
    /// running Application; the objects are not woken (SceneManager::activate does that).
    [[nodiscard]] static SceneLoadResult buildFile(const std::filesystem::path& file,
                                                   const std::string& sceneName, const AssetBundle* bundle);
    /// Makes `manager` build scenes through this loader (which must outlive it).
    void install(SceneManager& manager);

    /// The bundle a scene belongs to ("" when the index does not list it).
    [[nodiscard]] std::string bundleOf(const std::string& sceneName);
    [[nodiscard]] const std::vector<std::string>& lastErrors() const { return lastErrors_; }

  private:
    bool readIndex();

    std::filesystem::path assets_;
    std::map<std::string, std::string> index_;
    bool indexRead_ = false;
    std::vector<std::string> lastErrors_;
};

} // namespace engine
