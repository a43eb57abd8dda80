#pragma once
// The real "Pool" scene, headless, with the clock advanced by hand; every component comes from the
// scene data, as in the game.
#include "engine/app/Application.h"
#include "engine/assets/SceneLoader.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Rigidbody;
class Scene;
} // namespace engine

namespace game {
class Ball;
class CueBall;
class GamePlayController;
class PotedBall;
} // namespace game

namespace pooltest {

/// Frame step of the headless clock (the physics runs at its own fixed step inside it).
inline constexpr float kFrame = 1.0f / 60.0f;

class PoolSceneFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads a fresh "Pool" scene (one per case of a table-driven test).
    void reload();

    // --- Scene access.
    [[nodiscard]] engine::Application& app() { return app_; }
    [[nodiscard]] engine::GameObject* find(const std::string& name) const;
    [[nodiscard]] game::Ball& ball(int number) const;
    [[nodiscard]] game::CueBall& cue() const;
    [[nodiscard]] game::GamePlayController& gpc() const;
    [[nodiscard]] game::PotedBall& rail() const;
    [[nodiscard]] engine::Rigidbody& bodyOf(const std::string& name) const;
    [[nodiscard]] engine::Vector3 positionOf(const std::string& name) const;
    /// World position of a pocket's trigger ("Goal_TopRight" ...).
    [[nodiscard]] engine::Vector3 pocket(const std::string& goalName) const;

    // --- Clock.
    void frames(int n);
    void runFor(double seconds);
    /// Runs frames until `done` holds; false after `maxSeconds`.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);
    /// Runs until the table is at rest (balls stable, no pot or rail animation); returns the
    /// simulated seconds it took, or a negative value after `maxSeconds`.
    double runUntilRest(double maxSeconds);
    [[nodiscard]] double now();
    [[nodiscard]] bool tableAtRest() const;

    // --- Set-up.
    /// Puts a ball at (x, ball height, z), at rest.
    void place(const std::string& name, float x, float z);
    /// Moves every object ball except `keep` off the table, out of the way.
    void clearTableExcept(const std::vector<int>& keep);
    /// Turns the aim (aiming body and stick) to the horizontal direction `dir`.
    void aim(engine::Vector3 dir);
    /// Aims from the cue ball straight at a world point.
    void aimAt(engine::Vector3 target);
    /// Lets one frame at rest draw the aim guide, then releases the stick with `power`.
    void strike(float power);

  private:
    void loadTable();
    void expectSceneComponents();

    engine::Application app_;
    engine::SceneLoader loader_;
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> loadErrors_;
};

} // namespace pooltest
