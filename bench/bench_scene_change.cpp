// A scene change as the app makes it: `LoadAssetBundle.assetsLoadAfterBundle("pool", "Pool")`
// reads the bundle file anew, replaces the current bundle, builds and wakes the scene and runs the
// frames the load takes; against the same scene rebuilt with its bundle already current (the
// engine's own load), so the difference is what going through a fresh bundle costs.
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "game/GameTypes.h"
#include "game/account/LoadAssetBundle.h"
#include "platform/device/Reachability.h"
#include "platform/log/Log.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The app after its splash: the managers are persistent, the "Pool" scene is active.
struct AppAtTable {
    engine::Application app;
    engine::SceneLoader loader;
    AppAtTable() {
        platform::Log::setStderrEnabled(false);
        // The splash's server choice waits for a network that never comes.
        platform::Reachability::setOverride(platform::NetworkReachability::None);
        engine::registerEngineTypes();
        game::registerGameTypes(engine::ComponentRegistry::instance());
        loader.install(app.scenes());
        if (!app.scenes().loadSceneNow("Splash")) throw std::runtime_error("no Splash scene");
        app.advance(kFrame);
        if (!change()) throw std::runtime_error("the Pool scene did not load");
    }
    ~AppAtTable() {
        platform::Reachability::setOverride(std::nullopt);
        platform::Log::setStderrEnabled(true);
    }
    bool change() {
        game::LoadAssetBundle::Inst->assetsLoadAfterBundle("pool", "Pool");
        app.advance(kFrame); // the load runs at the end of this frame
        app.advance(kFrame); // the scene's first frame
        return game::LoadAssetBundle::Inst->lastOutcome() == game::LoadAssetBundle::Outcome::Loaded;
    }
};

void BM_SceneChangeThroughItsBundle(benchmark::State& state) {
    AppAtTable t;
    for (auto _ : state)
        if (!t.change()) state.SkipWithError("load failed");
}

void BM_SceneRebuiltWithItsBundleCurrent(benchmark::State& state) {
    AppAtTable t;
    for (auto _ : state) {
        if (!t.app.scenes().loadSceneNow("Pool")) state.SkipWithError("load failed");
        t.app.advance(kFrame);
        t.app.advance(kFrame);
    }
}

BENCHMARK(BM_SceneRebuiltWithItsBundleCurrent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneChangeThroughItsBundle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneRebuiltWithItsBundleCurrent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneChangeThroughItsBundle)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
