#pragma once
// A match screen's seats and messages built in code: the two seats under "PlayingUI/Header" with
// their rings and name labels, the footer and connection lines, the time-up and group panels, the
// turn sound and the power widget whose reset shows an expired ring. Headless, clock by hand.
#include "engine/app/Application.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
class Animator;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
} // namespace engine

namespace game {
class AudioManager;
class PlayingInstructionController;
class StickDragController;
class TabrixController;
class User;
class UserController;
} // namespace game

namespace hudtest {

inline constexpr float kFrame = 1.0f / 60.0f;

class MatchHudFixture : public ::testing::Test {
  protected:
    void SetUp() override;

    // --- Clock.
    void runFor(double seconds) { app.runFor(seconds, kFrame); }
    [[nodiscard]] double now() { return app.time().time(); }

    // --- Modes: a screen without the table controller is a practice table.
    /// Adds the table controller (a cash game).
    game::TabrixController& enterCash();

    // --- Scene access.
    [[nodiscard]] engine::GameObject* find(const std::string& name) const;
    [[nodiscard]] game::User& seat(int index) const;
    [[nodiscard]] float ring(int index) const;
    [[nodiscard]] bool shown(const std::string& name) const;
    [[nodiscard]] std::string footerText() const;
    [[nodiscard]] engine::RectTransform& rectOf(const std::string& name) const;
    [[nodiscard]] engine::Animator& animatorOf(const std::string& name) const;
    /// The power widget was reset since the last call (what an expired ring does).
    bool takeStickReset();
    /// The turn sound is playing.
    [[nodiscard]] bool turnSoundPlaying() const;

    engine::Application app;
    engine::Scene* scene = nullptr;
    game::AudioManager* audio = nullptr;
    game::StickDragController* power = nullptr;
    game::UserController* users = nullptr;
    game::PlayingInstructionController* messages = nullptr;

    /// Local x of the placement markers of the footer and the connection line.
    static constexpr float kInstructionX = 640.0f;
    static constexpr float kDisconnectionX = 420.0f;
    /// Anchored (and world) y of the footer text.
    static constexpr float kFooterY = 40.0f;

  private:
    void buildSeat(engine::GameObject& header, const std::string& name);
    void buildMessages(engine::GameObject& canvas);
};

} // namespace hudtest
