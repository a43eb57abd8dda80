/*
 * Changes scenes by way of asset bundles: load the bundle, check that it holds the scene, wait for
 * the end of the frame, make the bundle current and build the scene. assetsLoadAfterBundle records
 * the request and starts this as a sequence, and outcome_ tells how far it came. Both early checks
 * run before the current bundle is touched, and a scene that fails to build puts the previous
 * bundle back. The lookups by name read whichever bundle is current at the moment of the call.
 */
#include "game/account/LoadAssetBundle.h"

#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "platform/log/Log.h"

#include <vector>

namespace game {

namespace {
std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}
} // namespace

bool LoadAssetBundle::loadIfPresent(const std::string& name, const std::string& scenename) {
    if (!Inst) return false;
    Inst->assetsLoadAfterBundle(name, scenename);
    // True says only that the request was handed over; how the load ended is read from
    // lastOutcome.
    return true;
}

void LoadAssetBundle::assetsLoadAfterBundle(const std::string& name, const std::string& scenename) {
    lastBundle_ = name;
    lastScene_ = scenename;
    // Set before the sequence starts, so an outcome the sequence writes is never overwritten by
    // Loading.
    outcome_ = Outcome::Loading;
    // Not named: a second request while one is pending runs after it, as a later scene change.
    if (!startSequence(load(name, scenename))) {
        outcome_ = Outcome::SceneFailed;
        platform::Log::error("scene " + inQuotes(scenename) + " not loaded: the scene loader is not active");
    }
}

// Both names are taken by value because the sequence is suspended part way, when strings the
// caller passed by reference may be gone.
engine::Sequence LoadAssetBundle::load(std::string name, std::string scenename) {
    auto& scenes = engine::Application::current().scenes();
    platform::Log::info("loading scene " + inQuotes(scenename) + " from bundle " + inQuotes(name));
    const std::string stay = "; staying in " + inQuotes(scenes.activeSceneName());
    std::vector<std::string> errors;
    std::shared_ptr<engine::AssetBundle> next = engine::AssetBundle::loadNamed(name, &errors);
    if (!next) {
        outcome_ = Outcome::BundleMissing;
        platform::Log::error("scene " + inQuotes(scenename) + " not loaded: bundle " + inQuotes(name) +
                             " could not be loaded (" +
                             (errors.empty() ? "no reason given" : errors.front()) + ")" + stay);
        co_return;
    }
    // The scene is looked up in the new bundle while the old one is still current, so returning
    // here merely drops `next`.
    if (next->scenePath(scenename).empty()) {
        outcome_ = Outcome::SceneMissing;
        platform::Log::error("scene " + inQuotes(scenename) + " not loaded: bundle " + inQuotes(name) +
                             " has no such scene" + stay);
        co_return;
    }
    // The old scene goes away between frames, never under the code that asked for the change.
    co_await engine::EndOfFrame{};
    // Building the new scene can destroy this component. The weak pointer lives in the sequence's
    // own frame, so it can still be asked afterwards whether the members exist.
    std::weak_ptr<int> alive = life_;
    // Holding the previous bundle keeps it available for the way back if the scene does not build.
    std::shared_ptr<engine::AssetBundle> previous = engine::AssetBundle::currentShared();
    // Replacing the current bundle unloads it; what was taken from it stays (shared ownership).
    engine::AssetBundle::setCurrent(next);
    const bool loaded = scenes.loadSceneNow(scenename);
    if (!loaded) {
        engine::AssetBundle::setCurrent(previous);
        platform::Log::error("scene " + inQuotes(scenename) + " of bundle " + inQuotes(name) +
                             " did not build (see the asset errors above)" + stay);
    }
    // Between the scene change and this check only locals are used; writing outcome_ earlier could
    // touch a destroyed object.
    if (alive.expired()) co_return;
    outcome_ = loaded ? Outcome::Loaded : Outcome::SceneFailed;
    co_await engine::NextFrame{};
}

// A caller that keeps the returned pointer keeps that bundle object alive, even after another one
// becomes current.
std::shared_ptr<engine::AssetBundle> LoadAssetBundle::bundle() {
    return engine::AssetBundle::currentShared();
}

namespace {
/// `find` on the current bundle; null when none is loaded.
template <class Find> auto inCurrent(Find find) -> decltype(find(*engine::AssetBundle::current())) {
    // The return type is derived from the `find` expression without running it, so a null current
    // bundle is not dereferenced there, and nullptr converts to the same pointer type.
    const engine::AssetBundle* b = engine::AssetBundle::current();
    return b ? find(*b) : nullptr;
}
} // namespace

const engine::SpriteAsset* LoadAssetBundle::SetBackUISprite(const std::string& name) const {
    return inCurrent([&](const engine::AssetBundle& b) { return b.sprite(name); });
}

const engine::Template* LoadAssetBundle::Returnprefab(const std::string& name) const {
    return inCurrent([&](const engine::AssetBundle& b) { return b.getTemplate(name); });
}

const engine::MaterialAsset* LoadAssetBundle::ReturnMaterial(const std::string& name) const {
    return inCurrent([&](const engine::AssetBundle& b) { return b.material(name); });
}

const engine::AnimatorControllerAsset* LoadAssetBundle::ReturnAnimator(const std::string& name) const {
    return inCurrent([&](const engine::AssetBundle& b) { return b.animatorController(name); });
}

const engine::AnimationClipAsset* LoadAssetBundle::ReturnAnimation(const std::string& name) const {
    return inCurrent([&](const engine::AssetBundle& b) { return b.animationClip(name); });
}

} // namespace game
