/*
 * Loads the "Pool" scene for tests and lets them place balls, aim, strike and step the clock.
 * Types are registered and the loader installed before the first load, because the scene's
 * components come from data. Each load then seeds the randomness, runs one frame and checks the
 * singletons that the accessors later dereference. Simulated time moves through frames(), on which
 * the other waiting helpers are built.
 */
#include "game/PoolSceneFixture.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"
#include "game/core/Constant.h"
#include "game/rules/GamePlayController.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"
#include "game/table/PotedBall.h"
#include "game/table/TableRandom.h"

namespace pooltest {

using engine::GameObject;
using engine::Vector3;

void PoolSceneFixture::SetUp() {
    engine::AssetLog::setSink([this](const std::string& l) { loadErrors_.push_back(l); });
    engine::registerEngineTypes();
    game::registerGameTypes(engine::ComponentRegistry::instance());
    loader_.install(app_.scenes());
    loadTable();
}

void PoolSceneFixture::reload() {
    loadTable();
}

void PoolSceneFixture::loadTable() {
    // Seeding before every load restarts the random sequence, so each case after reload() begins
    // from the same state.
    game::TableRandom::seed(20240601u);
    ASSERT_TRUE(app_.scenes().loadSceneNow("Pool")) << (loadErrors_.empty() ? "" : loadErrors_.front());
    scene_ = app_.scenes().activeScene();
    frames(1); // first frame: the match controller builds its ball lists
    expectSceneComponents();
}

void PoolSceneFixture::TearDown() {
    // The sink installed in SetUp captures this fixture's pointer, so it has to be replaced before
    // the fixture is destroyed.
    engine::AssetLog::setSink({});
    engine::AssetBundle::setCurrent(nullptr);
}

void PoolSceneFixture::expectSceneComponents() {
    // Everything the table needs comes from scene data; nothing is attached here.
    ASSERT_NE(game::Constant::Inst, nullptr) << "scene data lacks Constant";
    ASSERT_NE(game::GamePlayController::Inst, nullptr) << "scene data lacks GamePlayController";
    ASSERT_NE(game::CueBall::Inst, nullptr) << "scene data lacks CueBall";
    ASSERT_NE(game::PotedBall::Inst, nullptr) << "scene data lacks PotedBall";
    GameObject* balls = find("Balls");
    ASSERT_NE(balls, nullptr);
    // Child index i holds ball i + 1, so indices 0 to 14 cover balls 1 to 15.
    for (std::size_t i = 0; i < 15; ++i)
        ASSERT_NE(balls->child(i)->getComponent<game::Ball>(), nullptr)
            << "scene data lacks Ball on " << i + 1;
}

GameObject* PoolSceneFixture::find(const std::string& name) const {
    return scene_ ? scene_->find(name) : nullptr;
}

game::Ball& PoolSceneFixture::ball(int number) const {
    GameObject* g = find(std::to_string(number));
    game::Ball* b = g ? g->getComponent<game::Ball>() : nullptr;
    // A reference cannot express "not found", so an unknown number throws, and the test framework
    // reports that as a failure.
    if (!b) throw std::runtime_error("no ball " + std::to_string(number));
    return *b;
}

game::CueBall& PoolSceneFixture::cue() const {
    // Nothing is checked here; expectSceneComponents has already failed the test at load time if
    // the instance was null.
    return *game::CueBall::Inst;
}
game::GamePlayController& PoolSceneFixture::gpc() const {
    return *game::GamePlayController::Inst;
}
game::PotedBall& PoolSceneFixture::rail() const {
    return *game::PotedBall::Inst;
}

engine::Rigidbody& PoolSceneFixture::bodyOf(const std::string& name) const {
    GameObject* g = find(name);
    engine::Rigidbody* b = g ? g->getComponent<engine::Rigidbody>() : nullptr;
    if (!b) throw std::runtime_error("no body on " + name);
    return *b;
}

Vector3 PoolSceneFixture::positionOf(const std::string& name) const {
    GameObject* g = find(name);
    // An unknown name gives the origin instead of throwing as bodyOf does.
    return g ? g->transform().position() : Vector3{};
}

Vector3 PoolSceneFixture::pocket(const std::string& goalName) const {
    return positionOf(goalName);
}

void PoolSceneFixture::frames(int n) {
    for (int i = 0; i < n; ++i)
        app_.advance(kFrame);
}

void PoolSceneFixture::runFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame. The float kFrame is slightly above 1/60, so 0.5
    // seconds divides to just under 30 and plain truncation would run 29 frames.
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    frames(n);
}

bool PoolSceneFixture::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = now() + maxSeconds;
    // The condition is tested before each frame, so one that already holds costs no time, and once
    // more after the loop so that the last frame counts.
    while (now() < end) {
        if (done()) return true;
        frames(1);
    }
    return done();
}

double PoolSceneFixture::now() {
    return app_.time().time();
}

bool PoolSceneFixture::tableAtRest() const {
    const auto& g = gpc();
    return g.IsAllBallStable() && !g.IsAnyBallOnPotAnimation() && !g.IsCueBallOnGrill;
}

double PoolSceneFixture::runUntilRest(double maxSeconds) {
    const double start = now();
    // One frame runs before the first check so that a shot just released can start moving the
    // balls. It is included in the returned time, as the start was taken before it.
    frames(1);
    return runUntil([this] { return tableAtRest(); }, maxSeconds) ? now() - start : -1.0;
}

void PoolSceneFixture::place(const std::string& name, float x, float z) {
    engine::Rigidbody& b = bodyOf(name);
    Vector3 p = b.position();
    b.setPosition({x, 6.0f, z});
    (void)p;
    // Both velocities are cleared so that a ball moved in mid-roll does not carry on from its new
    // place.
    b.setVelocity(Vector3::zero());
    b.setAngularVelocity(Vector3::zero());
}

void PoolSceneFixture::clearTableExcept(const std::vector<int>& keep) {
    for (int n = 1; n <= 15; ++n) {
        if (std::find(keep.begin(), keep.end(), n) != keep.end()) continue;
        // Every ball gets its own x, from -41 for ball 1 to -55 for ball 15, so parked balls do
        // not share a spot.
        place(std::to_string(n), -40.0f - 1.0f * static_cast<float>(n), 40.0f);
    }
}

void PoolSceneFixture::aim(Vector3 dir) {
    // Only the horizontal part counts, so a target at another height is fine, but a purely
    // vertical direction leaves nothing to normalise.
    dir.y = 0;
    const engine::Quaternion q = engine::Quaternion::lookRotation(dir.normalized());
    if (GameObject* d = find("DummyCueBall")) d->transform().setRotation(q);
    if (GameObject* s = find("StickTrans")) s->transform().setRotation(q);
    gpc().UpdateStickPos();
}

void PoolSceneFixture::aimAt(Vector3 target) {
    aim(target - cue().transform().position());
}

void PoolSceneFixture::strike(float power) {
    frames(1);
    gpc().OnStickSliderUp(power);
}

} // namespace pooltest
