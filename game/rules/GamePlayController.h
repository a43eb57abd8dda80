#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "game/core/Json.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class Ball;
class CueBall;

/// The match controller: the ball lists and the table-at-rest test, the strike, the shot
/// lifecycle, the rules and the turn decision.
class GamePlayController : public engine::Behaviour {
public:
    static inline GamePlayController* Inst = nullptr;
    /// Height of the aim line, set at match start.
    static inline float constantY = 0.0f;

    // --- Balls (built at match start, in the order every snapshot uses).
    /// The object balls in play, in child order of "Balls".
    std::vector<Ball*> BallList;
    /// The cue ball first, then every object ball of BallList.
    std::vector<engine::GameObject*> AllBallList;
    /// Starting position of each BallList ball.
    std::vector<engine::Vector3> IntialPosBalls;
    /// Solids and stripes still on the table.
    std::vector<Ball*> SolidBall_List;
    std::vector<Ball*> StripesBall_List;
    /// Every object ball potted in the match, in pot order.
    std::vector<Ball*> AllPotedBall_List;
    /// Object balls potted during the current shot.
    std::vector<Ball*> LastCollectedBall_List;
    /// Non-8 balls potted in the current shot while the groups may be decided.
    std::vector<Ball*> BallDecideList;
    /// One entry per cue-ball pot in the current shot.
    std::vector<CueBall*> CueBall_List;

    // --- Rule state the table writes.
    /// Player index owning each group; 3 and 2 while unassigned.
    int solid = 3;
    int stripes = 2;
    bool IsBallDecided = false;
    bool CanDecideBall = false;
    bool IsFinalBallPoted = false;
    bool CanRePos8BallOnTable = false;
    bool CanRePos9BallOnTable = false;
    /// The next player gets the cue ball in hand.
    bool IsCueBallMovable = false;
    /// The potted cue ball is travelling on the return rail.
    bool IsCueBallOnGrill = false;
    /// A replacement cue ball was placed.
    bool IsNewBallCreated = false;
    /// Some ball touched a cushion, a jaw or a pocket floor, or was potted, during the shot.
    bool isAnyBallHitBorder = false;
    /// The shot's first contact was the wrong ball.
    bool IsHitedWrongBall = false;
    /// Balls (and the cue ball) that entered a pocket.
    int BallCollectedCounter = 0;
    /// The current turn's shot was taken.
    bool IsTurnTaken = false;
    /// The break factor was drawn for this match.
    bool ballToBallValueDefined = false;

    // --- Aim and strike.
    /// Name of the object the aimed shot meets first (aim guide, then frozen by the strike's sweep).
    std::string OnHitCueCollisionName;
    /// Predicted object-ball direction of the aim guide.
    engine::Vector3 cueBallToOtherBallDir{};
    /// The same, frozen at the strike; the first contact sends the object ball along it.
    engine::Vector3 onSickSliderUpCueBallToOtherBallDir{};
    /// Predicted cue-ball direction after the hit.
    engine::Vector3 ballToCueBallDir{};
    /// The prediction after a cushion.
    std::string afterBorderHitObjName;
    engine::Vector3 afterBorderCueBallToOtherBallDir{};
    engine::Vector3 afterBorderOtherBallToCueBallDir{};
    /// A spin direction has been chosen and not used yet.
    bool IsCueAdjusterActive = false;
    /// Cue-ball travel after the first contact chosen with the spin marker (not unit length).
    engine::Vector3 AfterCueAdjustCueDir{};
    /// The finger is on the spin panel's close button.
    bool IsPointerOnCueClose = false;
    /// The shooter lifted the finger from the table (read by the replication).
    bool canRun = false;

    // --- Scene objects of the aim.
    engine::GameObject* DummyCueBall = nullptr;
    engine::GameObject* cueBallTargetObj1 = nullptr;
    engine::GameObject* CueBallTargetObj2 = nullptr;
    engine::GameObject* AfterCueBallHitTarget1DirObj = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // --- Table state.
    /// Every BallList ball and the cue ball at a speed of at most 0.2.
    [[nodiscard]] bool IsAllBallStable() const;
    /// A ball or the cue ball is on its pocket or rail animation.
    [[nodiscard]] bool IsAnyBallOnPotAnimation() const;
    /// Some BallList ball has left its starting position.
    [[nodiscard]] bool IsBallBreaked() const;

    // --- The strike.
    /// Releases the stick with `power` in [0, 1]: freezes the aim, sweeps the aiming body, makes
    /// the other balls triggers and strikes.
    void OnStickSliderUp(float power);
    /// Strikes the cue ball along the stick at `force` if the table is at rest.
    void HitCueBallInDirection(float force);
    /// true: every object ball but the predicted one becomes a trigger; false: the balls on the
    /// table and those resting on the rail become solid again.
    void SetBallsToIsTrigger(bool val);
    /// Eight-ball first-ball rule of the shot.
    void CheckIfUserHitWrongBall();

    // --- Stick and aim objects (kept at the cue ball; shown at rest).
    /// Shows or hides the stick model and the aim objects.
    void EnableObjects(bool isEnable);
    /// Moves the aiming body and the stick to the cue ball.
    void UpdateStickPos();
    /// UpdateStickPos unless the stick is already at the cue ball.
    void CheckAndUpdateStickPosOnDragStart();

    // --- Pot bookkeeping.
    void RemoveSolidPotedBall(const std::string& ballName);
    void RemoveStripesPotedBall(const std::string& ballName);
    /// Refresh the group panels.
    virtual void UpdateSolidBallListToShow();
    virtual void UpdateStripesBallListToShow();
    /// The 8 is the first ball potted in the match.
    [[nodiscard]] bool CheckIsEightBallPotedFirst() const;
    [[nodiscard]] bool IsAllSolidBallPoted() const { return SolidBall_List.empty(); }
    [[nodiscard]] bool IsAllStripesBallPoted() const { return StripesBall_List.empty(); }

    /// The end-of-shot decision; `isFromwhere` only labels a diagnostic line.
    virtual void TurnManagement(const std::string& isFromwhere);
    /// Sends the table report "TURNPASS" for the turn of `turnId`.
    virtual void ShareTableDataToOurServer(const std::string& turnId, const std::string& fromWhere);
    /// The backend removed a player from the table ("BL", "POOLL").
    virtual void OnUserExitGame(const Json& data);

private:
    void buildBallLists();
    void writeBallToBallForceFactor();
    [[nodiscard]] bool strikeAllowed(float force) const;
    [[nodiscard]] engine::Vector3 aimDirection() const;
};

} // namespace game
