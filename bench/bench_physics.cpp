// Physics on the racked pool table: one step at rest, one mid-break, and a full break at speed 40
// until every ball is slower than 0.2, through the engine layer and on raw Bullet (its default
// collision configuration) with the same scene and step rule. The engine over raw ratios are printed
// after the table; run with repetitions and random interleaving so both sides share the machine's
// moods. `bench_physics --count <scenario>` runs one scenario untimed for bench/count_instructions.sh,
// which counts its instructions under callgrind.
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include "bench/RatioReporter.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One simulated second is 120 steps; the step limit in playBreak relies on this.
constexpr float kDt = 1.0f / 120.0f;
// The ball centre is the bed top plus the radius, 5.75 + 0.25 = 6, so the balls just touch the
// bed.
constexpr float kRadius = 0.25f, kBallY = 6.0f, kBedTop = 5.75f;
// These are the inner faces of the cushions; tableBoxes puts the cushion thickness outside them.
constexpr float kMinX = -8.68f, kMaxX = 9.35f, kMinZ = -5.55f, kMaxZ = 3.55f;
constexpr float kCushion = 0.3f, kCushionHeight = 0.6f;
constexpr float kStrike = 40.0f, kRest = 0.2f;
// Ball and table values a scene might carry (the gameplay tuning comes later).
constexpr float kDrag = 0.5f, kAngularDrag = 0.5f, kBallFriction = 0.2f, kBallBounce = 0.9f;
constexpr float kCushionBounce = 0.8f, kClothFriction = 0.3f;

struct Box {
    engine::Vector3 centre, size;
};

// The bed comes first and the four cushions after it: both tables recognise the bed by index 0, so
// the order matters. The bed is centred at 5.5 with height 0.5, which puts its top at kBedTop. The
// left cushion is centred at -8.68 - 0.15 = -8.83 and so spans -8.98 to -8.68. Lengths include
// both cushion thicknesses (18.03 + 0.6 = 18.63 along x), which closes the corners.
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
    // Row k holds k + 1 balls centred on z = -1, so five rows give 15. The last row sits at x =
    // 4.85 + 2.1 = 6.95 with z from -2.2 to 0.2. Balls in a row are 0.6 apart and 0.5 wide, so the
    // rack starts with small gaps and no overlaps.
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j <= k; ++j)
            out.push_back({4.85f + 0.525f * k, kBallY, -1.0f + 0.6f * (j - k / 2.0f)});
    // Both tables strike balls.back(), so nothing may be added after this one.
    out.push_back({-5.2f, kBallY, -1.0f}); // the cue ball, last
    return out;
}

// Aim slightly off the apex so the break is not symmetric.
engine::Vector3 strikeVelocity() {
    // Both points have the same height, so the velocity is horizontal. The offset of 0.02 over
    // 10.05 gives about 0.08 along z at speed 40.
    engine::Vector3 d = engine::Vector3{4.85f, kBallY, -0.98f} - engine::Vector3{-5.2f, kBallY, -1.0f};
    return d.normalized() * kStrike;
}

// --- Through the engine layer -------------------------------------------------------------------

struct EngineTable {
    engine::Application app;
    // Non-owning pointers to the components in the scene, in the order of ballPositions.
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
            // The index was already advanced when the tag was set, so 1 means the bed here, which
            // gets no bounce.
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
            // Balls stay at kBallY; the raw table does the same with its linear factor.
            rb->setFreezePositionY(true);
            balls.push_back(rb);
        }
        step(); // builds the Bullet side
    }
    void step() { app.physics().step(kDt); }
    void strike() { balls.back()->setVelocity(strikeVelocity()); }
    bool moving() const {
        return std::any_of(balls.begin(), balls.end(), [](auto* b) { return b->speed() >= kRest; });
    }
};

// --- Raw Bullet, same scene and the same step rule ---------------------------------------------

btScalar average(const btCollisionObject* a, const btCollisionObject* b, bool friction) {
    // Bullet multiplies the two values by default; here they are averaged. A ball on a cushion
    // gets friction (0.2 + 0.3) / 2 = 0.25 and restitution (0.9 + 0.8) / 2 = 0.85.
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
    // The bed's contact normal is vertical, while contacts with cushions and between balls at
    // equal height are horizontal. Taking the absolute value makes the test independent of which
    // body comes first.
    if (btFabs(cp.m_normalWorldOnB.y()) > 0.5f) {
        cp.m_combinedFriction = 0;
        cp.m_combinedRestitution = 0;
        // The flag makes the solver read this point's own ERP, and zero there removes the push
        // that would correct penetration.
        cp.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP;
        cp.m_contactERP = 0;
    }
    return true;
}

// The world is constructed from pointers to the four members above it, so they must stay declared
// before it. All balls share one sphere shape, while each box has its own.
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
        // These three hooks are global to Bullet, not settings of this world, so they affect every
        // world in the process that uses the same Bullet.
        gCalculateCombinedFrictionCallback = avgFriction;
        gCalculateCombinedRestitutionCallback = avgRestitution;
        gContactAddedCallback = frozenBed;
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 10;
        world.getSolverInfo().m_splitImpulse = 1;
        int i = 0;
        for (const Box& b : tableBoxes()) {
            // btBoxShape takes half extents, hence the factor 0.5.
            auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
            shape->setMargin(0.01f);
            // Zero mass makes the body static.
            btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape.get());
            auto body = std::make_unique<btRigidBody>(ci);
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.centre.x, b.centre.y, b.centre.z)));
            body->setRestitution(i++ == 0 ? 0.0f : kCushionBounce);
            body->setFriction(kClothFriction);
            // Group 2 with mask ~2 keeps the static boxes from being paired with each other; the
            // balls, in group 1 with a full mask, still meet them and one another.
            world.addRigidBody(body.get(), 2, ~2);
            boxShapes.push_back(std::move(shape));
            statics.push_back(std::move(body));
        }
        btVector3 inertia;
        // For mass 1 and radius 0.25 this gives 0.4 * 0.0625 = 0.025 on each axis, the same for
        // all balls.
        ball.calculateLocalInertia(1, inertia);
        for (engine::Vector3 p : ballPositions()) {
            btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &ball, inertia);
            auto body = std::make_unique<btRigidBody>(ci);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // The zero y factor drops vertical forces and impulses, so gravity cannot move a ball
            // off its height.
            body->setLinearFactor(btVector3(1, 0, 1));
            body->setFriction(kBallFriction);
            body->setRestitution(kBallBounce);
            // Bullet calls the contact-added hook only for bodies with this flag; without it
            // frozenBed would not run.
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            // Bullet would otherwise put slow balls to sleep, and a step of the resting rack would
            // then skip most of its work.
            body->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get(), 1, -1);
            balls.push_back(std::move(body));
        }
        // Matches the step in EngineTable's constructor, so both sides start a scenario equally
        // far along.
        step();
    }
    void step() {
        float maxMotion = 0;
        for (auto& b : balls) {
            // Drag is applied once per step, before the substeps: the factor is 1 - 0.5 / 120,
            // about 0.9958. The max keeps a large drag from reversing the velocity.
            b->setLinearVelocity(b->getLinearVelocity() * std::max(0.0f, 1 - kDrag * kDt));
            b->setAngularVelocity(b->getAngularVelocity() * std::max(0.0f, 1 - kAngularDrag * kDt));
            maxMotion = std::max(maxMotion, b->getLinearVelocity().length() * kDt);
        }
        // Splits the step so that the fastest ball moves at most 0.08 per substep, up to the limit
        // of 16. Just after the strike a ball moves about 0.332 per step, and 0.332 / 0.08 = 4.15
        // gives 5 substeps. With all balls at rest the quotient is 0, so the lower bound keeps one
        // substep.
        const int n = std::clamp(static_cast<int>(std::ceil(maxMotion / 0.08f)), 1, 16);
        // With zero maximum substeps Bullet advances by exactly the time passed in, without its
        // own accumulator, so the n calls add up to kDt.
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

// --- Scenarios, shared by the timings and the instruction counts --------------------------------

constexpr int kBreakWarmup = 40, kBreakSteps = 60;

// The cue ball needs roughly 30 steps to reach the rack, so after the 40 warm-up steps the balls
// are already scattering.
template <class Table> std::unique_ptr<Table> midBreak() {
    auto t = std::make_unique<Table>();
    t->strike();
    for (int i = 0; i < kBreakWarmup; ++i)
        t->step();
    return t;
}

/// Steps until every ball is slower than 0.2 (a minute at most); returns the steps taken.
template <class Table> int playBreak(Table& t) {
    int steps = 0;
    do {
        t.step();
        ++steps;
    } while (t.moving() && steps < 120 * 60);
    return steps;
}

// Nothing is struck, so this times a table at rest; construction and its first step fall outside
// the loop.
template <class Table> void BM_StepRacked(benchmark::State& state) {
    Table t;
    for (auto _ : state)
        t.step();
}

// A step in the middle of the break, with all balls moving and colliding.
template <class Table> void BM_StepBreaking(benchmark::State& state) {
    auto t = midBreak<Table>();
    int steps = 0;
    for (auto _ : state) {
        t->step();
        // After 60 steps the table is rebuilt, so the timed steps keep to the same stretch of the
        // break, 41 to 100 after the strike. Running on would mix in cheaper steps as the balls
        // slow down.
        if (++steps == kBreakSteps) {
            state.PauseTiming();
            // Frees the old table before the new one is built, so the two never exist together.
            t.reset();
            t = midBreak<Table>();
            steps = 0;
            state.ResumeTiming();
        }
    }
}

template <class Table> void BM_Break(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        // Building, striking and destroying the table are all kept off the clock; only playBreak
        // is timed.
        state.PauseTiming();
        auto t = std::make_unique<Table>();
        t->strike();
        state.ResumeTiming();
        simulated += playBreak(*t) * kDt;
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    // The sum over all iterations divided by their number: the mean simulated length of one break.
    state.counters["break_sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}

// --- Instruction counts -----------------------------------------------------------------------

/// The only code callgrind counts (--toggle-collect): what `work` does, nothing of the set-up.
[[gnu::noinline]] int counted(const std::function<int()>& work) {
    return work();
}

// Each branch does its set-up before calling counted, so construction and warm-up stay out of the
// count. The returned number of steps allows a cost per step to be worked out. Any name other than
// the two tested plays the full break.
template <class Table> int countScenario(const std::string& what) {
    if (what == "StepRacked") {
        Table t;
        return counted([&] {
            for (int i = 0; i < 1000; ++i)
                t.step();
            return 1000;
        });
    }
    if (what == "StepBreaking") {
        auto t = midBreak<Table>();
        return counted([&] {
            for (int i = 0; i < kBreakSteps; ++i)
                t->step();
            return kBreakSteps;
        });
    }
    Table t;
    t.strike();
    return counted([&] { return playBreak(t); });
}

/// `--count Engine|Raw StepRacked|StepBreaking|Break`: runs it and prints the steps it took.
int runCount(const std::string& side, const std::string& what) {
    // Any side other than "Engine" selects the raw table.
    const int steps = side == "Engine" ? countScenario<EngineTable>(what) : countScenario<RawTable>(what);
    std::printf("%d\n", steps);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Handled before the benchmark library sees the arguments, so no benchmark is registered or
    // run in this mode. It needs exactly three arguments after the program name.
    if (argc == 4 && std::string(argv[1]) == "--count") return runCount(argv[2], argv[3]);
    benchmark::RegisterBenchmark("BM_EngineStepRacked", BM_StepRacked<EngineTable>);
    benchmark::RegisterBenchmark("BM_RawStepRacked", BM_StepRacked<RawTable>);
    benchmark::RegisterBenchmark("BM_EngineStepBreaking", BM_StepBreaking<EngineTable>);
    benchmark::RegisterBenchmark("BM_RawStepBreaking", BM_StepBreaking<RawTable>);
    benchmark::RegisterBenchmark("BM_EngineBreak", BM_Break<EngineTable>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawBreak", BM_Break<RawTable>)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    // The names must match the registered ones exactly, or the pair prints no ratio. The engine
    // comes first, so a ratio of 2 means it takes twice the time of raw Bullet.
    RatioReporter reporter({{"BM_EngineStepRacked", "BM_RawStepRacked"},
                            {"BM_EngineStepBreaking", "BM_RawStepBreaking"},
                            {"BM_EngineBreak", "BM_RawBreak"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
