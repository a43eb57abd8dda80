// The matchmaking pop-up on the real "GameSelection" scene, driven by the seat replies "PJT" and
// "SET" through the response dispatcher: the own seat, the 30 s hint, closing while alone, and
// the complete table starting the match scene.
#include "game/lobby/GameSelectionSceneFixture.h"

#include "engine/anim/Animator.h"
#include "game/multiplayer/MatchMacking.h"

using platform::Json;

namespace lobbytest {
namespace {

constexpr const char* kBg = "MatchMakingCanvas/MatchMakingScreen/MatchMaking_Bg";

class MatchMackingTest : public LobbySceneTest {
  protected:
    void SetUp() override {
        LobbySceneTest::SetUp();
        loadLobby();
    }
    std::string at(const std::string& rel) const { return textAt(std::string(kBg) + "/" + rel); }
    bool screenOpen() const { return shown("MatchMakingScreen"); }
    bool searching() const {
        auto* a = object("OpponentSearchAnim").getComponent<engine::Animator>();
        return shown("OpponentSearchAnim") && a && a->getBool("search");
    }
    void joined(const Json& s) { reply("PJT", Json{{"uinfo", Json::array({s})}}); }
    void complete(const Json& seats) { reply("SET", Json{{"tbid", "t-77"}, {"pi", seats}}); }
    std::string footer() const { return textAt("Txt_MatchMakingInstruction"); }
};

TEST_F(MatchMackingTest, OnlyTheOwnFirstSeatOpensTheScreenWithTheSearch) {
    joined(seat("u-bob", "Bob", 900));
    EXPECT_FALSE(screenOpen()) << "another player's seat shows nothing";

    joined(seat("u-ann", "Ann", 2500, "pp/ann.png"));
    ASSERT_TRUE(screenOpen());
    EXPECT_TRUE(shown(std::string(kBg) + "/User/UserProfileMask/UserProfileMask_Frame"));
    EXPECT_FALSE(shown(std::string(kBg) + "/Oponent/OponentProfileMask/OponentProfileMask_Frame"));
    EXPECT_EQ(at("User/Txt_UserName"), "Ann");
    EXPECT_EQ(at("User/Txt_UserChips"), "2500");
    EXPECT_TRUE(searching());
    EXPECT_TRUE(shown("Btn_MatchMakingClose"));
    EXPECT_TRUE(table_->isUserAlowed);
    EXPECT_TRUE(gs_->IsUserProfileLoadedOnMatchMaking);

    run(10);
    joined(seat("u-ann", "Ann again", 1)); // a repeat changes nothing, the hint timer included
    EXPECT_EQ(at("User/Txt_UserName"), "Ann");
    run(19.9);
    EXPECT_EQ(footer(), "");
    run(0.3);
    EXPECT_EQ(footer(), game::MatchMacking::kWaitHint);
}

TEST_F(MatchMackingTest, CloseWhileAloneLeavesTheSearchWithoutAskingTheBackend) {
    joined(seat("u-ann", "Ann", 2500));
    ASSERT_TRUE(screenOpen());
    const auto requests = fake_->sent.size();
    click("Btn_MatchMakingClose");
    EXPECT_FALSE(screenOpen());
    EXPECT_FALSE(table_->isUserAlowed);
    EXPECT_FALSE(table_->isOpponentAlowed);
    EXPECT_FALSE(table_->isOpponentFind);
    EXPECT_FALSE(gs_->IsUserProfileLoadedOnMatchMaking);
    EXPECT_EQ(fake_->sent.size(), requests);
    run(31);
    EXPECT_EQ(footer(), "") << "the hint went with the screen";

    // The next seat opens the screen again.
    joined(seat("u-ann", "Ann", 2400));
    EXPECT_TRUE(screenOpen());
    EXPECT_EQ(at("User/Txt_UserChips"), "2400");
}

TEST_F(MatchMackingTest, CompleteTableShowsBothPlayersThenStartsTheMatchScene) {
    joined(seat("u-ann", "Ann", 2500));
    run(20);
    complete(Json::array({seat("u-ann", "Ann", 2400), seat("u-bob", "Bob", 800)}));
    EXPECT_FALSE(shown("Btn_MatchMakingClose"));
    EXPECT_EQ(gs_->CurrentPoolPlayingTableId, "t-77");
    ASSERT_EQ(table_->_PoolUsersData.size(), 2u);
    EXPECT_TRUE(gs_->IsUserProfileLoadedOnMatchMaking);
    EXPECT_TRUE(gs_->ISOpponentProfileLoadedOnMAtchMaking) << "the flags do not wait for pictures";

    // First check after 1 s, then 1 s to the reveal and 2 s more to the match scene.
    run(1.9);
    EXPECT_TRUE(searching());
    EXPECT_EQ(at("Oponent/Txt_OponentName"), "");
    run(0.2);
    EXPECT_FALSE(searching());
    EXPECT_TRUE(shown(std::string(kBg) + "/Oponent/OponentProfileMask/OponentProfileMask_Frame"));
    EXPECT_EQ(at("Oponent/Txt_OponentName"), "Bob");
    EXPECT_EQ(at("Oponent/Txt_OponentChips"), "800");
    EXPECT_EQ(at("User/Txt_UserChips"), "2400") << "both sides show the chips of the complete table";
    EXPECT_EQ(gs_->_opponentData.Id, "u-bob");
    EXPECT_EQ(gs_->_opponentData.Name, "Bob");
    EXPECT_EQ(footer(), "") << "the table came before the hint";
    EXPECT_TRUE(bundles_->loads.empty());
    run(2.1);
    EXPECT_EQ(bundles_->loads, std::vector<std::string>{"pool/Pool"});
    run(15);
    EXPECT_EQ(footer(), "");
    EXPECT_EQ(bundles_->loads.size(), 1u);
}

TEST_F(MatchMackingTest, IncompleteOrRepeatedTablesAsTheSeatsSay) {
    struct Case {
        const char* what;
        Json first, second;
        bool starts;
        const char* opponent;
    };
    const Json ann = seat("u-ann", "Ann", 2500), bob = seat("u-bob", "Bob", 800),
               cy = seat("u-cy", "Cy", 700);
    for (const Case& c : {Case{"no opponent seat", Json::array({ann}), nullptr, false, ""},
                          Case{"a seat that does not read ends the list",
                               Json::array({ann, Json{{"uid", 3}}, bob}), nullptr, false, ""},
                          Case{"two tables: the last other seat is shown", Json::array({ann, bob}),
                               Json::array({cy, ann}), true, "Cy"}}) {
        SCOPED_TRACE(c.what);
        loadLobby();
        bundles_->loads.clear();
        room_->ClearCurrentCreatedRoom();
        joined(ann);
        complete(c.first);
        if (!c.second.is_null()) complete(c.second);
        run(6);
        EXPECT_EQ(bundles_->loads.size(), c.starts ? 1u : 0u);
        EXPECT_EQ(at("Oponent/Txt_OponentName"), c.opponent);
        if (!c.second.is_null()) {
            EXPECT_EQ(table_->_PoolUsersData.size(), 4u);
        }
    }
}

} // namespace
} // namespace lobbytest
