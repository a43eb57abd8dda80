// The lobby on the real "GameSelection" scene: the header from the player's record, the daily
// bonus, the tier list from "BVL" replies, the tier buttons, practice, back and log-out.
#include "game/lobby/GameSelectionSceneFixture.h"

#include "engine/ui/Image.h"
#include "game/lobby/IMGLoader.h"

using platform::Json;

namespace lobbytest {
namespace {

constexpr const char* kDash = "LobbyCanvas/GameOptionScreen/EightBallPoolDashboard";

class GameSelectionTest : public LobbySceneTest {
  protected:
    std::string tier(const std::string& object, const char* field) const {
        return textAt(std::string(kDash) + "/" + object + "/PrizeDetails/" + field + "_Row/" + field);
    }
    static Json entry(const std::string& level, Json prize, Json fee) {
        return Json{{"leveltype", level}, {"prize", prize}, {"fee", fee}};
    }
    bool onDashboard() const {
        return object("GameOptionScreen").activeSelf() && !object("GameSelectionScreen").activeSelf();
    }
};

TEST_F(GameSelectionTest, HeaderShowsThePlayerAndFollowsTheChipsAndNameNotices) {
    loadLobby();
    EXPECT_EQ(textAt("Txt_PlayerName"), "Ann");
    EXPECT_EQ(textAt("Txt_Chips"), "2500.5");
    auto* picture = object("UserProfile_Header").getComponent<game::IMGLoader>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->requestedUrl, "pp/ann.png"); // no base address chosen in this test
    EXPECT_TRUE(object("GameSelectionScreen").activeSelf());
    EXPECT_FALSE(object("GameOptionScreen").activeSelf());
    EXPECT_FALSE(shown("DailyBonusScreen"));

    reply("UC", Json{{"chips", "3000"}});
    EXPECT_EQ(textAt("Txt_Chips"), "3000");
    gs_->_userData.Name = "Annie";
    game::GlobalClass::UpdateNames();
    EXPECT_EQ(textAt("Txt_PlayerName"), "Annie");
}

TEST_F(GameSelectionTest, DailyBonusShowsOncePerLoginAndItsTwoButtonsCloseIt) {
    for (const char* button : {"Btn_ClaimDailyBonus", "Btn_CloseDailyBonus"}) {
        SCOPED_TRACE(button);
        fake_->sent.clear();
        gs_->_userData.isBonusShow = true;
        loadLobby();
        ASSERT_TRUE(shown("DailyBonusScreen"));
        EXPECT_EQ(textAt("Txt_BonusChips"), "100 free chips ");
        EXPECT_FALSE(gs_->_userData.isBonusShow);
        click(button);
        EXPECT_FALSE(shown("DailyBonusScreen"));
        const bool claim = std::string(button) == "Btn_ClaimDailyBonus";
        ASSERT_EQ(sent("CDB").size(), claim ? 1u : 0u);
        if (claim) {
            EXPECT_EQ(sent("CDB")[0].dump(), R"({"en":"CDB","data":{}})");
        }

        loadLobby(); // back in the lobby in the same login
        EXPECT_FALSE(shown("DailyBonusScreen"));
    }
}

TEST_F(GameSelectionTest, TierListOpensTheDashboardAndTheLatestFeeOfATierWins) {
    loadLobby();
    reply("BVL",
          Json{{"category", Json::array({entry("silver", "450", "10"), entry("unknown", 1, 2),
                                         entry("diamond", 9000, 5000), entry("2x_diamond", "18000", "10000"),
                                         entry("rabbit", 40, 2.5), entry("silver", 460.5, "20")})}});
    ASSERT_TRUE(onDashboard());
    EXPECT_EQ(tier("Silver", "Txt_Prize"), "460.5");
    EXPECT_EQ(tier("Silver", "Txt_EntryFees"), "20");
    EXPECT_EQ(tier("Daimond", "Txt_EntryFees"), "5000");
    EXPECT_EQ(tier("TwoX_Diamond", "Txt_Prize"), "18000");
    EXPECT_EQ(tier("Rabit", "Txt_EntryFees"), "2.5");
    EXPECT_EQ(tier("Bronze", "Txt_Prize"), "-"); // not in this list
    EXPECT_EQ(game::MainDashboard::Inst->_PoolTableData.size(), 5u);

    // The same list again: two records per tier, the choice still takes the later fee.
    game::GameSelection::Inst->OpenGameOptionScreen();
    EXPECT_EQ(game::MainDashboard::Inst->_PoolTableData.size(), 10u);

    struct Case {
        const char* object;
        const char* tierName;
        double fee;
    };
    for (const Case c : {Case{"Silver", "Silver", 20}, Case{"Daimond", "Diamond", 5000},
                         Case{"TwoX_Diamond", "TwoXDiamond", 10000}, Case{"Bronze", "Bronze", 10000}}) {
        SCOPED_TRACE(c.object);
        preloader_->SetPreLoaderText("");
        click(std::string(kDash) + "/" + c.object);
        EXPECT_EQ(table_->PoolTableType, c.tierName);
        // A tier without an entry keeps the boot value of the previous choice.
        EXPECT_EQ(table_->CurrentPlaingBootValue, c.fee);
        // The search starts: the preloader, then the room service (no address here: one error line).
        EXPECT_EQ(preloader_->preLoaderText(), "Loading...");
    }
    EXPECT_NE(log_.text().find("room: no usable room-service address"), std::string::npos);
}

TEST_F(GameSelectionTest, ABadTierListChangesNothingOrStopsAtTheBadEntry) {
    loadLobby();
    reply("BVL", Json{{"category", Json::array({entry("bronze", 180, 100)})}});
    ASSERT_TRUE(onDashboard());
    const Json before = table_->bootValueList;

    // "category" that is no list: one error line, nothing changes.
    const int errors = log_.errors();
    reply("BVL", Json{{"category", "bronze"}});
    EXPECT_EQ(log_.errors(), errors + 1);
    EXPECT_EQ(table_->bootValueList, before);
    EXPECT_EQ(game::MainDashboard::Inst->_PoolTableData.size(), 1u);
    EXPECT_EQ(tier("Bronze", "Txt_EntryFees"), "100");

    // An entry whose fee does not read ends the fill there; the entry before it stays applied.
    struct Case {
        Json bad;
    };
    for (const Case& c :
         {Case{entry("golden", 900, "lots")}, Case{Json{{"leveltype", "golden"}, {"prize", 900}}},
          Case{entry("golden", Json::object(), 500)}}) {
        SCOPED_TRACE(c.bad.dump());
        const int e = log_.errors();
        reply("BVL", Json{{"category",
                           Json::array({entry("silver", 450, 250), c.bad, entry("crown", 1800, 1000)})}});
        EXPECT_EQ(log_.errors(), e + 1);
        EXPECT_EQ(tier("Silver", "Txt_EntryFees"), "250");
        EXPECT_EQ(tier("Golden", "Txt_EntryFees"), "-");
        EXPECT_EQ(tier("Crown", "Txt_EntryFees"), "-");
    }
}

TEST_F(GameSelectionTest,
       GameButtonWaitsForTheRoomServiceAndFooterBackReturnsFromTheDashboardOrOffersToQuit) {
    loadLobby();
    click("Btn_EightBallPool");
    EXPECT_TRUE(sent("BVL").empty()) << "the tier list is asked for only once the room service is connected";
    EXPECT_EQ(table_->CurrentGameType, "");

    reply("BVL", Json{{"category", Json::array()}});
    ASSERT_TRUE(onDashboard());
    game::ErrorPopUp* popup = addErrorPopUp();
    popup->CloseErrorPopUp();
    game::GameSelection::Inst->OnClickFooterBackBtn();
    EXPECT_TRUE(object("GameSelectionScreen").activeSelf());
    EXPECT_FALSE(object("GameOptionScreen").activeSelf());
    EXPECT_FALSE(popup->IsShown());

    // On the game selection the same button offers to quit.
    click("Btn_FooterBack");
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(shownText(*popup), "ExitGame|Are you want to quit this game?");
    EXPECT_EQ(popup->PopUpType, "ExitGame");
}

TEST_F(GameSelectionTest, PracticeAndBackLoadTheirScenesAndTheButtonsSwapTheirLooks) {
    loadLobby();
    reply("BVL", Json{{"category", Json::array()}});
    click("Btn_Practice");
    EXPECT_EQ(table_->_gameMode, game::GameMode::Practice);
    EXPECT_EQ(preloader_->preLoaderText(), "Loading..");
    click("Btn_Back_EightballPool");
    EXPECT_EQ(bundles_->loads, (std::vector<std::string>{"pool/Pool", "gameselection/GameSelection"}));

    struct Case {
        const char* button;
        const char* image;
        const char* pressed;
        const char* released;
    };
    auto* dash = game::MainDashboard::Inst;
    for (const Case c : {Case{"golden", "Golden/Golden_Image", "golden_pressed", "golden_unpressed"},
                         Case{"back", "Btn_Back_EightballPool", "back_pressed", "back_unpressed"},
                         Case{"addchips", "Btn_AddChips", "addchips_pressed", "addchips_unpresed"}}) {
        SCOPED_TRACE(c.button);
        auto* img = object(std::string(kDash) + "/" + c.image).getComponent<engine::Image>();
        ASSERT_NE(img, nullptr);
        dash->OnPointerEnterOnButtton(c.button);
        EXPECT_EQ(img->spriteName(), c.pressed);
        dash->OnPointerExitOnButton(c.button);
        EXPECT_EQ(img->spriteName(), c.released);
    }
}

TEST_F(GameSelectionTest, LogOutForgetsEveryRememberedSettingAndLoginAndGoesToTheLoginScene) {
    auto& settings = platform::SettingsStore::instance();
    settings.setString("ult", "number");
    settings.setString("number", "9876543210");
    settings.setString("SoundOn", "True");
    platform::CredentialStore::instance().set("PASSWORD", "secret-pw");
    loadLobby();
    click("Btn_LogOut");
    for (const char* key : {"ult", "number", "SoundOn"})
        EXPECT_FALSE(settings.hasKey(key)) << key;
    EXPECT_FALSE(platform::CredentialStore::instance().contains("PASSWORD"));
    EXPECT_EQ(bundles_->loads, std::vector<std::string>{"login/Login"});
    EXPECT_EQ(log_.text().find("secret-pw"), std::string::npos);
}

} // namespace
} // namespace lobbytest
