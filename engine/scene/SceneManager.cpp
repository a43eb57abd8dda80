/*
 * Manages one active scene that gets replaced and one persistent scene that outlives the swaps. A
 * load builds the new scene with hooks held back, tears the old one down, and then wakes the new
 * objects root by root. Lookups cover both scenes, and destroyAll ends both.
 */
#include "engine/scene/SceneManager.h"

#include "engine/app/Application.h"
#include "engine/scene/Behaviour.h"

#include <cstdio>

namespace engine {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

// Parents wake before their children. An inactive branch is skipped and wakes when it is switched
// on later.
void wakeSubtree(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    root.refreshBehaviours();
    for (std::size_t i = 0; i < root.childCount(); ++i)
        wakeSubtree(*root.child(i));
}

// Children are told before their parents. getComponents returns its own list, so a hook that adds
// a component does not disturb the loop.
void destroySubtreeHooks(GameObject& root) {
    for (std::size_t i = 0; i < root.childCount(); ++i)
        destroySubtreeHooks(*root.child(i));
    for (auto* b : root.getComponents<Behaviour>())
        b->runDestroy();
}

Scene& SceneManager::createEmptyScene(std::string name) {
    tearDown(std::move(active_));
    active_ = std::make_unique<Scene>(std::move(name));
    return *active_;
}

// Taking the scene by value empties active_ before any hook runs, so lookups from those hooks see
// only the persistent scene. Every hook runs before the first object is freed.
void SceneManager::tearDown(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    for (std::size_t i = 0; i < scene->rootCount(); ++i)
        destroySubtreeHooks(*scene->root(i));
    scene.reset();
}

bool SceneManager::loadSceneNow(const std::string& name) {
    if (!builder_) {
        std::fprintf(stderr, "[error] scene \"%s\": no scene builder installed\n", name.c_str());
        return false;
    }
    auto& app = Application::current();
    // Held back until the tree is complete; otherwise awake() could look for objects that are not
    // built yet.
    app.suspendActivation(true);
    std::unique_ptr<Scene> scene = builder_(name);
    app.suspendActivation(false);
    // A failed build leaves the current scene in place, as nothing has been torn down so far.
    if (!scene) return false;
    activate(std::move(scene));
    return true;
}

void SceneManager::activate(std::unique_ptr<Scene> scene) {
    tearDown(std::move(active_));
    active_ = std::move(scene);
    for (std::size_t i = 0; i < active_->rootCount(); ++i)
        wakeSubtree(*active_->root(i));
}

void SceneManager::dontDestroyOnLoad(GameObject* obj) {
    // Only roots of the active scene can move; a child stays with its parent.
    if (!obj || !active_ || obj->parent()) return;
    if (auto owned = active_->releaseRoot(obj)) persistent_->adoptRoot(std::move(owned));
}

GameObject* SceneManager::find(std::string_view name) const {
    // On equal names the persistent object wins.
    if (auto* g = persistent_->find(name)) return g;
    return active_ ? active_->find(name) : nullptr;
}

std::vector<GameObject*> SceneManager::findWithTag(std::string_view tag) const {
    auto out = persistent_->findWithTag(tag);
    if (active_) {
        auto more = active_->findWithTag(tag);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

void SceneManager::collectDestroyed() {
    persistent_->collectDestroyed();
    if (active_) active_->collectDestroyed();
}

void SceneManager::runPendingLoad() {
    if (pendingLoad_.empty()) return;
    // The name is taken out before loading, so a load requested by a hook meanwhile is kept for
    // the next call.
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    loadSceneNow(name);
}

void SceneManager::destroyAll() {
    tearDown(std::move(active_));
    for (std::size_t i = 0; i < persistent_->rootCount(); ++i)
        destroySubtreeHooks(*persistent_->root(i));
    // Replaced rather than left null, because the other methods use persistent_ without a check.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

} // namespace engine
