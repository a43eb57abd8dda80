/*
 * Builds a scene by name: the index gives its bundle, the bundle gives the scene file, and
 * ObjectBuilder turns that file into a Scene. build() is the entry that install() hands to the
 * SceneManager; on failure it logs the errors collected in lastErrors_ and returns null. The index
 * is read once and kept, and the current bundle is reused when it matches. A scene is returned
 * only if building its file recorded no error at all.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLog.h"
#include "engine/assets/AssetRoot.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

SceneLoader::SceneLoader(std::filesystem::path assets) : assets_(std::move(assets)) {}
SceneLoader::SceneLoader() : SceneLoader(assetsRoot()) {}

// The flag is set only after every entry has passed, so a failed read is tried again on the next
// call.
bool SceneLoader::readIndex() {
    if (indexRead_) return true;
    const std::string file = (assets_ / "bundles" / "index.json").string();
    nlohmann::json j;
    if (!readJsonFile(file, j, lastErrors_)) return false;
    auto s = j.is_object() ? j.find("scenes") : j.end();
    if (s == j.end() || !s->is_object()) {
        lastErrors_.push_back(file + ": field \"scenes\": expected an object of scene -> bundle");
        return false;
    }
    for (const auto& [scene, bundle] : s->items()) {
        if (!bundle.is_string()) {
            lastErrors_.push_back(file + ": field \"scenes." + scene + "\": expected a bundle name");
            return false;
        }
        index_[scene] = bundle.get<std::string>();
    }
    indexRead_ = true;
    return true;
}

// The result is empty both when the index cannot be read and when the scene is not listed.
std::string SceneLoader::bundleOf(const std::string& sceneName) {
    if (!readIndex()) return {};
    auto it = index_.find(sceneName);
    return it == index_.end() ? std::string{} : it->second;
}

std::unique_ptr<Scene> SceneLoader::build(const std::string& sceneName) {
    lastErrors_.clear();
    auto report = [this]() {
        for (const auto& e : lastErrors_)
            AssetLog::error(e);
    };
    if (!readIndex()) {
        report();
        return nullptr;
    }
    auto it = index_.find(sceneName);
    if (it == index_.end()) {
        lastErrors_.push_back("scene \"" + sceneName + "\": not listed in " +
                              (assets_ / "bundles" / "index.json").string());
        report();
        return nullptr;
    }
    // Reuse the current bundle when it is the right one; otherwise load the new one first and
    // switch only once the scene has been built from it.
    std::shared_ptr<AssetBundle> previous = AssetBundle::currentShared();
    std::shared_ptr<AssetBundle> bundle;
    // The folder is compared as well as the name, since a loader for another assets folder can
    // have a bundle of the same name.
    if (previous && previous->name() == it->second && previous->folder() == assets_ / "bundles" / it->second)
        bundle = previous;
    else
        bundle = AssetBundle::load(assets_ / "bundles" / it->second, &lastErrors_);
    if (!bundle) {
        report();
        return nullptr;
    }
    auto file = bundle->scenePath(sceneName);
    if (file.empty()) {
        lastErrors_.push_back((bundle->folder() / "bundle.json").string() + ": scene \"" + sceneName +
                              "\" is not listed in \"scenes\"");
        report();
        return nullptr;
    }
    // Lookups made while the scene is built and woken see the new bundle.
    AssetBundle::setCurrent(bundle);
    SceneLoadResult r = buildFile(file, sceneName, bundle.get());
    if (!r.scene) {
        // The shared pointer in previous has kept the old bundle alive, so it can become current
        // again; it is null when there was none.
        AssetBundle::setCurrent(previous);
        lastErrors_ = std::move(r.errors);
        report();
        return nullptr;
    }
    return std::move(r.scene);
}

// Reports through the result and does no logging itself. Each early return leaves the result's
// scene unset.
SceneLoadResult SceneLoader::buildFile(const std::filesystem::path& file, const std::string& sceneName,
                                       const AssetBundle* bundle) {
    SceneLoadResult r;
    Application* app = Application::currentOrNull();
    if (!app) {
        r.errors.push_back(file.string() + ": no running Application to build the scene in");
        return r;
    }
    nlohmann::json j;
    if (!readJsonFile(file.string(), j, r.errors)) return r;
    const std::string f = file.string();
    if (!j.is_object()) {
        r.errors.push_back(f + ": a scene file holds one object {\"name\", \"objects\"}");
        return r;
    }
    auto objects = j.find("objects");
    if (objects == j.end() || !objects->is_array()) {
        r.errors.push_back(f + ": field \"objects\": " +
                           std::string(objects == j.end() ? "missing field" : "expected a list of objects"));
        return r;
    }
    // The name may be absent, but if present it has to match. The is_string() test comes first
    // because get<std::string>() throws on other types.
    if (auto n = j.find("name"); n != j.end() && (!n->is_string() || n->get<std::string>() != sceneName)) {
        r.errors.push_back(f + ": field \"name\": expected \"" + sceneName + "\"");
        return r;
    }
    auto scene = std::make_unique<Scene>(sceneName);
    LoadContext ctx(f, bundle);
    ctx.setScene(scene.get());
    // The earlier state is saved and put back, so a build started while activation was already
    // suspended does not resume it.
    const bool wasSuspended = app->activationSuspended();
    app->suspendActivation(true);
    ObjectBuilder builder(ctx);
    for (std::size_t i = 0; i < objects->size(); ++i)
        builder.build((*objects)[i], nullptr, scene.get(), "objects[" + std::to_string(i) + "]");
    // Runs once after the last root is built, so a reference in objects[0] can reach objects[5],
    // and before the activation state is put back, so references are set by then.
    ctx.resolvePending();
    app->suspendActivation(wasSuspended);
    if (!ctx.ok()) {
        r.errors = ctx.errors();
        return r; // the half-built scene goes with it; nothing was woken
    }
    r.scene = std::move(scene);
    return r;
}

void SceneLoader::install(SceneManager& manager) {
    // The lambda holds this, so the loader has to outlive the manager's use of the builder.
    manager.setBuilder([this](const std::string& name) { return build(name); });
}

} // namespace engine
