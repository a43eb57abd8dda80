// The table of a rejoined match, rebuilt on the real match scene from the rejoin reply: positions
// and rotations, pots and groups; a reply that does not read leaves the table as it was.
#include "RulesFixture.h"

#include "engine/scene/GameObject.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/table/Ball.h"
#include "platform/log/LogCapture.h"

#include <cmath>

using platform::Json;

namespace rulestest {
namespace {

using engine::Vector3;
using platform::Json;

// Sets up an eight-ball Cash match with the recording backend, so each test only fills the reply
// fields of rc and has the table rebuilt from them.
class RejoinRebuild : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so without this check
        // the set-up would carry on with a scene that may not have loaded.
        if (HasFatalFailure()) return;
        // The match comes first because startMatch reloads the scene; rc is read after it, so that
        // it is not a pointer taken before the reload.
        startMatch(game::GameMode::Cash, false);
        connectFakeBackend();
        rc = game::ReConnectionHandler::Inst;
        ASSERT_NE(rc, nullptr);
    }
    static Json ball(const char* name, float x, float z, float roty) {
        return Json{{"ballName", name}, {"x", x},       {"y", 6.0f},   {"z", z},
                    {"rotx", 0.0f},     {"roty", roty}, {"rotz", 0.0f}};
    }
    game::ReConnectionHandler* rc = nullptr;
};

// connectFakeBackend names the player "me" and the opponent "opp". With StripesUserId "me",
// stripes must end as 0 and solid as 1, so 0 marks the player here and 1 the opponent.
TEST_F(RejoinRebuild, TheReplyPutsBallsRotationsPotsAndGroupsOnTheTable) {
    rc->UpdatedAllBallPosList =
        Json::array({ball("CueBall", 4.0f, 1.0f, 0.0f), ball("2", -3.0f, 2.0f, 90.0f)});
    rc->UpdatedPotedBallList = Json::array({"3"});
    rc->IsBallDecidedFlag = true;
    rc->SolidUserId = "opp";
    rc->StripesUserId = "me";
    rc->SetReconectionDataOnTable();

    EXPECT_NEAR(positionOf("CueBall").x, 4.0f, 1e-4f);
    EXPECT_NEAR(positionOf("2").z, 2.0f, 1e-4f);
    const engine::GameObject* two = engine::GameObject::find("2");
    ASSERT_NE(two, nullptr);
    // The absolute value accepts the quarter turn read back as -90 as well as 90.
    EXPECT_NEAR(std::fabs(two->transform().eulerAngles().y), 90.0f, 0.01f)
        << "the rebuild sets rotations too";
    // A fatal check, because the next line indexes the first pot.
    ASSERT_EQ(gpc().AllPotedBall_List.size(), 1u);
    EXPECT_TRUE(gpc().AllPotedBall_List[0]->IsBallPoted);
    EXPECT_TRUE(gpc().IsBallDecided);
    EXPECT_EQ(gpc().stripes, 0) << "the player owns stripes";
    EXPECT_EQ(gpc().solid, 1);
    EXPECT_FALSE(room().isServer) << "the watcher until the first turn result";
    EXPECT_TRUE(rc->IsTableRebuilt());
}

// In three of the four cases the cue ball's own entry is good and would put it at (4, 1), so a
// rebuild that applied entries before checking the whole reply would show as a moved cue ball. The
// cases share one table without a reset, so each also relies on the one before having changed
// nothing.
TEST_F(RejoinRebuild, AReplyThatDoesNotReadMovesNothing) {
    const Vector3 cue = positionOf("CueBall");
    const struct {
        const char* what;
        Json all, potted;
    } cases[] = {
        {"unknown ball", Json::array({ball("CueBall", 4.0f, 1.0f, 0.0f), ball("Ball_99", 0.0f, 0.0f, 0.0f)}),
         Json::array()},
        {"coordinate not a number",
         Json::array({Json{{"ballName", "CueBall"}, {"x", "a"}, {"y", 6}, {"z", 0}}}), Json::array()},
        {"pocketed ball twice", Json::array({ball("CueBall", 4.0f, 1.0f, 0.0f)}), Json::array({"3", "3"})},
        {"pocketed cue ball", Json::array({ball("CueBall", 4.0f, 1.0f, 0.0f)}), Json::array({"CueBall"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the expected count at one error, not a running total.
        tabrix_test::LogCapture log;
        rc->UpdatedAllBallPosList = c.all;
        rc->UpdatedPotedBallList = c.potted;
        rc->SetReconectionDataOnTable();
        EXPECT_EQ(positionOf("CueBall"), cue);
        EXPECT_TRUE(gpc().AllPotedBall_List.empty());
        EXPECT_EQ(log.errors(), 1);
    }
}

} // namespace
} // namespace rulestest
