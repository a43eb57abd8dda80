// Footer messages, the connection line and the time-up and group panels.
#include "game/match_ui/MatchHudFixture.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/rules/UserController.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using game::PlayingInstructionController;
using hudtest::MatchHudFixture;
using Show = std::function<void(PlayingInstructionController&)>;

// Adds one helper to the shared HUD fixture, so a test can compare the kind, name, order and
// number of an animator's calls in a single equality check.
class PlayingInstructionControllerTest : public MatchHudFixture {
  protected:
    // Calls keep the order in which the animator recorded them. Kind and name are joined with a
    // colon, so a trigger named "k1" reads "trigger:k1".
    std::vector<std::string> animatorCalls(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& c : animatorOf(name).calls())
            out.push_back(c.kind + ":" + c.name);
        return out;
    }
};

// Messages about the shooter begin with "You" at turn 0 and "Opponent" at other turns. The rail
// message and the texts handed over whole get no such prefix: the early 8 ball row passes an
// "Opponent" text at turn 0 and expects it back unchanged.
TEST_F(PlayingInstructionControllerTest, RuleMessagesNameTheShooter) {
    struct Case {
        Show show;
        int turn;
        std::string text;
    };
    // Fragments such as " need to hit solid ball." carry their own leading space, because the
    // subject is joined straight in front: "You" plus that fragment gives "You need to hit solid
    // ball."
    const std::vector<Case> cases = {
        {[](auto& p) { p.ShowUserBreakingInstruction(); }, 0, "You are Breaking!"},
        {[](auto& p) { p.ShowUserBreakingInstruction(); }, 1, "Opponent is Breaking!"},
        {[](auto& p) { p.ShowCueBallPotedInstruction(); }, 0, "You Pot the CueBall"},
        {[](auto& p) { p.ShowCueBallPotedInstruction(); }, 1, "Opponent Pot the CueBall"},
        {[](auto& p) { p.ShowBallInHandInstruction(); }, 0, "You have a CueBall In Hand!"},
        {[](auto& p) { p.ShowBallInHandInstruction(); }, 1, "Opponent has a CueBall In Hand!"},
        {[](auto& p) { p.ShowNoBallHitToBorderInstruction(); }, 1, "No balls hit the rail."},
        {[](auto& p) { p.ShowWrongBallHitedInstruction(" need to hit solid ball."); }, 0,
         "You need to hit solid ball."},
        {[](auto& p) { p.ShowWrongBallHitedInstruction(" need to hit lowest ball."); }, 1,
         "Opponent need to hit lowest ball."},
        {[](auto& p) { p.ShowCueNotHitAnyBallInstruction(" Failed to hit Stripe ball."); }, 1,
         "Opponent Failed to hit Stripe ball."},
        {[](auto& p) { p.ShowCueNotHitAnyBallInstruction(" failed to hit a ball."); }, 0,
         "You failed to hit a ball."},
        {[](auto& p) { p.ShowEightBallPotEarlyMsgs("Opponent Pot the 8 ball early."); }, 0,
         "Opponent Pot the 8 ball early."},
        {[](auto& p) { p.ShowInstructionOnFooter("You have only 8ball to Pot"); }, 1,
         "You have only 8ball to Pot"},
        // Any index but 0 is the opponent.
        {[](auto& p) { p.ShowCueBallPotedInstruction(); }, 2, "Opponent Pot the CueBall"},
    };
    // Rule messages are dropped at a practice table, so without this call the footer would stay
    // empty.
    enterCash();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        users->current_Turn = c.turn;
        // Takes the previous row's message away, so the visibility checks below can only pass
        // through this row's own call.
        messages->HideFooterInstruction();
        c.show(*messages);
        EXPECT_EQ(footerText(), c.text);
        EXPECT_TRUE(shown("FooterInstruction"));
        EXPECT_TRUE(shown("FooterInstruction_Bg"));
    }
}

// Texts of different length show that the width is worked out anew for each message. The
// one-letter text comes last, so the footer has to shrink as well as grow.
TEST_F(PlayingInstructionControllerTest, FooterFitsTheTextAndSitsAtItsMarker) {
    enterCash();
    for (const char* msg : {"No balls hit the rail.", "Opponent Failed to hit Stripe ball.", "x"}) {
        SCOPED_TRACE(msg);
        messages->ShowInstructionOnFooter(msg);
        // Read back after the message is set, so the expected width follows the font instead of a
        // fixed number. The background is 50 wider: a text of width 200 needs a background of 250.
        const float w = find("FooterInstruction")->getComponent<engine::Text>()->preferredWidth();
        EXPECT_FLOAT_EQ(rectOf("FooterInstruction").sizeDelta().x, w);
        EXPECT_FLOAT_EQ(rectOf("FooterInstruction_Bg").sizeDelta().x, w + 50.0f);
        EXPECT_FLOAT_EQ(rectOf("FooterInstruction").sizeDelta().y, 36.0f); // heights unchanged
        EXPECT_FLOAT_EQ(rectOf("FooterInstruction_Bg").sizeDelta().y, 44.0f);
        for (const char* part : {"FooterInstruction", "FooterInstruction_Bg"}) {
            EXPECT_FLOAT_EQ(rectOf(part).anchoredPosition().x, kInstructionX) << part;
            // On a bottom-anchored overlay line the world y is the anchored y: no drift.
            EXPECT_NEAR(rectOf(part).anchoredPosition().y, kFooterY, 1e-3f) << part;
        }
    }
}

// Rule messages hide after 2 seconds and practice tips after 3, counted from the latest message.
// In the "tip, rule" row the tip's own time would end at 3.0, but the rule shown at 2.5 must stay
// until 4.5, so a timer left over from the first message would fail the row.
TEST_F(PlayingInstructionControllerTest, EachMessageReplacesTheLastAndRestartsItsHideTime) {
    // first message, second message after `gap`, then the hide time measured from the second.
    struct Case {
        const char* name;
        Show first;
        Show second;
        double gap;
        double hideAfterSecond;
        std::string text;
    };
    const Show rule = [](auto& p) { p.ShowInstructionOnFooter("rule"); };
    const Show tip = [](auto& p) { p.ShowPracticeInstructionOnFooter("tip"); };
    const std::vector<Case> cases = {
        {"rule, rule", rule, [](auto& p) { p.ShowNoBallHitToBorderInstruction(); }, 1.5, 2.0,
         "No balls hit the rail."},
        {"tip, rule", tip, rule, 2.5, 2.0, "rule"},
        {"rule, tip", rule, tip, 1.0, 3.0, "tip"},
        {"tip, tip", tip, tip, 2.0, 3.0, "tip"},
    };
    for (const auto& c : cases) {
        // Set up again for each row, so no timer or text carries over; the cash game has to be
        // entered again afterwards.
        SetUp();
        enterCash();
        SCOPED_TRACE(c.name);
        c.first(*messages);
        runFor(c.gap);
        EXPECT_TRUE(shown("FooterInstruction"));
        c.second(*messages);
        EXPECT_EQ(footerText(), c.text);
        // Checks 0.05 seconds on either side of the hide time: for 2.0 the footer is still up at
        // 1.95 and gone at 2.05.
        runFor(c.hideAfterSecond - 0.05);
        EXPECT_TRUE(shown("FooterInstruction"));
        EXPECT_TRUE(shown("FooterInstruction_Bg"));
        runFor(0.1);
        EXPECT_FALSE(shown("FooterInstruction"));
        EXPECT_FALSE(shown("FooterInstruction_Bg"));
    }
}

TEST_F(PlayingInstructionControllerTest, PracticeShowsItsTextsAndPanelsButNoRuleMessage) {
    // No table controller: a practice table.
    users->current_Turn = 0;
    messages->ShowCueBallPotedInstruction();
    messages->ShowWrongBallHitedInstruction(" need to hit stripes ball.");
    messages->ShowEightBallPotEarlyMsgs("You Pot the 8 ball early.");
    messages->ShowInstructionOnFooter("You have only 8ball to Pot");
    EXPECT_FALSE(shown("FooterInstruction"));
    // The text is checked as well as the visibility: a rule call in practice must leave it
    // unwritten, not just keep the footer hidden.
    EXPECT_EQ(footerText(), "");

    messages->ShowPracticeInstructionOnFooter("Pull Stick To Force The Cue Ball.");
    runFor(1.0);
    // A foul during the tip neither replaces it nor shortens it.
    messages->ShowBallInHandInstruction();
    EXPECT_EQ(footerText(), "Pull Stick To Force The Cue Ball.");
    // 1.0 plus 1.95 is 2.95 seconds after the tip, and the next step reaches 3.05, so the foul
    // call did not restart the 3 second hide either.
    runFor(1.95);
    EXPECT_TRUE(shown("FooterInstruction"));
    runFor(0.1);
    EXPECT_FALSE(shown("FooterInstruction"));

    messages->ShowTimeUpInstruction();
    EXPECT_TRUE(shown("TimesUpInstruction"));
    messages->ShowDisconectionInstructionOnFooter("Opponent is Reconnecting..");
    EXPECT_TRUE(shown("FooterDisconnectInstruction"));
}

TEST_F(PlayingInstructionControllerTest, ConnectionLineStaysUntilHidden) {
    using Hide = std::function<void(PlayingInstructionController&)>;
    for (const Hide& hide : {Hide([](auto& p) { p.HideDisconnectionFooterInstruction(); }),
                             Hide([](auto& p) { p.DisableDisconnectionMsg(); })}) {
        SetUp();
        enterCash();
        // A rule message runs alongside, so that its timed hide fires while the connection line is
        // up.
        messages->ShowInstructionOnFooter("rule");
        messages->ShowDisconectionInstructionOnFooter("Opponent is Reconnecting..");
        const auto* text = find("FooterDisconnectInstruction")->getComponent<engine::Text>();
        EXPECT_EQ(text->text(), "Opponent is Reconnecting..");
        EXPECT_FLOAT_EQ(rectOf("FooterDisconnectInstruction").sizeDelta().x, text->preferredWidth());
        EXPECT_FLOAT_EQ(rectOf("FooterDisconnectionInstruction_Bg").sizeDelta().x,
                        text->preferredWidth() + 50.0f);
        for (const char* part : {"FooterDisconnectInstruction", "FooterDisconnectionInstruction_Bg"}) {
            EXPECT_FLOAT_EQ(rectOf(part).anchoredPosition().x, kDisconnectionX) << part;
            EXPECT_FLOAT_EQ(rectOf(part).anchoredPosition().y, 18.0f) << part;
        }
        // Far beyond the footer's hide times of 2 and 3 seconds: the connection line has no such
        // timer and goes only when a call hides it.
        runFor(120.0);
        EXPECT_TRUE(shown("FooterDisconnectInstruction"));
        EXPECT_TRUE(shown("FooterDisconnectionInstruction_Bg"));
        EXPECT_FALSE(shown("FooterInstruction")); // the footer's own hide leaves the line alone
        hide(*messages);
        EXPECT_FALSE(shown("FooterDisconnectInstruction"));
        EXPECT_FALSE(shown("FooterDisconnectionInstruction_Bg"));
    }
}

TEST_F(PlayingInstructionControllerTest, TimeUpPanelShowsAndPlaysItsAnimation) {
    enterCash();
    messages->ShowTimeUpInstruction();
    EXPECT_TRUE(shown("TimesUpInstruction"));
    // The whole list is compared, so m1 must come before d1 and neither may fire twice.
    EXPECT_EQ(animatorCalls("TimesUpInstruction"), (std::vector<std::string>{"trigger:m1", "trigger:d1"}));
}

// Group names are matched by letter case: "Stripes" is not "stripes", so the sprite from the
// earlier call stays. The panel still shows and its k1 trigger still fires, once per call.
TEST_F(PlayingInstructionControllerTest, GroupPanelShowsTheLocalPlayersGroup) {
    struct Case {
        std::vector<std::string> calls;
        std::string sprite;
    };
    const std::vector<Case> cases = {
        {{"solid"}, "solid_msg"},
        {{"stripes"}, "stripes_msg"},
        {{"stripes", "solid"}, "solid_msg"},
        {{"stripes", "Stripes"}, "stripes_msg"}, // an unknown value keeps the image
        {{""}, "placeholder"},
    };
    for (const auto& c : cases) {
        // A fresh scene gives back the starting sprite and an empty call log, which the size check
        // below relies on.
        SetUp();
        SCOPED_TRACE(testing::PrintToString(c.calls));
        for (const auto& t : c.calls)
            messages->ShowBallDecision(t);
        EXPECT_EQ(find("BallDeciderInstruction")->getComponent<engine::Image>()->spriteName(), c.sprite);
        EXPECT_TRUE(shown("BallDeciderInstruction"));
        EXPECT_EQ(animatorCalls("BallDeciderInstruction").back(), "trigger:k1");
        EXPECT_EQ(animatorCalls("BallDeciderInstruction").size(), c.calls.size());
    }
}

TEST_F(PlayingInstructionControllerTest, AScreenWithoutTheMessageObjectsIgnoresEveryCall) {
    // This scene holds nothing but the controller's own object, so none of the message objects can
    // be found.
    engine::Application bare;
    bare.scenes().createEmptyScene("Pool");
    auto* p = bare.scenes()
                  .activeScene()
                  ->createObject("GameManager")
                  ->addComponent<PlayingInstructionController>();
    p->ShowInstructionOnFooter("rule");
    p->ShowPracticeInstructionOnFooter("tip");
    p->ShowDisconectionInstructionOnFooter("Opponent is Reconnecting..");
    p->ShowTimeUpInstruction();
    p->ShowBallDecision("solid");
    // Four seconds outlast both hide times, so any delayed hide also runs with its objects absent.
    bare.runFor(4.0, hudtest::kFrame);
    p->HideDisconnectionFooterInstruction();
    EXPECT_EQ(PlayingInstructionController::Inst, p);
}

} // namespace
