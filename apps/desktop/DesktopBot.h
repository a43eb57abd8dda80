#pragma once
// The practice bot at the table in real time. It plays with the pointer alone, one step per
// frame, the way a player with a mouse does: it reads the table off the screen, drags the cue
// ball in hand, turns the stick by sliding on the cloth until the stick points where it wants,
// taps the spin button when the tutorial asks for it, and pulls the power widget's handle or
// the power slider (in turns). Nothing is
// set behind the controls' backs, so a whole game by the bot shows a whole game can be played
// with a mouse.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/rules/PracticeBot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Application;
}

namespace desktop {

class DesktopBot {
  public:
    DesktopBot(std::uint32_t seed, bool nineBall) : bot_(seed), nineBall_(nineBall) {}

    /// One frame of play; call before the engine's frame.
    void step(engine::Application& app);
    /// Shots struck so far.
    [[nodiscard]] int shots() const { return shots_; }
    /// Aims that ran out of time before the stick pointed within the tolerance.
    [[nodiscard]] int roughAims() const { return roughAims_; }

  private:
    enum class Phase { Wait, Tap, Place, Aim, Pull, Strike };

    [[nodiscard]] static bool tableReady();
    /// Online, the turn is the opponent's now.
    [[nodiscard]] static bool turnWentAway();
    void beginShot(engine::Application& app);
    void stepTap(engine::Application& app);
    void stepPlace(engine::Application& app);
    void stepAim(engine::Application& app);
    void stepPull(engine::Application& app);
    /// The power widget beside the table: press its handle and draw it down.
    void stepPullHandle(engine::Application& app);
    /// Presses on the cloth beside the cue ball, where a sideways slide turns the stick.
    void pressForAim(engine::Application& app, float fromX);

    game::PracticeBot bot_;
    bool nineBall_;
    Phase phase_ = Phase::Wait;
    double waited_ = 0;
    int frame_ = 0;
    int shots_ = 0;
    int roughAims_ = 0;
    game::BotShot plan_;
    // Ball in hand: the spots to try, the one being carried to, and the carry's pointer path.
    std::vector<engine::Vector3> spots_;
    std::size_t spot_ = 0;
    engine::Vector3 carryFrom_{};
    // Aim: the heading wanted (degrees about y), where the finger is, which way a slide to the
    // right turns the stick, and the learnt turn per squared pixel of slide.
    float aimTo_ = 0;
    engine::Vector2 finger_{};
    bool fingerDown_ = false;
    float turnSign_ = -1;
    float turnPerPixel2_ = 0.03f;
    float lastHeading_ = 0;
    float lastSlide_ = 0;
    int steady_ = 0;
    // Pull by the handle: where the finger is, and the frame the wanted power was reached.
    engine::Vector2 pullFinger_{};
    int pulledAt_ = 0;
    // Tap: the button to click (the spin button, then the panel's close button).
    std::string tapTarget_;
};

} // namespace desktop
