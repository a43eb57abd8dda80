#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundle;
class GameObject;
class Scene;

/// State of one load (a scene file or one template instance): the file being read, the tree that
/// references resolve in, the steps that wait until the whole tree exists, and the errors so far.
///
/// Templates met while loading get a nested context that shares the pending steps and the error
/// list, but names its own file and resolves absolute paths from its own root.
class LoadContext {
  public:
    /// `templateScope`: the first object built becomes the root that absolute paths start from.
    LoadContext(std::string file, const AssetBundle* bundle, bool templateScope = false);

    /// A context for a template file inside this load.
    [[nodiscard]] LoadContext nested(std::string file) const;

    [[nodiscard]] const std::string& file() const { return file_; }
    /// The bundle whose templates and presets this load uses (may be null).
    [[nodiscard]] const AssetBundle* bundle() const { return bundle_; }

    /// Absolute paths resolve from this scene's roots...
    void setScene(Scene* s) { scene_ = s; }
    /// ...or, in a template, from the instance root (first path segment = its name), then from the scene.
    void setRoot(GameObject* root) { *root_ = root; }
    /// A template scope whose root has not been built yet.
    [[nodiscard]] bool wantsRoot() const { return templateScope_ && !*root_; }
    [[nodiscard]] Scene* scene() const { return scene_; }

    /// Resolves an object path: "A/B/C" from the root, "./x", "../x" and "." relative to `from`.
    [[nodiscard]] GameObject* resolve(std::string_view path, const GameObject& from) const;

    /// The component being read (for messages).
    void setComponent(std::string typeName) { component_ = std::move(typeName); }
    [[nodiscard]] const std::string& component() const { return component_; }
    /// `file: object "path": component "Type": field "key"` (parts left out when empty).
    [[nodiscard]] std::string where(const std::string& objectPath, const std::string& field = {}) const;

    /// Queues a step that runs once the tree is complete; a LoadError it throws becomes an error.
    void defer(std::function<void()> step);
    /// Runs the queued steps (also those queued while running).
    void resolvePending();

    /// Template nesting depth (guards against a template that contains itself).
    [[nodiscard]] int depth() const { return depth_; }

    /// Records an error line, cut to 400 bytes of one line whatever it quotes.
    void error(std::string message);
    [[nodiscard]] bool ok() const { return shared_->errors.empty(); }
    [[nodiscard]] const std::vector<std::string>& errors() const { return shared_->errors; }

  private:
    struct Shared {
        std::vector<std::function<void()>> pending;
        std::vector<std::string> errors;
    };
    std::shared_ptr<Shared> shared_;
    std::string file_;
    const AssetBundle* bundle_ = nullptr;
    Scene* scene_ = nullptr;
    // Shared by copies (deferred steps), so a root set after they were queued is still seen.
    std::shared_ptr<GameObject*> root_ = std::make_shared<GameObject*>(nullptr);
    bool templateScope_ = false;
    int depth_ = 0;
    std::string component_;
};

} // namespace engine
