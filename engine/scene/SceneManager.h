#pragma once
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// The active scene plus the persistent scene that holds app-wide objects across loads.
class SceneManager {
  public:
    /// Builds a scene by name (the asset layer installs one); returns nullptr with a logged error.
    using SceneBuilder = std::function<std::unique_ptr<Scene>(const std::string& name)>;

    SceneManager();
    ~SceneManager();

    [[nodiscard]] Scene* activeScene() const { return active_.get(); }
    [[nodiscard]] Scene& persistentScene() { return *persistent_; }
    [[nodiscard]] std::string activeSceneName() const { return active_ ? active_->name() : std::string{}; }

    /// An empty active scene (tests and tools that build their objects in code).
    Scene& createEmptyScene(std::string name);
    /// Replaces the active scene now, then runs the creation hooks of the new objects in order.
    bool loadSceneNow(const std::string& name);
    /// Replaces the active scene at the end of the current frame.
    void loadScene(const std::string& name) { pendingLoad_ = name; }
    /// Installs an already built scene as the active one and wakes its objects.
    void activate(std::unique_ptr<Scene> scene);
    void setBuilder(SceneBuilder b) { builder_ = std::move(b); }

    /// Moves a root object of the active scene into the persistent scene.
    void dontDestroyOnLoad(GameObject* obj);

    /// First object by exact name: persistent objects, then the active scene.
    [[nodiscard]] GameObject* find(std::string_view name) const;
    [[nodiscard]] std::vector<GameObject*> findWithTag(std::string_view tag) const;

    /// Loop plumbing.
    void collectDestroyed();
    void runPendingLoad();
    void destroyAll();

  private:
    void tearDown(std::unique_ptr<Scene> scene);
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    SceneBuilder builder_;
    std::string pendingLoad_;
};

/// Calls the creation and enable hooks of every behaviour in a subtree, in hierarchy order.
void wakeSubtree(GameObject& root);
/// Calls disable and destroy hooks of every behaviour in a subtree, children first.
void destroySubtreeHooks(GameObject& root);

} // namespace engine
