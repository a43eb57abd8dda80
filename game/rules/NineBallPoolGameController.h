#pragma once
#include "engine/scene/Singleton.h"
#include "platform/json/Json.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class Ball;

/// The nine-ball rules: the rack, the balls still in play, the lowest-ball rule with its ring on
/// the table and its panel highlight, the win on the 9 and the re-spot of the 9.
class NineBallPoolGameController : public engine::Singleton<NineBallPoolGameController> {
  public:
    /// Number of the lowest ball still on the table, which the cue ball must contact first.
    int CurrentLowestBall = 1;
    /// Object balls still in play, in child order; a potted ball other than the 9 leaves.
    std::vector<Ball*> AvailableBalls;
    /// The nine-ball panel entries (children of "NineBallToShow"), one per ball, named by number.
    std::vector<engine::GameObject*> NineBallToShow;
    /// Name of the bundle template of the lowest-ball ring.
    std::string HighLightRing = "Ring_Canvas";

    void onAwake() override;
    void start() override;

    /// Places rack ball `ball` by its number 1 to 9; other numbers are ignored.
    void SetBallPos(engine::GameObject& ball, int ballNum);
    /// Smallest number among AvailableBalls; 10 when none is left.
    [[nodiscard]] int GetLowestBall() const;
    /// Marks ball `ballName` as the one to hit: its panel entry and a ring round it on the table.
    void HighLightCurrentLowestBall(const std::string& ballName);
    /// Clears the "highlight" of every panel entry.
    void ResetIndicatorAnimation();
    /// Removes every ring from the table.
    void ResetBallHighlightOnTable();
    /// The first-contact rule of nine-ball, run once per shot by the cue ball.
    void CheckIfUserHitLowestBallOrNot();
    /// A valid pot for the shooter: the lowest ball, or any non-9 ball after a legal first contact.
    [[nodiscard]] bool IsLowestBallPoted(int currentTurnIndex) const;
    /// A ball other than the 9 was potted: it is no longer on the table.
    void RemovePotedBallFormList(const std::string& ballName);
    /// A ball finished its pocket path: its panel icon goes.
    void UpdateBallListToShow(const std::string& ballName);
    /// Judges a potted 9 at rest: re-spot after a foul, else the shooter wins.
    void CheckUserWinning();
    /// Brings the 9 back on the table (timed sequence).
    engine::Sequence RePose9BallOnTable();
    /// Puts the lifted 9 on the table at the search marker's z.
    void SetNineOnTable();
    /// Rejoin: the balls still in play, from a JSON array of names.
    void UpdateAvailableBallList(const platform::Json& availbaleBallList);
    /// Rejoin: the panel shows the icons of the balls still in play.
    void UpdateBallToShowOnReconnection();

  private:
    [[nodiscard]] engine::GameObject* panelEntry(const std::string& name) const;
    void setIconShown(engine::GameObject* entry, bool shown);
};

} // namespace game
