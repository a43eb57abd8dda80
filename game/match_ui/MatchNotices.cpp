// The match screen's side of the rules' notices: the instruction panel's messages and the result
// screen.
#include "game/rules/MatchNotices.h"

#include "game/match_ui/PlayingInstructionController.h"
#include "game/match_ui/Winning.h"

namespace game::match_notices {

namespace {
// Read afresh for each notice, so no pointer is kept to a panel that may not exist yet or any
// more.
PlayingInstructionController* panel() {
    return PlayingInstructionController::Inst;
}
} // namespace

// As with the other message notices here, the text is dropped if there is no panel; nothing is
// queued for later.
void wrongBall(const std::string& msg) {
    if (auto* p = panel()) p->ShowWrongBallHitedInstruction(msg);
}
void cueMissedEveryBall(const std::string& msg) {
    if (auto* p = panel()) p->ShowCueNotHitAnyBallInstruction(msg);
}
void noBallReachedARail() {
    if (auto* p = panel()) p->ShowNoBallHitToBorderInstruction();
}
void cueBallPotted() {
    if (auto* p = panel()) p->ShowCueBallPotedInstruction();
}
void timeUp() {
    if (auto* p = panel()) p->ShowTimeUpInstruction();
}
void breaking() {
    if (auto* p = panel()) p->ShowUserBreakingInstruction();
}
void ballInHand() {
    if (auto* p = panel()) p->ShowBallInHandInstruction();
}
// Passes the ball type on as given; the panel decides how to word it.
void ballDecision(const std::string& ballType) {
    if (auto* p = panel()) p->ShowBallDecision(ballType);
}
void eightPottedEarly(const std::string& msg) {
    if (auto* p = panel()) p->ShowEightBallPotEarlyMsgs(msg);
}
void footer(const std::string& msg) {
    if (auto* p = panel()) p->ShowInstructionOnFooter(msg);
}
void practiceFooter(const std::string& msg) {
    if (auto* p = panel()) p->ShowPracticeInstructionOnFooter(msg);
}
void disconnection(const std::string& msg) {
    if (auto* p = panel()) p->ShowDisconectionInstructionOnFooter(msg);
}

// Goes to the result screen, not the message panel, so it depends on `Winning::Inst` alone.
void shareResult(int userIndex) {
    if (auto* w = Winning::Inst) w->ShareWinningData(userIndex);
}
void openResultScreen(int userIndex, float wait) {
    // The screen is given an empty JSON object as its data, so only the user index and the wait
    // carry information from the rules.
    if (auto* w = Winning::Inst) w->SetAndOpenWinningScreen(userIndex, wait, platform::Json::object());
}

} // namespace game::match_notices
