#pragma once
// Plays a shot the way a player does, through the match's own shot controls: the cue ball in hand
// is pressed, dragged and released with the pointer; the spin marker is dragged on the opened spin
// panel; the stick is turned with its own rotation operation, so the aim guide predicts from the
// same aim the strike uses; the power goes through the power slider's operations.
#include "ScenarioFile.h"

#include "engine/math/Vector3.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Application;
}

namespace sim {

/// What the aim guide showed in the frame before the strike.
struct AimGuide {
    /// Name of the object the aim meets first ("" when nothing).
    std::string met;
    /// The ghost ball: where the cue ball's centre will be at that contact.
    engine::Vector3 ghost{};
    /// Aim direction of the stick at the strike.
    engine::Vector3 direction{};
};

class ShotDriver {
  public:
    /// `frame` advances the match by one frame.
    explicit ShotDriver(engine::Application& app, std::function<void()> frame);

    /// Ball in hand is offered (the in-hand target is live) or the cue ball is held.
    [[nodiscard]] bool ballInHandOffered() const;
    /// The cue ball is held and must be put down before a shot.
    [[nodiscard]] bool cueBallHeld() const;

    /// Presses the cue ball, drags it to `to` and lets go. Returns "" when the drop was accepted
    /// and the ball lies there, otherwise why not.
    std::string placeCueBall(TablePoint to);
    /// Opens the spin panel, drags the marker to the given fraction of its range and lets go.
    /// A marker released within the dead zone chooses nothing; the panel is then closed.
    void setSpin(double fx, double fy);
    /// Turns the stick towards a table point and lets one frame draw the guide. false when the
    /// point is (nearly) the cue ball's own centre.
    bool aimAt(TablePoint target);
    /// Pulls the stick through the slider path and releases it. Returns the guide as it was
    /// in the frame of the release.
    AimGuide strike(double power);

    /// Notes on shots that could not be played entirely as a player would; read and cleared.
    std::vector<std::string> takeWarnings() { return std::exchange(warnings_, {}); }

  private:
    std::vector<std::string> warnings_;
    engine::Application& app_;
    std::function<void()> frame_;
};

} // namespace sim
