// The table controller fed through the real response dispatcher: tier list, seats, rejoin reply.
#include "game/backend/BackendFixture.h"

#include "engine/scene/Scene.h"

using platform::Json;

namespace tabrix_test {
namespace {

using game::TabrixSelectionType;
using Outcome = game::SocketEventReceiver::Dispatch::Outcome;

// Adds the table controller, and the components its replies end up in, to the managers of the
// backend fixture. Tests dispatch a reply, run some time where the effect is delayed, and then
// read the public fields of those components.
class TabrixControllerTest : public BackendTest {
  protected:
    void SetUp() override {
        // The base set-up goes first, since the lines after it use its app, managers and user
        // data.
        BackendTest::SetUp();
        gs_->_userData.Id = "u1";
        table_ = managers_->addComponent<game::TabrixController>();
        match_ = managers_->addComponent<game::MatchMacking>();
        rc_ = managers_->addComponent<game::ReConnectionHandler>();
        room_ = managers_->addComponent<game::TabrixRoomManager>();
        // Scene loads end here: the name is noted and an empty scene returned, so loaded_ shows
        // which scenes were asked for and how often.
        app_->scenes().setBuilder([this](const std::string& name) {
            loaded_.push_back(name);
            return std::make_unique<engine::Scene>(name);
        });
    }
    static Json parse(const char* text) { return Json::parse(text); }
    static void expectSeat(const game::PoolUsersData& s, const char* name, const char* uid, const char* image,
                           double chips, int index) {
        EXPECT_EQ(s.UserName, name);
        EXPECT_EQ(s.UserId, uid);
        EXPECT_EQ(s.UserProfilePic, image);
        EXPECT_DOUBLE_EQ(s.UserChips, chips);
        EXPECT_EQ(s.Index, index);
        // No reply in these tests carries a turn value, so it has to stay at zero.
        EXPECT_EQ(s.UserTurn, 0.0f);
    }

    game::TabrixController* table_ = nullptr;
    game::MatchMacking* match_ = nullptr;
    game::ReConnectionHandler* rc_ = nullptr;
    game::TabrixRoomManager* room_ = nullptr;
    std::vector<std::string> loaded_;
};

// The first tier list brings up the selection scene; a second one, with that scene already
// current, must not load it again.
TEST_F(TabrixControllerTest, TierListIsKeptAndGameSelectionIsBroughtUpOnce) {
    const auto d = dispatch(parse(R"({"en":"BVL","data":{"category":[
        {"leveltype":"Rookie","prize":"180","fee":"100"},{"leveltype":"Pro","prize":900,"fee":500}]}})"));
    EXPECT_EQ(d.outcome, Outcome::Handled);
    // The list is kept as the JSON that came in: "180" stays a string next to the number 900.
    EXPECT_EQ(table_->bootValueList, parse(R"([{"leveltype":"Rookie","prize":"180","fee":"100"},
        {"leveltype":"Pro","prize":900,"fee":500}])"));
    run(0.1);
    EXPECT_EQ(loaded_, std::vector<std::string>{"GameSelection"});

    // Already there: a reply without a category empties the list and loads nothing.
    dispatch(parse(R"({"en":"BVL","data":{}})"));
    run(0.1);
    // The type is checked as well, because empty() is also true for a null value.
    EXPECT_TRUE(table_->bootValueList.is_array());
    EXPECT_TRUE(table_->bootValueList.empty());
    // Still the one load from the first reply.
    EXPECT_EQ(loaded_.size(), 1u);
    EXPECT_EQ(table_->GetCurrenScene(), "GameSelection");
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(TabrixControllerTest, TierListRequestGoesOutWithEmptyData) {
    // The fake connection is marked open before the request, and what it records must equal the
    // text events_ builds for this code.
    fake_->open = true;
    table_->RequestBootValueForEightBallPool();
    ASSERT_EQ(fake_->sent.size(), 1u);
    EXPECT_EQ(fake_->sent[0], events_->BVL());
}

// Only the first entry of "uinfo" counts, whether it is filled or empty.
TEST_F(TabrixControllerTest, JoinedSeatIsShownToMatchmakingAndAnEmptyOneIsNot) {
    // Ann's chips and seat index arrive quoted and must be read as 4900.5 and 1. Bob, in second
    // place, is not passed on.
    dispatch(parse(
        R"({"en":"PJT","data":{"uinfo":[{"name":"Ann","uid":"u1","image":"up/a.png","chips":"4900.5","si":"1"},
        {"name":"Bob","uid":"u2","image":"","chips":1,"si":0}]}})"));
    ASSERT_EQ(match_->ReceivedSeats.size(), 1u);
    expectSeat(match_->ReceivedSeats[0], "Ann", "u1", "up/a.png", 4900.5, 1);
    // A joined seat goes to matchmaking alone; the list of playing users is filled by the rejoin
    // reply and SetPlayingUserData.
    EXPECT_TRUE(table_->_PoolUsersData.empty());

    // With an empty first entry the reply is ignored, and Bob does not move up in its place. The
    // one seat counted below is Ann's, from the first reply.
    const auto d = dispatch(
        parse(R"({"en":"PJT","data":{"uinfo":[{},{"name":"Bob","uid":"u2","image":"","chips":1,"si":0}]}})"));
    EXPECT_EQ(d.outcome, Outcome::Ignored);
    EXPECT_EQ(match_->ReceivedSeats.size(), 1u);
    EXPECT_EQ(log_.errors(), 0);
}

// Order means position in "pi", not the seat index: the empty entry is skipped, then Bob with
// index 1 comes before Ann with index 0.
TEST_F(TabrixControllerTest, TableInformationSeatsEachNonEmptyEntryInOrder) {
    dispatch(parse(R"({"en":"PGTI","data":{"pi":[{},
        {"name":"Bob","uid":"u2","image":"","chips":250,"si":1},
        {"name":"Ann","uid":"u1","image":"p.png","chips":"100","si":0}]}})"));
    ASSERT_EQ(match_->ReceivedSeats.size(), 2u);
    expectSeat(match_->ReceivedSeats[0], "Bob", "u2", "", 250, 1);
    expectSeat(match_->ReceivedSeats[1], "Ann", "u1", "p.png", 100, 0);
    EXPECT_TRUE(table_->_PoolUsersData.empty());
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(TabrixControllerTest, PlayingSeatsAreAppendedInOrderWithEveryFieldRead) {
    // The values stand for name, turn, user id, picture, chips and index. This entry shows that
    // new seats are added behind those already there.
    table_->_PoolUsersData.push_back({"Earlier", 0, "u0", "", 5, 7});
    // Quoted numbers and quoted text read the same as bare ones; the quote characters are trimmed.
    ASSERT_TRUE(table_->SetPlayingUserData(parse(R"({"pi":[
        {"name":"\"Ann\"","uid":"u1","image":"img/1.png","chips":"1e3","si":"0"},
        {"name":"Bob","uid":42,"image":"","chips":-2.25,"si":1}]})")));
    ASSERT_EQ(table_->_PoolUsersData.size(), 3u);
    expectSeat(table_->_PoolUsersData[0], "Earlier", "u0", "", 5, 7);
    expectSeat(table_->_PoolUsersData[1], "Ann", "u1", "img/1.png", 1000, 0);
    expectSeat(table_->_PoolUsersData[2], "Bob", "42", "", -2.25, 1);
}

// A rejoin reply with each field the test below reads back, mixing quoted and bare numbers. The
// flag "isballdecided" is text, not a JSON boolean.
constexpr const char* kFullRejoin =
    R"({"en":"RPOOL","data":{"tbid":"T77","leveltype":"Pro","pooltype":"9ballpool",
    "allballs":[{"ballName":"Ball_1","x":"0.5","y":"0","z":"1","rotx":"0","roty":"90","rotz":"0"}],
    "turnId":"u2","potedballList":["Ball_3"],"solidballList":["Ball_1","Ball_2"],"stripesballList":["Ball_9"],
    "isballdecided":"True","solidballuserid":"u1","stripesballuserid":"u2","availableballList":["Ball_4"],
    "pi":[{"name":"Ann","uid":"u1","image":"","chips":"400","si":"0"},{"name":"Bob","uid":"u2","image":"b.png","chips":90,"si":1}]}})";

// The reply counts as handled at once but is applied later: nothing may have changed after 1.8 s,
// and all of it must be in place at 2.2 s.
TEST_F(TabrixControllerTest, RejoinReplyFillsTheReconnectionStateAfterItsWait) {
    const Json reply = parse(kFullRejoin);
    EXPECT_EQ(dispatch(reply).outcome, Outcome::Handled);
    run(1.8);
    EXPECT_FALSE(table_->IsFromRJT);
    EXPECT_TRUE(rc_->IsRJTManged);
    EXPECT_TRUE(rc_->ReconnectionData.is_null());

    run(0.4);
    EXPECT_TRUE(table_->IsFromRJT);
    // Applying the reply clears this flag, which is why it is set to true again before the second
    // reply.
    EXPECT_FALSE(rc_->IsRJTManged);
    EXPECT_EQ(rc_->ReconnectionData, reply["data"]);
    EXPECT_EQ(rc_->UpdatedAllBallPosList, reply["data"]["allballs"]);
    EXPECT_EQ(rc_->currentTurnId, "u2");
    EXPECT_EQ(rc_->UpdatedPotedBallList, parse(R"(["Ball_3"])"));
    EXPECT_EQ(rc_->UpdatedSolidBallList, parse(R"(["Ball_1","Ball_2"])"));
    EXPECT_EQ(rc_->UpdatedStripesBallList, parse(R"(["Ball_9"])"));
    EXPECT_EQ(rc_->UpdateAvailableBallList, parse(R"(["Ball_4"])"));
    EXPECT_TRUE(rc_->IsBallDecidedFlag);
    EXPECT_EQ(rc_->SolidUserId, "u1");
    EXPECT_EQ(rc_->StripesUserId, "u2");
    EXPECT_EQ(table_->PoolTableType, "Pro");
    EXPECT_EQ(table_->_tabrixSelectionType, TabrixSelectionType::NineBallPool);
    EXPECT_EQ(room_->RoomRoomId, "T77");
    ASSERT_EQ(table_->_PoolUsersData.size(), 2u);
    expectSeat(table_->_PoolUsersData[0], "Ann", "u1", "", 400, 0);
    expectSeat(table_->_PoolUsersData[1], "Bob", "u2", "b.png", 90, 1);

    // A later reply carrying only some fields: the others keep the values of the first.
    rc_->IsRJTManged = true;
    // Leaves out the ball lists, both ball owners and the level, which must therefore keep their
    // values. "FALSE" against the earlier "True" shows that letter case does not matter in the
    // flag.
    dispatch(parse(R"({"en":"RPOOL","data":{"tbid":"T78","pooltype":"8ballpool","turnId":"u1",
        "isballdecided":"FALSE","pi":[]}})"));
    run(2.2);
    EXPECT_EQ(rc_->currentTurnId, "u1");
    EXPECT_FALSE(rc_->IsBallDecidedFlag);
    EXPECT_FALSE(rc_->IsRJTManged);
    EXPECT_EQ(rc_->UpdatedAllBallPosList, reply["data"]["allballs"]);
    EXPECT_EQ(rc_->UpdatedSolidBallList, parse(R"(["Ball_1","Ball_2"])"));
    EXPECT_EQ(rc_->SolidUserId, "u1");
    EXPECT_EQ(rc_->StripesUserId, "u2");
    EXPECT_EQ(table_->PoolTableType, "Pro");
    EXPECT_EQ(table_->_tabrixSelectionType, TabrixSelectionType::EightBallPool);
    EXPECT_EQ(room_->RoomRoomId, "T78");
    // The empty "pi" adds no seat and removes none, so the two from the first reply remain.
    EXPECT_EQ(table_->_PoolUsersData.size(), 2u);
    EXPECT_EQ(log_.errors(), 0);
}

// The comparison respects letter case, and whatever is not exactly "8ballpool" becomes nine-ball,
// even "snooker".
TEST_F(TabrixControllerTest, OnlyTheExactEightBallNameSelectsEightBall) {
    const std::pair<const char*, TabrixSelectionType> cases[] = {
        {"8ballpool", TabrixSelectionType::EightBallPool},
        {"9ballpool", TabrixSelectionType::NineBallPool},
        {"8BallPool", TabrixSelectionType::NineBallPool},
        {"snooker", TabrixSelectionType::NineBallPool},
    };
    for (const auto& [poolType, expected] : cases) {
        SCOPED_TRACE(poolType);
        // Set to a value that no case expects, so a reply that left the field alone would fail the
        // check.
        table_->_tabrixSelectionType = TabrixSelectionType::Snooker;
        Json e = parse(R"({"en":"RPOOL","data":{"tbid":"T1","pi":[]}})");
        e["data"]["pooltype"] = poolType;
        dispatch(e);
        // Long enough for the delayed rejoin reply to be applied before the field is read.
        run(2.1);
        EXPECT_EQ(table_->_tabrixSelectionType, expected);
    }
}

// A reply is checked as a whole before any of it is stored, so one bad part must leave each field
// below as it was.
TEST_F(TabrixControllerTest, BadRepliesLogOneLineAndChangeNothing) {
    // The faults are missing required fields, an object where a list belongs, list entries that
    // are not objects, and text that does not read as the number or flag needed. Where a valid
    // seat comes before a bad entry, as with "seat" and 7, that seat must not be kept either. An
    // index of 1.5 is refused, not rounded.
    const char* cases[] = {
        R"({"en":"BVL"})",
        R"({"en":"BVL","data":{"category":{"leveltype":"Rookie"}}})",
        R"({"en":"PGTI"})",
        R"({"en":"PGTI","data":{"pi":{"name":"Ann"}}})",
        R"({"en":"PGTI","data":{"pi":[{"name":"Ann","uid":"u1","image":"","chips":1,"si":0},"seat"]}})",
        R"({"en":"PGTI","data":{"pi":[{"name":"Ann","uid":"u1","image":"","chips":1,"si":"first"}]}})",
        R"({"en":"PGTI","data":{"pi":[{"name":"Ann","uid":"u1","image":"","chips":1,"si":1.5}]}})",
        R"({"en":"PJT","data":{"uinfo":[{"name":"Ann","uid":"u1","image":"","chips":"lots","si":0}]}})",
        R"({"en":"PJT","data":{"uinfo":[{"name":"Ann","uid":"u1","chips":1,"si":0}]}})",
        R"({"en":"RPOOL"})",
        R"({"en":"RPOOL","data":{"turnId":"u2","pi":[]}})",
        R"({"en":"RPOOL","data":{"tbid":"T1","turnId":"u2","pi":[{"name":"Ann","uid":"u1","image":"","chips":1,"si":0},7]}})",
        R"({"en":"RPOOL","data":{"tbid":"T1","turnId":"u2","pi":[{"name":"Ann","uid":"u1","image":"","chips":1,"si":"x"}]}})",
        R"({"en":"RPOOL","data":{"tbid":"T1","turnId":"u2","allballs":{"ballName":"Ball_1"},"pi":[]}})",
        R"({"en":"RPOOL","data":{"tbid":"T1","turnId":"u2","isballdecided":"yes","pi":[]}})",
        R"({"en":"RPOOL","data":{"tbid":"T1","turnId":"u2"}})",
    };
    const Json tiers = parse(R"([{"leveltype":"Rookie","prize":"180","fee":"100"}])");
    // The state is set afresh for each case, to values that differ from what the replies carry:
    // the turn is "u1" here and "u2" in the replies, and the room id is empty against "T1".
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        table_->bootValueList = tiers;
        table_->_PoolUsersData = {{"Earlier", 0, "u0", "", 5, 0}};
        table_->IsFromRJT = false;
        table_->PoolTableType = "Rookie";
        match_->ReceivedSeats.clear();
        rc_->IsRJTManged = true;
        rc_->ReconnectionData = nullptr;
        rc_->currentTurnId = "u1";
        room_->RoomRoomId.clear();
        // The log runs on through all cases, so each one is measured against the count just before
        // it.
        const int errorsBefore = log_.errors();

        dispatch(parse(c));
        // Goes past the rejoin delay, so a change that came late would be seen too.
        run(2.2);

        EXPECT_EQ(log_.errors(), errorsBefore + 1) << log_.text();
        EXPECT_EQ(table_->bootValueList, tiers);
        ASSERT_EQ(table_->_PoolUsersData.size(), 1u);
        EXPECT_EQ(table_->_PoolUsersData[0].UserName, "Earlier");
        EXPECT_TRUE(match_->ReceivedSeats.empty());
        EXPECT_FALSE(table_->IsFromRJT);
        EXPECT_EQ(table_->PoolTableType, "Rookie");
        EXPECT_TRUE(rc_->IsRJTManged);
        EXPECT_TRUE(rc_->ReconnectionData.is_null());
        EXPECT_EQ(rc_->currentTurnId, "u1");
        EXPECT_TRUE(room_->RoomRoomId.empty());
    }
    // Checked once at the end, as loaded_ is not cleared between cases: not even the bad tier
    // lists may bring up a scene.
    EXPECT_TRUE(loaded_.empty());
}

TEST_F(TabrixControllerTest, ResetVariableClearsTheSeatFlagsAndTheMatchSceneComesFromItsBundle) {
    // All three start as true, so that the reset has something to change.
    table_->isOpponentFind = table_->isUserAlowed = table_->isOpponentAlowed = true;
    table_->ResetVariable();
    EXPECT_FALSE(table_->isOpponentFind);
    EXPECT_FALSE(table_->isUserAlowed);
    EXPECT_FALSE(table_->isOpponentAlowed);

    // The spy records the call instead of loading a bundle, so the test can read the scene path
    // handed over as the last argument.
    managers_->addComponent<SpyLoadAssetBundle>();
    table_->OnFindOponentUser();
    ASSERT_TRUE(calls().has("LoadAssetBundle.assetsLoadAfterBundle"));
    EXPECT_EQ(calls().args.back(), "pool/Pool");
}

} // namespace
} // namespace tabrix_test
