// The eight-ball rules of the match controller: groups and their panels, the fouls, the turn
// decision with its table report, the backend's turn time-out, and the winner.
#include "game/rules/GamePlayController.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/account/GS.h"
#include "game/account/LoadAssetBundle.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketHandler.h"
#include "game/core/BallInfo.h"
#include "game/rules/MatchFacts.h"
#include "game/rules/MatchNotices.h"
#include "game/rules/MatchRoom.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/rules/ShotControls.h"
#include "game/rules/SoundSetting.h"
#include "game/rules/User.h"
#include "game/rules/UserController.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <set>

using platform::Json;
using platform::JsonRead;

namespace game {

using engine::GameObject;

namespace {

// Seconds between the early-eight notice and the declaration of the result.
constexpr float kEarlyEightWait = 2.0f;
constexpr float kLossScreenWait = 0.2f;

using sound_setting::soundOn;

// Empty when there is no GS instance, so a caller that compares ids has to rule out the empty
// string first, as takeTimeOut and OnUserExitGame do.
std::string ownId() {
    return GS::Inst ? GS::Inst->_userData.Id : std::string{};
}
std::string opponentId() {
    return GS::Inst ? GS::Inst->_opponentData.Id : std::string{};
}

// Hides an icon by scaling it to zero rather than deactivating it. The sprite name is used only
// when showing, so a hidden icon keeps its last sprite. A missing panel or entry is skipped.
void setIcon(GameObject* panel, std::size_t i, const std::string& sprite, bool shown) {
    GameObject* entry = panel ? panel->child(i) : nullptr;
    if (!entry) return;
    // The icon is the entry's first child image, or the entry itself where it is the image.
    GameObject* icon =
        entry->child(0) && entry->child(0)->getComponent<engine::Image>() ? entry->child(0) : entry;
    if (shown)
        if (auto* img = icon->getComponent<engine::Image>()) img->setSprite(sprite);
    icon->transform().setLocalScale(shown ? engine::Vector3::one() : engine::Vector3::zero());
}

} // namespace

// --- Groups -----------------------------------------------------------------------------------

std::optional<int> GamePlayController::groupOwner(bool solids) const {
    // The owner fields can hold values that are no player: ResetAllPlayingData leaves stripes at 2
    // and solid at 3. Only 0 and 1 are passed on as owners.
    if (!IsBallDecided) return std::nullopt;
    const int owner = solids ? solid : stripes;
    if (owner != 0 && owner != 1) return std::nullopt;
    return owner;
}

// Gives the player on turn the group of ball n and the next player the other one. With turn 1 and
// ball 11, stripes becomes 1 and solid becomes NextTurn(1). Ball 8 belongs to neither group and
// changes nothing.
void GamePlayController::decideFor(int n) {
    const int turn = match_facts::currentTurn();
    if (n < 8) {
        solid = turn;
        stripes = UserController::NextTurn(turn);
    } else if (n > 8) {
        stripes = turn;
        solid = UserController::NextTurn(turn);
    }
}

// Called from atRest while the groups are open. Online only the turn holder decides. A shot that
// also potted the cue ball decides nothing, so IsBallDecided stays false and the groups remain
// open for a later shot.
void GamePlayController::DecideBall() {
    if (match_facts::isCash() && !match_facts::holdsTurn()) return;
    const CueBall* cue = CueBall::Inst;
    if (!BallDecideList.empty() && BallDecideList.front() && cue && !cue->IsCueBallPoted) {
        IsBallDecided = true;
        if (!match_facts::isCash()) {
            // The practice player always plays stripes.
            stripes = 0;
            solid = 1;
        } else {
            const int n = BallDecideList.front()->number();
            // Only the ball number is handed to the room. The owners follow from the current turn
            // in decideFor, which DecideBallForOpponent uses as well.
            match_room::tellDecideBall(n);
            decideFor(n);
        }
        fillGroupPanels();
    }
    // fillGroupPanels has just shown both full sets. Once something has been potted, the panels
    // are drawn again from the group lists so that only the balls still in them appear.
    if (!AllPotedBall_List.empty()) {
        UpdateSolidBallListToShow();
        UpdateStripesBallListToShow();
    }
}

// The counterpart of DecideBall for a decision that arrives as a ball number. The number is
// checked before any state changes, so a dropped one leaves the groups as they were.
void GamePlayController::DecideBallForOpponent(int ballNumForOpponent) {
    if (ballNumForOpponent == 8 || ballNumForOpponent < 1 || ballNumForOpponent > 15) {
        platform::Log::error("GamePlayController: dropped a group decision for ball " +
                             std::to_string(ballNumForOpponent));
        return;
    }
    IsBallDecided = true;
    decideFor(ballNumForOpponent);
    fillGroupPanels();
    if (!AllPotedBall_List.empty()) {
        UpdateSolidBallListToShow();
        UpdateStripesBallListToShow();
    }
}

// Player index 0 is the local player and 1 the opponent. Solids not owned by 0 therefore mean that
// the local player has stripes, so the owners must be set before this call.
void GamePlayController::fillGroupPanels() {
    // The first id is the owner of the solids, the second the owner of the stripes.
    match_room::setGroupOwners(solid == 0 ? ownId() : opponentId(), solid == 0 ? opponentId() : ownId());
    match_notices::ballDecision(solid == 0 ? "solid" : "stripes");
    const bool localSolids = solid == 0;
    for (int side = 0; side < 2; ++side) {
        GameObject* panel = side == 0 ? userBallToShow : opponentBallToShow;
        const bool solids = side == 0 ? localSolids : !localSolids;
        if (!panel) continue;
        // Entry 0 shows ball 1 for solids and ball 9 for stripes, and each further entry the next
        // number: entry 6 shows 7 or 15.
        for (std::size_t i = 0; i < panel->childCount(); ++i)
            setIcon(panel, i, std::to_string(static_cast<int>(i) + (solids ? 1 : 9)), true);
    }
}

// Hides every icon, then fills the panel from its first entry without gaps. For solids, a list of
// 3, 3, 12, 5 shows 3 and 5 in the first two entries and leaves the rest hidden.
void GamePlayController::showGroup(GameObject* panel, const std::vector<Ball*>& balls, bool solids) {
    if (!panel) return;
    for (std::size_t i = 0; i < panel->childCount(); ++i)
        setIcon(panel, i, {}, false);
    // Only real members of the group, each once, and never more than the panel has icons: a
    // rejoin list may carry repeats or strangers.
    std::set<int> seen;
    std::size_t i = 0;
    for (const Ball* b : balls) {
        if (!b || i >= panel->childCount()) continue;
        const int n = b->number();
        // The insert into the set comes last in the condition, so a number is recorded as seen
        // only after it has passed the group test.
        if ((solids ? !isSolid(n) : !isStripe(n)) || n < 1 || !seen.insert(n).second) continue;
        setIcon(panel, i++, std::to_string(n), true);
    }
}

void GamePlayController::UpdateSolidBallListToShow() {
    // With solid still at its reset value of 3 nobody owns the group, and neither panel is
    // touched.
    if (solid == 0 || solid == 1)
        showGroup(solid == 0 ? userBallToShow : opponentBallToShow, SolidBall_List, true);
}

void GamePlayController::UpdateStripesBallListToShow() {
    if (stripes == 0 || stripes == 1)
        showGroup(stripes == 0 ? userBallToShow : opponentBallToShow, StripesBall_List, false);
}

// Runs on every moving frame of an eight-ball game, so each group has a latch that lets its notice
// through once. ResetAllPlayingData opens the latches again for the next match.
void GamePlayController::CheckIfUserOn8ball() {
    // Only an assigned owner can be told: before the groups are decided a cleared group belongs
    // to nobody, and the notice must still be given once it has an owner.
    auto notify = [](int owner, bool& latch) {
        if (latch || (owner != 0 && owner != 1)) return;
        latch = true;
        auto* users = UserController::Inst;
        if (users && static_cast<std::size_t>(owner) < users->UserList.size() && users->UserList[owner])
            users->UserList[owner]->can8BallStrike = true;
        match_notices::footer(owner == 0 ? "You have only 8ball to Pot" : "Opponent Has only 8ball to Pot");
    };
    if (SolidBall_List.empty()) notify(solid, IsSolidUserInstructed);
    if (StripesBall_List.empty()) notify(stripes, IsStripesUserInstructed);
}

// --- Fouls ------------------------------------------------------------------------------------

void GamePlayController::ManageWrongBallInstruction() {
    // Finds the contact fouls and grants ball in hand for them through IsCueBallMovable. A potted
    // cue ball and the first turn are left out.
    const CueBall* cue = CueBall::Inst;
    if (!cue || cue->IsCueBallPoted || cue->IsCueBallTriggerGoal || match_facts::turnCount() <= 1) return;
    // Set before the fouls are checked, so it is true after a fair shot too. TurnManagement skips
    // this method while it is set, and practice waits longer before its ball-in-hand notice.
    IsAnyBallNotHitedInstructionShow = true;
    if (cue->CheckFirstBallHitWithCueBall()) {
        if (isAnyBallHitBorder) return;
        IsCueBallMovable = true;
        if (!IsAfterNewBall) match_notices::noBallReachedARail();
        return;
    }
    IsCueBallMovable = true;
    // The foul still gives ball in hand after a new cue ball; only the notice is left out.
    if (IsAfterNewBall) return;
    const int turn = match_facts::currentTurn();
    std::string msg = " failed to hit a ball.";
    if (!match_facts::isNineBall() && IsBallDecided) {
        if (solid == turn)
            msg = " Failed to hit Solid ball.";
        else if (stripes == turn)
            msg = " Failed to hit Stripe ball.";
    }
    match_notices::cueMissedEveryBall(msg);
}

// Tells whether the shot potted a ball that lets the player go on. With open groups any ball
// except the 8 will do. Afterwards one ball of the player's own group is enough: for the owner of
// the solids, 12 and 3 together count, 12 alone does not.
bool GamePlayController::IsAnyValidBallPoted(int currentTurnIndex) const {
    if (LastCollectedBall_List.empty()) return false;
    for (const Ball* b : LastCollectedBall_List) {
        if (!b) continue;
        const int n = b->number();
        if (!IsBallDecided) {
            if (n != 8) return true;
        } else if ((isSolid(n) && solid == currentTurnIndex) ||
                   (isStripe(n) && stripes == currentTurnIndex)) {
            return true;
        }
    }
    return false;
}

// --- The turn decision ------------------------------------------------------------------------

void GamePlayController::judge(bool turnPassed) {
    // Must run before ResetVariables, which empties the potted list and the cue ball's contacts,
    // and before passOrKeep, which may clear the ball-in-hand flag. The judgement is stored first,
    // so listeners also find it in LastJudgement.
    ShotJudgement j;
    if (const CueBall* cue = CueBall::Inst)
        if (const GameObject* first = cue->CheckFirstBallHitWithCueBall()) j.firstContact = first->name();
    for (const Ball* b : LastCollectedBall_List)
        if (b) j.potted.push_back(b->gameObject().name());
    j.cuePotted = IsWhiteBallPoted();
    j.wrongBall = IsHitedWrongBall;
    j.ballInHand = IsCueBallMovable;
    j.turnPassed = turnPassed;
    j.turnCount = match_facts::turnCount();
    LastJudgement = j;
    OnShotJudged.raise(LastJudgement);
}

void GamePlayController::passOrKeep(bool pass, bool clearBallInHand) {
    // The flag is read before it can be cleared below, so the room still learns whether the next
    // shot starts with ball in hand.
    const bool flag = IsCueBallMovable;
    if (pass)
        match_room::passTurn(flag);
    else
        match_room::keepTurn(flag);
    if (clearBallInHand) IsCueBallMovable = false;
    if (UserController::Inst) UserController::Inst->IsHitCue = false;
    IsTurnTaken = false;
}

// Judges a shot when the cue ball is out of the pocket mouths and a strike or time-out is pending.
// The order matters: fouls set the ball-in-hand flag, judge records it, passOrKeep hands it on,
// the report goes out, and ResetVariables clears the shot's data last. passOrKeep also clears
// IsHitCue, so a repeated call for the same strike stops at the first check unless a time-out is
// pending.
void GamePlayController::TurnManagement(const std::string& isFromwhere) {
    const CueBall* cue = CueBall::Inst;
    auto* users = UserController::Inst;
    if (!cue || !users || cue->IsCueBallTriggerGoal || !(users->IsHitCue || users->IsTimeOut)) return;
    platform::Log::info("TurnManagement: " + isFromwhere);
    SetBallsToIsTrigger(false);
    const bool nine = match_facts::isNineBall();

    // A time-out passes the turn without judging a shot. The checks below still run, and when this
    // device no longer holds the turn they end in ResetVariables.
    if (users->IsTimeOut && match_facts::isCash()) {
        users->IsTimeOut = false;
        match_room::passTurn(IsCueBallMovable);
        users->IsHitCue = false;
        ShareTableDataToOurServer(opponentId(), isFromwhere);
    }
    // The other device's replay must be at rest too before its table is judged.
    if (!match_room::opponentBallsStopped()) return;
    // The watching device makes no decision of its own; it only drops the data it collected during
    // the shot.
    if (!match_facts::holdsTurn()) {
        ResetVariables();
        return;
    }
    if (!IsAnyBallNotHitedInstructionShow) ManageWrongBallInstruction();

    const bool pass = shooterLosesTurn(*users, nine);
    judge(pass);
    passOrKeep(pass, !nine);
    ShareTableDataToOurServer(pass ? opponentId() : ownId(), isFromwhere);
    ResetVariables();
}

// A wrong ball, a potted cue ball or an empty pot list loses the turn in both games, so the tests
// below only see shots that potted something.
bool GamePlayController::shooterLosesTurn(const UserController& users, bool nine) {
    const int turn = users.current_Turn;
    if (IsHitedWrongBall || IsWhiteBallPoted() || LastCollectedBall_List.empty()) return true;
    // In nine-ball the shooter has to have potted the lowest ball, except on the first turn, where
    // any pot keeps the turn.
    if (nine)
        return NineBallPoolGameController::Inst &&
               !NineBallPoolGameController::Inst->IsLowestBallPoted(turn) && users.turnCount != 1;
    return !IsAnyValidBallPoted(turn);
}

// Settles the turn without waiting for the other device's replay. Unlike TurnManagement in
// eight-ball, it leaves IsCueBallMovable set, so ball in hand stays available here.
void GamePlayController::TurnManagementWhenOpponentLeft() {
    auto* users = UserController::Inst;
    if (!users) return;
    const bool nine = match_facts::isNineBall();
    const bool pass = shooterLosesTurn(*users, nine);
    judge(pass);
    passOrKeep(pass, false);
    ShareTableDataToOurServer(pass ? opponentId() : ownId(), "TurnManagementWhenOpponentLeft");
    if (nine)
        if (auto* n = NineBallPoolGameController::Inst) {
            n->ResetBallHighlightOnTable();
            n->CurrentLowestBall = n->GetLowestBall();
            n->HighLightCurrentLowestBall(std::to_string(n->CurrentLowestBall));
        }
    ResetVariables();
}

// --- The table report -------------------------------------------------------------------------

Json GamePlayController::BuildTableReport(const std::string& turnId) const {
    // Collects position and rotation of each ball in AllBallList, then the potted and group lists
    // as ball names. turnId names the player who has the next turn.
    Json balls = Json::array();
    for (const GameObject* g : AllBallList) {
        if (!g) continue;
        balls.push_back(SocketEventManager::BallState(g->name(), g->transform().position(),
                                                      g->transform().eulerAngles()));
    }
    auto names = [](const std::vector<Ball*>& list) {
        Json out = Json::array();
        for (const Ball* b : list)
            if (b) out.push_back(b->gameObject().name());
        return out;
    };
    const Json available = match_facts::isNineBall() && NineBallPoolGameController::Inst
                               ? names(NineBallPoolGameController::Inst->AvailableBalls)
                               : Json::array();
    // Gives an empty Json without an event manager; ShareTableDataToOurServer checks for one
    // before it calls.
    if (!SocketEventManager::Inst) return Json();
    return SocketEventManager::Inst->TURNPASS(turnId, balls, names(AllPotedBall_List), names(SolidBall_List),
                                              names(StripesBall_List), IsBallDecided, available);
}

// Sorts a time-out by whose clock ran out. If it was this player's, TurnManagement passes the
// turn; if it was the other's, this client takes the turn and reports the table. In both cases it
// must hold the turn or the opponent must be away; otherwise the notice only shows and resets the
// stick.
BackendReplies::Result GamePlayController::takeTimeOut(const Json& data) {
    // The dispatcher checked that "timeout" reads as text.
    const Json* timeoutV = JsonRead::field(data, "timeout");
    const std::string timeout = timeoutV ? JsonRead::text(*timeoutV) : std::string{};

    UserController* users = UserController::Inst;
    // Set before TurnManagement is called, which returns early when neither a strike nor a
    // time-out is pending.
    if (users) users->IsTimeOut = true;
    match_notices::timeUp();
    shot_controls::resetStick();

    // The text is matched by its ending: with the id "42", a text ending in "42" is this player's
    // own time-out. From here on the local string hides the function of the same name.
    const std::string ownId = GS::Inst ? GS::Inst->_userData.Id : std::string{};
    // An empty id would match every notice; before login nothing is "mine".
    const bool mine = !ownId.empty() && timeout.size() >= ownId.size() &&
                      timeout.compare(timeout.size() - ownId.size(), ownId.size(), ownId) == 0;
    bool shooter = match_facts::holdsTurn();
    const bool opponentAway = match_room::opponentAway();
    const bool rejoining = match_facts::rejoining();
    // Its own clock ran out while it was still coming back: the other player did not stay to share
    // the table (both were away at once), so it resumes on its rejoin reply and passes the turn,
    // and the other, coming back too, resumes on that turn result.
    if (mine && rejoining && !shooter && match_room::resumeOnRejoinReply())
        shooter = match_facts::holdsTurn();
    if (mine) {
        if (!(shooter || opponentAway)) return BackendReplies::Result::handled("UserController.IsTimeOut");
        TurnManagement("TIMEOUT");
        return BackendReplies::Result::handled("GamePlayController.TurnManagement");
    }
    if (!shooter && !opponentAway) return BackendReplies::Result::handled("UserController.IsTimeOut");
    // Taking the turn: only a room manager makes this client the shooter or the opponent away.
    if (users) users->IsTimeOut = false;
    // A pending ball in hand goes along with the turn, and the report below names this player as
    // the next to shoot.
    match_room::keepTurn(IsCueBallMovable);
    if (users) users->IsHitCue = false;
    if (rejoining || !shooter) IsTurnTaken = false;
    ShareTableDataToOurServer(ownId, "TIMEOUT");
    return BackendReplies::Result::handled("GamePlayController.ShareTableDataToOurServer");
}

void GamePlayController::ShareTableDataToOurServer(const std::string& turnId, const std::string& fromWhere) {
    platform::Log::info("table report (" + fromWhere + ")");
    if (!SocketHandler::Inst || !SocketEventManager::Inst) {
        platform::Log::error("GamePlayController: no backend connection for the table report");
        return;
    }
    SocketHandler::Inst->SendData(BuildTableReport(turnId));
}

// --- The winner -------------------------------------------------------------------------------

void GamePlayController::setResult(MatchResult r) {
    // The first result stands. It is stored before the event is raised, so a listener that leads
    // back here changes nothing.
    if (Result != MatchResult::Unfinished) return;
    Result = r;
    OnMatchResult.raise(r);
}

// Index 0 means that the local player won; any other index counts as a loss. Online the result is
// passed to shareResult and IsWinnerDecided stays untouched; without an opponent the match is
// closed here.
void GamePlayController::DeclareWinner(int p) {
    // One result per match: a second judgement (a late re-spot, the other device's report) must
    // not present or report again.
    if (Result != MatchResult::Unfinished) return;
    const bool cash = match_facts::isCash();
    if (p == 0) {
        setResult(MatchResult::Won);
        if (cash) {
            match_notices::shareResult(0);
            return;
        }
        IsWinnerDecided = true;
        if (soundOn() && audioSources.size() > 2 && audioSources[2]) audioSources[2]->play();
        return;
    }
    setResult(MatchResult::Lost);
    if (soundOn() && audioSources.size() > 3 && audioSources[3]) audioSources[3]->play();
    if (cash) {
        match_notices::shareResult(1);
        return;
    }
    IsWinnerDecided = true;
    match_notices::openResultScreen(1, kLossScreenWait);
}

// The shooter loses. atRest uses this when the 8 and the cue ball went down together.
void GamePlayController::DecideWinnerToOpenent() {
    DeclareWinner(UserController::NextTurn(match_facts::currentTurn()));
}

// Judges a potted 8. With open groups the shooter loses at once. If solid is 0 and player 0
// shoots, an empty SolidBall_List wins; with one solid left, the early-eight notice comes first
// and player 1 wins after it.
void GamePlayController::DecideWinner() {
    const int shooter = match_facts::currentTurn();
    const int other = UserController::NextTurn(shooter);
    if (!IsBallDecided) {
        DeclareWinner(other);
        return;
    }
    const std::vector<Ball*>* group = solid == shooter     ? &SolidBall_List
                                      : stripes == shooter ? &StripesBall_List
                                                           : nullptr;
    if (group && group->empty()) {
        DeclareWinner(shooter);
        return;
    }
    startSequence(ShowEarlyPotedMsgAndDecideWinner(other), "ShowEarlyPotedMsgAndDecideWinner");
}

engine::Sequence GamePlayController::ShowEarlyPotedMsgAndDecideWinner(int wonUserIndex) {
    // The index is the winner's, so 1 means that the local player potted the 8 too soon.
    match_notices::eightPottedEarly(wonUserIndex == 1 ? "You Pot the 8 ball early."
                                                      : "Opponent Pot the 8 ball early.");
    co_await engine::WaitSeconds{kEarlyEightWait};
    // Another result may have been set during the wait; DeclareWinner then ignores this one.
    DeclareWinner(wonUserIndex);
}

// --- Leaving ----------------------------------------------------------------------------------

void GamePlayController::OnUserExitGame(const Json& data) {
    // Acts only on the local player's own exit. A notice without a uid, with an empty one or with
    // another player's id is ignored. The empty check matters before login, when ownId is empty
    // too and would match.
    const Json* uid = JsonRead::field(data, "uid");
    if (!uid) return;
    const std::string id = JsonRead::text(*uid);
    if (id.empty() || id != ownId()) return;
    match_room::clearRoomData();
    if (LoadAssetBundle::Inst) LoadAssetBundle::Inst->assetsLoadAfterBundle("gameselection", "GameSelection");
}

} // namespace game
