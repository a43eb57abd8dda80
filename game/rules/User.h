#pragma once
#include "engine/scene/Singleton.h"
#include "engine/time/Sequence.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

/// One seat of the match screen: "User" (the local player) or "Opponent". Shows the seat's turn
/// ring, a radial image that empties over the turn. Each seat overwrites `Inst` when created;
/// nothing in the rules relies on it.
class User : public engine::Singleton<User> {
  public:
    /// The seat's player index: 0 on "User", 1 on "Opponent" (set by the seat controller).
    int userId = 0;
    /// The turn ring: image "UserTimer" under the seat's first child (null when the seat has none).
    engine::Image* Timer = nullptr;
    /// Eight-ball: this player has cleared their group and may now play the 8.
    bool can8BallStrike = false;
    /// The seat's name label: first child of "Username_Bg" under the seat's first child.
    engine::Text* UserName_Text = nullptr;
    /// Table seat number of the player shown here (the match HUD copies it from the seat record).
    int UserSeatIndex = 0;
    /// A ring countdown is in progress.
    bool isTimerRunning = false;

    void onAwake() override;
    void deserialize(engine::FieldReader& f) override;

    /// Fills the ring and starts counting down `time` seconds; a countdown already running is
    /// replaced, so that a restarted turn never hears from the earlier one.
    void StartTurnAnimation(float time);
    /// The countdown: empties the ring frame by frame from `startsec` to `totalTime` seconds, then
    /// reports the ring as expired, once.
    engine::Sequence ActiveTimer(float startsec, float totalTime);
    /// Stops the countdown (if any) and empties the ring.
    void StopTurnAnimation();

  private:
    void setFill(float f);
    engine::SequenceHandle countdown_;
};

} // namespace game
