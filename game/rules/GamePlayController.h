#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "game/multiplayer/RoomEvents.h"
#include "platform/json/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
} // namespace engine

namespace game {

class UserController;

class Ball;
class CueBall;

/// How a match stands for the local player.
enum class MatchResult { Unfinished, Won, Lost };

/// What the rules made of one shot, taken when it was judged (before the per-shot lists empty).
struct ShotJudgement {
    /// Name of the first ball the cue ball met; empty when it met none.
    std::string firstContact;
    /// Object balls potted in the shot, in pot order.
    std::vector<std::string> potted;
    bool cuePotted = false;
    /// The first contact was a foul (wrong group, or not the lowest ball).
    bool wrongBall = false;
    /// The player to move next has the cue ball in hand.
    bool ballInHand = false;
    /// The turn passed to the other player (online), or stayed (practice: always stays).
    bool turnPassed = false;
    /// Turn starts after the judgement.
    int turnCount = 0;
};

/// The match controller: the ball lists and the table-at-rest test, the strike, the shot
/// lifecycle, the rules and the turn decision.
class GamePlayController : public engine::Singleton<GamePlayController> {
  public:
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
    /// The groups are assigned.
    bool IsBallDecided = false;
    /// Pots of the current shot may decide the groups (the rack was broken when it began).
    bool CanDecideBall = false;
    /// The notice that only the 8 is left for that group's owner was given.
    bool IsSolidUserInstructed = false;
    bool IsStripesUserInstructed = false;
    /// The game-deciding ball (the 8, or the 9 in nine-ball) went down and is not judged yet.
    bool IsFinalBallPoted = false;
    /// The game-deciding ball went down on a shot that also potted the cue ball.
    bool SetFinalBallOnTable = false;
    /// A re-spot of the 8 or the 9 is pending.
    bool CanRePos8BallOnTable = false;
    bool CanRePos9BallOnTable = false;
    /// The cue ball was just replaced after a pot; cleared when the next shot starts.
    bool IsAfterNewBall = false;
    /// The no-contact or no-rail notice of this turn was given.
    bool IsAnyBallNotHitedInstructionShow = false;
    /// A result was reported or presented.
    bool IsWinnerDecided = false;
    /// Per-rest-period and per-shot latches of the lifecycle.
    bool IsStickPosUpdated = false;
    bool IsBallPotedCheck = false;
    bool PlayingResume = false;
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
    /// The watcher's queue of received ball snapshots, oldest first, and how many arrived this shot.
    std::vector<std::vector<engine::Vector3>> multiplayerDataArray;
    int counterFixPositionMulti = 0;

    // --- Replication of the shot (the shooter streams, the watcher plays back).
    /// Snapshots the watcher holds back before it plays a shot (latency against smoothness).
    static constexpr int kDefaultPlaybackBuffer = 10;
    static inline int PlaybackBuffer = kDefaultPlaybackBuffer;
    /// Physics steps between two snapshots.
    static constexpr int kSnapshotSteps = 16;
    /// The shooter's physics-step counter, 0 to 15 while the table moves.
    int a = 0;
    bool ballsInMovement = false;
    /// The watcher is playing snapshots back; it follows a shot and owes its rest report.
    bool startMovement = false;
    bool opponentShotStart = false;
    /// The watcher's physics-step counter, 0 to 15.
    int fixedCounter = 0;
    /// The shooter sent the resting table of its shot (the snapshot that ends the stream).
    bool finalSnapshotSent = false;
    /// How far the last snapshot played back moved a ball of this table (on the cloth's plane):
    /// after the shooter's resting snapshot, how far this table's own replay had drifted.
    float LastSnapshotCorrection = 0;

    // --- Scene objects of the aim.
    engine::GameObject* DummyCueBall = nullptr;
    engine::GameObject* cueBallTargetObj1 = nullptr;
    engine::GameObject* CueBallTargetObj2 = nullptr;
    engine::GameObject* AfterCueBallHitTarget1DirObj = nullptr;
    /// The group panels "UserPotedBalls_Bg" and "OponentPotedBalls_Bg".
    engine::GameObject* userBallToShow = nullptr;
    engine::GameObject* opponentBallToShow = nullptr;
    /// The sources of "AudioController": [0] turn, [1] match start, [2] win, [3] loss.
    std::vector<engine::AudioSource*> audioSources;

    // --- What the rules concluded (tools and tests read these).
    /// The local player's result; set once, when the result is presented or reported.
    MatchResult Result = MatchResult::Unfinished;
    /// The last judged shot.
    ShotJudgement LastJudgement;
    /// Raised whenever a shot has been judged, with its judgement.
    static inline engine::Event<const ShotJudgement&> OnShotJudged;
    /// Raised once when the match result is known.
    static inline engine::Event<MatchResult> OnMatchResult;

    void onAwake() override;
    /// Subscribes to its room events and to the turn time-out "TIMEOUT" and the removals "BL" and
    /// "POOLL".
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    /// The shooter's snapshot stream, then the watcher's playback step.
    void fixedUpdate() override;

    // --- Table state.
    /// Every BallList ball and the cue ball at a speed of at most 0.2.
    [[nodiscard]] bool IsAllBallStable() const;
    /// A ball or the cue ball is on its pocket or rail animation.
    [[nodiscard]] bool IsAnyBallOnPotAnimation() const;
    /// At rest for the match: every ball stable, the cue ball neither on the rail nor in a
    /// pocket mouth, no pocket animation running.
    [[nodiscard]] bool IsTableAtRest() const;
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

    // --- Pot bookkeeping and groups.
    void RemoveSolidPotedBall(const std::string& ballName);
    void RemoveStripesPotedBall(const std::string& ballName);
    /// The group owner's panel lists the group's balls still on the table, from its first icon on.
    void UpdateSolidBallListToShow();
    void UpdateStripesBallListToShow();
    /// The 8 is the first ball potted in the match.
    [[nodiscard]] bool CheckIsEightBallPotedFirst() const;
    /// Removes a leading "8" from AllPotedBall_List.
    void ClearBallFromAllPotedBallList();
    [[nodiscard]] bool IsAllSolidBallPoted() const { return SolidBall_List.empty(); }
    [[nodiscard]] bool IsAllStripesBallPoted() const { return StripesBall_List.empty(); }
    /// Assigns the groups from the shot's first deciding pot (eight-ball, at rest).
    void DecideBall();
    /// The shooter's device decided the groups with ball `ballNumForOpponent`.
    void DecideBallForOpponent(int ballNumForOpponent);
    /// A group cleared: its owner may play the 8 (every moving frame).
    void CheckIfUserOn8ball();
    /// The owner (0 or 1) of solids or stripes; none while the groups are open.
    [[nodiscard]] std::optional<int> groupOwner(bool solids) const;

    // --- Table repairs after pots (timed sequences).
    /// Brings a new cue ball after a pot: on its spot, or in hand when the spot is taken.
    engine::Sequence NewBall();
    /// Re-spots an 8 potted before any other ball.
    engine::Sequence RePose8BallOnTable();
    /// Puts the lifted 8 on the table at the search marker.
    void SetEightOnTableAfterPotedOnFirstTurn();
    /// Searches a free spot for the lifted 8 or 9 with the marker "NewEightBall" and places it
    /// there; bounded, and always ends with the ball placed and visible.
    engine::Sequence SearchRespot(bool nine);
    /// A cue ball that touched a pocket mouth but did not drop plays on.
    void CheckCueBallPoted();

    // --- Resets.
    /// Empties the per-shot lists and flags (every turn change).
    void ResetVariables();
    /// Starts the match's bookkeeping over.
    void ResetAllPlayingData();

    // --- Fouls, the turn decision and the winner.
    /// The no-contact and no-rail fouls of the shot; marks this turn's notice as given.
    void ManageWrongBallInstruction();
    /// The cue ball went down in the shot.
    [[nodiscard]] bool IsWhiteBallPoted() const { return !CueBall_List.empty(); }
    /// A ball potted in the shot counts for player `currentTurnIndex`.
    [[nodiscard]] bool IsAnyValidBallPoted(int currentTurnIndex) const;
    /// The end-of-shot decision; `isFromwhere` only labels a diagnostic line.
    void TurnManagement(const std::string& isFromwhere);
    /// The same decision when the opponent has left.
    void TurnManagementWhenOpponentLeft();
    /// The shot just judged hands the turn over: a foul, no legal pot, or (nine-ball) the lowest
    /// ball not potted outside the break.
    [[nodiscard]] bool shooterLosesTurn(const UserController& users, bool nine);
    /// Sends the table report "TURNPASS" for the turn of `turnId`.
    void ShareTableDataToOurServer(const std::string& turnId, const std::string& fromWhere);
    /// The table report "TURNPASS" for the turn of `turnId`, as it would be sent.
    [[nodiscard]] platform::Json BuildTableReport(const std::string& turnId) const;
    /// Judges an 8 potted after other balls (the cue ball stayed up).
    void DecideWinner();
    /// The 8 went down with the cue ball: the shooter loses.
    void DecideWinnerToOpenent();
    /// Early 8: the message, 2 seconds, then player `wonUserIndex` wins.
    engine::Sequence ShowEarlyPotedMsgAndDecideWinner(int wonUserIndex);
    /// Player `p` (0 local, 1 opponent) wins: reported online, presented otherwise.
    void DeclareWinner(int p);
    /// The backend removed a player from the table ("BL", "POOLL").
    void OnUserExitGame(const platform::Json& data);
    /// A turn ring ran out: the stick goes back to rest.
    void OnUserTimerAnimationDone();

    // --- The peer's table (room events).
    /// Queues one ball snapshot of the shooter (3 vectors per ball of AllBallList); a snapshot of
    /// the wrong length or with a non-finite value is refused with a log line. Playback starts
    /// with the PlaybackBuffer-th snapshot of the shot, or at once with the shooter's resting
    /// table, so that a short shot is replayed too.
    void BallSyncronizationForOpponent(std::vector<engine::Vector3> snapshot);
    /// Builds a snapshot of every ball of AllBallList (position, velocity, angular velocity) and,
    /// in a cash match, sends it to the watcher.
    void sendData();
    /// The watcher's playback step: one snapshot every kSnapshotSteps physics steps.
    void shotOpponentTurn();
    /// The snapshot of the current table.
    [[nodiscard]] std::vector<engine::Vector3> BuildSnapshot() const;
    /// Every ball of the snapshot is at rest (the shooter's final snapshot).
    [[nodiscard]] static bool IsRestingSnapshot(const std::vector<engine::Vector3>& snapshot);
    /// The shooter has the cue ball in hand: the hand shows on this table's cue ball.
    void SetBallOnHandForOpponent();
    /// The cue ball is in hand for the next player.
    void SetCueBallMovableForOpponent();

  private:
    /// The backend's turn clock ran out ("TIMEOUT"): the turn is passed or taken by whose time it
    /// was, who shoots and whether the opponent is away.
    BackendReplies::Result takeTimeOut(const platform::Json& data);

    std::vector<BackendReplies::Subscription> replies_;
    void buildBallLists();
    void writeBallToBallForceFactor();
    [[nodiscard]] bool strikeAllowed(float force) const;
    [[nodiscard]] engine::Vector3 aimDirection() const;
    void onFirstMovingFrame();
    void atRest();
    void showControlsAtRest(bool watchPocketMouth);
    void practiceTurn();
    void giveBallInHandInPractice();
    void judge(bool turnPassed);
    void fillGroupPanels();
    void showGroup(engine::GameObject* panel, const std::vector<Ball*>& balls, bool solids);
    void decideFor(int n);
    void passOrKeep(bool pass, bool clearBallInHand);
    void setResult(MatchResult r);
    void startPlayback();
    void applySnapshot(const std::vector<engine::Vector3>& snapshot);

    /// The opponent's room events this controller acts on, while enabled.
    std::vector<RoomSubscription> roomEvents_;
};

} // namespace game
