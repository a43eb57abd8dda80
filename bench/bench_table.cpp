// The table while its 16 balls move: a 1/60 s frame (two physics steps) with every script of the
// match scene running (ball and cue-ball corrections at every step and contact, the match
// controller and the shot controls every frame), against the same two physics steps alone.
// The balls are kept moving: every 0.2 s of simulated time they are spread over the cloth again and
// sent off in fresh directions (outside the timing).
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "game/GameTypes.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"
#include "game/table/PotedBall.h"
#include "game/table/TableRandom.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Dealt again often, so that both variants see the same speeds (and so the same number of
// internal physics substeps): without the scripts, cushions and contacts would slow the balls sooner.
constexpr int kFramesPerDeal = 12;

struct MovingTable {
    engine::Application app;
    engine::SceneLoader loader;
    std::vector<engine::Rigidbody*> bodies;
    std::mt19937 rng{7};

    MovingTable() {
        engine::registerEngineTypes();
        game::registerGameTypes(engine::ComponentRegistry::instance());
        game::TableRandom::seed(7);
        loader.install(app.scenes());
        if (!app.scenes().loadSceneNow("Pool")) throw std::runtime_error("the Pool scene does not load");
        app.advance(kFrame);
        if (engine::GameObject* balls = app.find("Balls"))
            for (std::size_t i = 0; i < balls->childCount() && i < 15; ++i)
                bodies.push_back(balls->child(i)->getComponent<engine::Rigidbody>());
        bodies.push_back(app.find("CueBall")->getComponent<engine::Rigidbody>());
        deal();
    }
    ~MovingTable() { engine::AssetBundle::setCurrent(nullptr); }

    /// Takes every ball out of its pocket or rail state and back onto the cloth.
    void resetBalls() {
        if (game::PotedBall::Inst) {
            game::PotedBall::Inst->stopAllSequences();
            game::PotedBall::Inst->PotedBallCounter = 0;
        }
        for (engine::Rigidbody* b : bodies) {
            if (auto* ball = b->gameObject().getComponent<game::Ball>()) {
                ball->ResetPotedAnimationVariables();
                ball->IsBallPoted = ball->IsPotAnimationRunning = ball->IsBallTouch_Bottom = false;
                ball->IsBallOnGrill = ball->IsBallTouch_Turn = ball->IsBallTouch_End = false;
                ball->setTrigger(false);
                ball->setVisible(true);
            }
            if (auto* cue = b->gameObject().getComponent<game::CueBall>()) {
                cue->stopAllSequences();
                cue->IsCueBallTriggerGoal = cue->IsCueBallMoveToBottom = cue->IsCueBallTouch_Bottom = false;
                cue->IsCueBallPoted = cue->IsCueBallPotAnimationRunning = cue->IsCueBallTrigerStart = false;
                cue->ResetCueBall();
                cue->EnableCueBall(true);
                cue->ClearColliderListOfCue();
            }
            b->setIsKinematic(false);
            b->setConstraints(engine::kFreezePositionY);
        }
    }

    /// Spreads the balls over a grid away from the pockets and sends each off at 6 to 16 u/s.
    void deal() {
        resetBalls();
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), speed(6.0f, 16.0f);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const float x = -6.5f + 1.9f * static_cast<float>(i % 8);
            const float z = -3.5f + 2.2f * static_cast<float>(i / 8);
            const float a = angle(rng), s = speed(rng);
            bodies[i]->setPosition({x, 6.0f, z});
            bodies[i]->setVelocity({std::cos(a) * s, 0.0f, std::sin(a) * s});
            bodies[i]->setAngularVelocity({});
        }
    }
};

void BM_TableFrameMovingWithScripts(benchmark::State& state) {
    MovingTable t;
    int frames = 0;
    double substeps = 0;
    for (auto _ : state) {
        t.app.advance(kFrame);
        substeps += 2 * t.app.physics().lastSubstepCount();
        if (++frames % kFramesPerDeal == 0) {
            state.PauseTiming();
            t.deal();
            state.ResumeTiming();
        }
    }
    state.counters["physicsStep"] =
        benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["substepsPerStep"] = substeps / (2.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TableFrameMovingWithScripts)->Unit(benchmark::kMicrosecond);

void BM_TableFrameMovingPhysicsOnly(benchmark::State& state) {
    MovingTable t;
    // No script hears the contacts either.
    for (auto* b : t.bodies)
        for (auto* s : b->gameObject().getComponents<engine::Behaviour>())
            s->setEnabled(false);
    const float dt = t.app.time().fixedDeltaTime();
    int frames = 0;
    double substeps = 0;
    for (auto _ : state) {
        t.app.physics().step(dt);
        substeps += t.app.physics().lastSubstepCount();
        t.app.physics().step(dt);
        substeps += t.app.physics().lastSubstepCount();
        if (++frames % kFramesPerDeal == 0) {
            state.PauseTiming();
            t.deal();
            state.ResumeTiming();
        }
    }
    state.counters["physicsStep"] =
        benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["substepsPerStep"] = substeps / (2.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TableFrameMovingPhysicsOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
