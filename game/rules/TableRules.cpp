// The match controller's side of the table seam: what each report means for the rules.
#include "game/table/TableRules.h"
#include "game/rules/MatchNotices.h"

#include "engine/scene/GameObject.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/MatchFacts.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/rules/SoundSetting.h"
#include "game/table/Ball.h"

#include <algorithm>

namespace game::table_rules {

namespace {

// Looked up afresh on each call and null when no match controller exists. The functions below test
// for that: reports to the controller are then dropped, and queries answer false, empty or no
// value.
GamePlayController* rules() {
    return GamePlayController::Inst;
}

void recordEightBallPot(GamePlayController& gpc, Ball& ball, int n, const std::string& name) {
    // While the groups are still open to decision, each pot is kept as evidence for it. The 8 is
    // left out because it belongs to neither group.
    if (n != 8 && gpc.CanDecideBall) gpc.BallDecideList.push_back(&ball);
    // Numbers up to 7 are solids and numbers above 8 are stripes, so a 3 leaves the solids list,
    // an 11 the stripes list, and an 8 touches neither. The removal comes before the refresh
    // below, which therefore runs on the shortened list.
    if (n <= 7) gpc.RemoveSolidPotedBall(name);
    if (n > 8) gpc.RemoveStripesPotedBall(name);
    if (gpc.IsBallDecided) {
        if (n <= 7) gpc.UpdateSolidBallListToShow();
        if (n > 8) gpc.UpdateStripesBallListToShow();
    }
    if (n == 8) {
        // An 8 that went down before any other ball comes back; otherwise it decides the game.
        if (gpc.CheckIsEightBallPotedFirst())
            gpc.CanRePos8BallOnTable = true;
        else
            gpc.IsFinalBallPoted = true;
    }
}

void recordNineBallPot(GamePlayController& gpc, int n, const std::string& name) {
    auto* nine = NineBallPoolGameController::Inst;
    if (nine) nine->UpdateBallListToShow(name);
    // The 9 ends the game even when no nine-ball controller exists. Any other ball is only struck
    // off that controller's list, so without the controller it changes nothing here.
    if (n == 9)
        gpc.IsFinalBallPoted = true;
    else if (nine)
        nine->RemovePotedBallFormList(name);
}

} // namespace

void borderHit() {
    if (auto* gpc = rules()) gpc->isAnyBallHitBorder = true;
}

void ballsSolidAgain() {
    if (auto* gpc = rules()) gpc->SetBallsToIsTrigger(false);
}

void ballEnteredPocket() {
    if (auto* gpc = rules()) ++gpc->BallCollectedCounter;
}

void cueBallEnteredPocket() {
    if (auto* gpc = rules()) {
        ++gpc->BallCollectedCounter;
        // This flag is what cueBallAwaitsReplacement() reads, inverted: from here on it answers
        // true until the flag is set again elsewhere.
        gpc->IsNewBallCreated = false;
    }
}

void ballPotted(Ball& ball) {
    auto* gpc = rules();
    if (!gpc) return;
    // A pot counts as reaching a rail.
    gpc->isAnyBallHitBorder = true;
    // Unlike the match-wide list below, this one takes repeats: a ball brought back and potted
    // again is added a second time.
    gpc->LastCollectedBall_List.push_back(&ball);
    // A ball is in the match's pots once, however often it was brought back and dropped again.
    if (std::find(gpc->AllPotedBall_List.begin(), gpc->AllPotedBall_List.end(), &ball) ==
        gpc->AllPotedBall_List.end())
        gpc->AllPotedBall_List.push_back(&ball);
    const int n = ball.number();
    const std::string& name = ball.gameObject().name();
    if (match_facts::isNineBall())
        recordNineBallPot(*gpc, n, name);
    else
        recordEightBallPot(*gpc, ball, n, name);
}

void cueBallPotted(CueBall& cue) {
    if (auto* gpc = rules()) {
        gpc->SetBallsToIsTrigger(false);
        gpc->isAnyBallHitBorder = true;
        gpc->CueBall_List.push_back(&cue);
    }
    // Sent outside the controller check, so the notice goes out even when there is no controller
    // to update.
    match_notices::cueBallPotted();
}

void cueBallToRail() {
    if (auto* gpc = rules()) {
        gpc->IsCueBallMovable = true;
        gpc->IsCueBallOnGrill = true;
    }
}

void cueBallOffRail() {
    // Clears only the rail flag; IsCueBallMovable, set together with it in cueBallToRail(), keeps
    // its value.
    if (auto* gpc = rules()) gpc->IsCueBallOnGrill = false;
}

bool firstBallRuleDue() {
    const auto* gpc = rules();
    // Nine-ball has a required first ball from the opening shot, while eight-ball has none until
    // the groups are decided.
    return gpc && (match_facts::isNineBall() || gpc->IsBallDecided);
}

void runFirstBallRule() {
    auto* gpc = rules();
    if (!gpc) return;
    if (match_facts::isNineBall()) {
        if (NineBallPoolGameController::Inst)
            NineBallPoolGameController::Inst->CheckIfUserHitLowestBallOrNot();
        return;
    }
    // Online, only the shooter's device judges the first contact.
    if (!(match_facts::isCash() && !match_facts::holdsTurn())) gpc->CheckIfUserHitWrongBall();
}

bool cueBallOnRail() {
    const auto* gpc = rules();
    return gpc && gpc->IsCueBallOnGrill;
}

bool cueBallAwaitsReplacement() {
    const auto* gpc = rules();
    return gpc && !gpc->IsNewBallCreated;
}

std::string predictedTarget() {
    const auto* gpc = rules();
    // DrawLineHandler::DrawLine() writes this name on every sweep that meets something, so it may
    // be a cushion or a pocket rather than a ball.
    return gpc ? gpc->OnHitCueCollisionName : std::string{};
}

std::optional<engine::Vector3> aimedObjectDirection() {
    const auto* gpc = rules();
    if (!gpc) return std::nullopt;
    return gpc->onSickSliderUpCueBallToOtherBallDir;
}

std::optional<engine::Vector3> takeSpin() {
    auto* gpc = rules();
    if (!gpc || !gpc->IsCueAdjusterActive) return std::nullopt;
    // Spin is handed out once: clearing the flag makes a second call return nothing until the
    // adjuster is activated again.
    gpc->IsCueAdjusterActive = false;
    return gpc->AfterCueAdjustCueDir;
}

bool rackBroken() {
    const auto* gpc = rules();
    return gpc && gpc->IsBallBreaked();
}

GameMode matchMode() {
    return match_facts::mode();
}
std::optional<std::string> tableTier() {
    return match_facts::tableTier();
}

bool soundOn() {
    return sound_setting::soundOn();
}

} // namespace game::table_rules
