// Physics on the racked pool table: one step, and a full break at speed 40 until every ball is
// slower than 0.2, through the engine layer and on raw Bullet with the same scene and settings, so
// that the layer's overhead shows as a ratio.
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 120.0f;
constexpr float kRadius = 0.25f, kBallY = 6.0f, kBedTop = 5.75f;
constexpr float kMinX = -8.68f, kMaxX = 9.35f, kMinZ = -5.55f, kMaxZ = 3.55f;
constexpr float kCushion = 0.3f, kCushionHeight = 0.6f;
constexpr float kStrike = 40.0f, kRest = 0.2f;
// Ball and table values a scene might carry (the gameplay tuning comes later).
constexpr float kDrag = 0.5f, kAngularDrag = 0.5f, kBallFriction = 0.2f, kBallBounce = 0.9f;
constexpr float kCushionBounce = 0.8f, kClothFriction = 0.3f;

struct Box {
    engine::Vector3 centre, size;
};

std::vector<Box> tableBoxes() {
    const float t = kCushion, midX = (kMinX + kMaxX) / 2, midZ = (kMinZ + kMaxZ) / 2;
    const float lenX = kMaxX - kMinX + 2 * t, lenZ = kMaxZ - kMinZ + 2 * t;
    return {{{midX, kBedTop - 0.25f, midZ}, {lenX, 0.5f, lenZ}},
            {{kMinX - t / 2, kBallY, midZ}, {t, kCushionHeight, lenZ}},
            {{kMaxX + t / 2, kBallY, midZ}, {t, kCushionHeight, lenZ}},
            {{midX, kBallY, kMinZ - t / 2}, {lenX, kCushionHeight, t}},
            {{midX, kBallY, kMaxZ + t / 2}, {lenX, kCushionHeight, t}}};
}

std::vector<engine::Vector3> ballPositions() {
    std::vector<engine::Vector3> out;
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j <= k; ++j)
            out.push_back({4.85f + 0.525f * k, kBallY, -1.0f + 0.6f * (j - k / 2.0f)});
    out.push_back({-5.2f, kBallY, -1.0f}); // the cue ball, last
    return out;
}

// Aim slightly off the apex so the break is not symmetric.
engine::Vector3 strikeVelocity() {
    engine::Vector3 d = engine::Vector3{4.85f, kBallY, -0.98f} - engine::Vector3{-5.2f, kBallY, -1.0f};
    return d.normalized() * kStrike;
}

// --- Through the engine layer -------------------------------------------------------------------

struct EngineTable {
    engine::Application app;
    std::vector<engine::Rigidbody*> balls;

    EngineTable() {
        engine::Scene& scene = app.scenes().createEmptyScene("bench");
        int i = 0;
        for (const Box& b : tableBoxes()) {
            auto* g = scene.createObject(i == 0 ? "Bed" : "Cushion");
            g->setTag(i++ == 0 ? "base" : "border");
            g->transform().setPosition(b.centre);
            auto* c = g->addComponent<engine::BoxCollider>();
            c->setSize(b.size);
            c->setBounciness(i == 1 ? 0.0f : kCushionBounce);
            c->setFriction(kClothFriction);
        }
        for (engine::Vector3 p : ballPositions()) {
            auto* g = scene.createObject("Ball");
            g->setTag("ball");
            g->transform().setPosition(p);
            auto* c = g->addComponent<engine::SphereCollider>();
            c->setRadius(kRadius);
            c->setFriction(kBallFriction);
            c->setBounciness(kBallBounce);
            auto* rb = g->addComponent<engine::Rigidbody>();
            rb->setDrag(kDrag);
            rb->setAngularDrag(kAngularDrag);
            rb->setFreezePositionY(true);
            balls.push_back(rb);
        }
        app.physics().step(kDt); // builds the Bullet side
    }
    bool moving() const {
        return std::any_of(balls.begin(), balls.end(), [](auto* b) { return b->speed() >= kRest; });
    }
};

void BM_EngineStepRacked(benchmark::State& state) {
    EngineTable t;
    for (auto _ : state)
        t.app.physics().step(kDt);
}
BENCHMARK(BM_EngineStepRacked);

// A step in the middle of the break, with all balls moving and colliding.
void BM_EngineStepBreaking(benchmark::State& state) {
    auto start = [] {
        auto t = std::make_unique<EngineTable>();
        t->balls.back()->setVelocity(strikeVelocity());
        for (int i = 0; i < 40; ++i)
            t->app.physics().step(kDt);
        return t;
    };
    auto t = start();
    int steps = 0;
    for (auto _ : state) {
        t->app.physics().step(kDt);
        if (++steps == 60) {
            state.PauseTiming();
            t.reset();
            t = start();
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_EngineStepBreaking);

void BM_EngineBreak(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<EngineTable>();
        t->balls.back()->setVelocity(strikeVelocity());
        state.ResumeTiming();
        int steps = 0;
        do {
            t->app.physics().step(kDt);
            ++steps;
        } while (t->moving() && steps < 120 * 60);
        simulated += steps * kDt;
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["break_sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineBreak)->Unit(benchmark::kMillisecond);

// --- Raw Bullet, same scene and the same step rule ---------------------------------------------

btScalar average(const btCollisionObject* a, const btCollisionObject* b, bool friction) {
    return friction ? (a->getFriction() + b->getFriction()) / 2
                    : (a->getRestitution() + b->getRestitution()) / 2;
}
btScalar avgFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return average(a, b, true);
}
btScalar avgRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return average(a, b, false);
}
// Height-frozen balls: the bed contact carries no impulse and no friction, as in the engine.
bool frozenBed(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
               const btCollisionObjectWrapper*, int, int) {
    if (btFabs(cp.m_normalWorldOnB.y()) > 0.5f) {
        cp.m_combinedFriction = 0;
        cp.m_combinedRestitution = 0;
        cp.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP;
        cp.m_contactERP = 0;
    }
    return true;
}

struct RawTable {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape ball{kRadius};
    std::vector<std::unique_ptr<btBoxShape>> boxShapes;
    std::vector<std::unique_ptr<btRigidBody>> statics, balls;

    RawTable() {
        gCalculateCombinedFrictionCallback = avgFriction;
        gCalculateCombinedRestitutionCallback = avgRestitution;
        gContactAddedCallback = frozenBed;
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 10;
        world.getSolverInfo().m_splitImpulse = 1;
        int i = 0;
        for (const Box& b : tableBoxes()) {
            auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
            shape->setMargin(0.01f);
            btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape.get());
            auto body = std::make_unique<btRigidBody>(ci);
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.centre.x, b.centre.y, b.centre.z)));
            body->setRestitution(i++ == 0 ? 0.0f : kCushionBounce);
            body->setFriction(kClothFriction);
            world.addRigidBody(body.get(), 2, ~2);
            boxShapes.push_back(std::move(shape));
            statics.push_back(std::move(body));
        }
        btVector3 inertia;
        ball.calculateLocalInertia(1, inertia);
        for (engine::Vector3 p : ballPositions()) {
            btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &ball, inertia);
            auto body = std::make_unique<btRigidBody>(ci);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            body->setLinearFactor(btVector3(1, 0, 1));
            body->setFriction(kBallFriction);
            body->setRestitution(kBallBounce);
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            body->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get(), 1, -1);
            balls.push_back(std::move(body));
        }
        step();
    }
    void step() {
        float maxMotion = 0;
        for (auto& b : balls) {
            b->setLinearVelocity(b->getLinearVelocity() * std::max(0.0f, 1 - kDrag * kDt));
            b->setAngularVelocity(b->getAngularVelocity() * std::max(0.0f, 1 - kAngularDrag * kDt));
            maxMotion = std::max(maxMotion, b->getLinearVelocity().length() * kDt);
        }
        const int n = std::clamp(static_cast<int>(std::ceil(maxMotion / 0.08f)), 1, 16);
        for (int s = 0; s < n; ++s)
            world.stepSimulation(kDt / n, 0, kDt / n);
    }
    bool moving() const {
        return std::any_of(balls.begin(), balls.end(),
                           [](auto& b) { return b->getLinearVelocity().length() >= kRest; });
    }
    void strike() {
        engine::Vector3 v = strikeVelocity();
        balls.back()->setLinearVelocity(btVector3(v.x, v.y, v.z));
    }
};

void BM_RawStepRacked(benchmark::State& state) {
    RawTable t;
    for (auto _ : state)
        t.step();
}
BENCHMARK(BM_RawStepRacked);

void BM_RawStepBreaking(benchmark::State& state) {
    auto t = std::make_unique<RawTable>();
    t->strike();
    for (int i = 0; i < 40; ++i)
        t->step();
    int steps = 0;
    for (auto _ : state) {
        t->step();
        if (++steps == 60) {
            state.PauseTiming();
            t = std::make_unique<RawTable>();
            t->strike();
            for (int i = 0; i < 40; ++i)
                t->step();
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RawStepBreaking);

void BM_RawBreak(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<RawTable>();
        t->strike();
        state.ResumeTiming();
        int steps = 0;
        do {
            t->step();
            ++steps;
        } while (t->moving() && steps < 120 * 60);
        simulated += steps * kDt;
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["break_sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RawBreak)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
