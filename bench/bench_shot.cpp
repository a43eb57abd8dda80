// The match scene at rest while the shooter aims: one whole frame (its physics steps, every script
// of the table and the shot controls, the aim guide with both sweeps), the same frame without its
// physics steps, the aim guide alone, and a bare physics step of the same table for comparison.
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/GameTypes.h"
#include "game/rules/GamePlayController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/DrawLineHandler.h"
#include "game/shot/MouseController.h"
#include "game/shot/StickController.h"
#include "game/shot/StickDragController.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

/// The "Pool" scene at rest, aimed so that the guide sweeps twice: into the head cushion at an
/// angle, and from there on to ball 2 waiting on the rebound.
struct AimingTable {
    engine::Application app;
    engine::SceneLoader loader;
    std::unique_ptr<engine::EventSystem> events;

    AimingTable() {
        engine::registerEngineTypes();
        game::registerGameTypes(engine::ComponentRegistry::instance());
        loader.install(app.scenes());
        if (!app.scenes().loadSceneNow("Pool")) throw std::runtime_error("the Pool scene does not load");
        events = std::make_unique<engine::EventSystem>(app);
        attachMissingShotControls();
        app.advance(kFrame);

        place("CueBall", {-5.0f, 6.0f, -1.0f});
        const Vector3 aim = Vector3{-1, 0, 0.5f}.normalized();
        const float t = (-8.43f + 5.0f) / aim.x;
        const Vector3 bounce = Vector3{-5.0f, 6.0f, -1.0f} + aim * t;
        place("2", bounce + Vector3{-aim.x, 0, aim.z} * 2.0f);
        const auto q = engine::Quaternion::lookRotation(aim);
        find("DummyCueBall")->transform().setRotation(q);
        find("StickTrans")->transform().setRotation(q);
        for (int i = 0; i < 5; ++i)
            app.advance(kFrame);
        if (game::GamePlayController::Inst->afterBorderHitObjName != "2")
            std::fprintf(stderr, "warning: the guide's second sweep does not meet ball 2\n");
    }
    ~AimingTable() { engine::AssetBundle::setCurrent(nullptr); }

    GameObject* find(const char* name) { return app.scenes().find(name); }
    void place(const char* name, Vector3 p) {
        auto* b = find(name)->getComponent<engine::Rigidbody>();
        b->setPosition(p);
        b->setVelocity({});
        b->setAngularVelocity({});
    }
    // The scene data may not carry every shot control yet.
    void attachMissingShotControls() {
        engine::Scene& scene = *app.scenes().activeScene();
        if (!game::StickController::Inst) find("StickTrans")->child(0)->addComponent<game::StickController>();
        if (!game::DrawLineHandler::Inst)
            scene.createObject("ShotManager")->addComponent<game::DrawLineHandler>();
        if (!game::StickDragController::Inst) {
            GameObject* w = scene.createObject("PowerStick");
            GameObject* h = w->createChild("StickHandle");
            h->transform().setLocalPosition({0, game::StickDragController::kRestY, 0});
            w->addComponent<game::StickDragController>()->stick = h;
        }
        if (!game::CueBallMoveHandler::Inst) {
            GameObject* h = scene.createObject("CueBallMoveHandler");
            auto* c = h->addComponent<engine::SphereCollider>();
            c->setRadius(0.6f);
            c->setIsTrigger(true);
            c->setEnabled(false);
            h->addComponent<game::CueBallMoveHandler>();
        }
        if (!find("TableTouchSurface"))
            scene.createObject("TableTouchSurface")->addComponent<game::MouseController>();
    }
};

void BM_MatchFrameAtRestWithAimGuide(benchmark::State& state) {
    AimingTable t;
    for (auto _ : state)
        t.app.advance(kFrame);
    state.counters["physicsStepsPerFrame"] = 2;
}
BENCHMARK(BM_MatchFrameAtRestWithAimGuide)->Unit(benchmark::kMicrosecond);

// The same frame with its physics steps taken out: what the scripts and the guide cost.
void BM_MatchFrameScriptsOnly(benchmark::State& state) {
    AimingTable t;
    t.app.time().setFixedDeltaTime(1e6f);
    for (auto _ : state)
        t.app.advance(kFrame);
}
BENCHMARK(BM_MatchFrameScriptsOnly)->Unit(benchmark::kMicrosecond);

void BM_AimGuideTwoSweeps(benchmark::State& state) {
    AimingTable t;
    auto* guide = game::DrawLineHandler::Inst;
    for (auto _ : state)
        guide->DrawLine();
}
BENCHMARK(BM_AimGuideTwoSweeps)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepAtRest(benchmark::State& state) {
    AimingTable t;
    const float dt = t.app.time().fixedDeltaTime();
    for (auto _ : state)
        t.app.physics().step(dt);
}
BENCHMARK(BM_PhysicsStepAtRest)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
