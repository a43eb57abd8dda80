/*
 * Pins down the exact JSON text of the requests that SocketEventManager builds. SetUp gives known
 * values to the sources the builders read: the global record, the config component, two screens,
 * the settings store and the server settings. The tests call the builders directly and compare the
 * compact dump, so field order, number spelling and the choice between text and number all count.
 * Nothing is sent here; the last two tests cover sources that are empty, not finite or not
 * readable as booleans.
 */
#include "BackendFixture.h"

#include "game/backend/GamesConfig.h"
#include "game/backend/ServerSettings.h"

using platform::Json;

namespace tabrix_test {
namespace {

class SocketEventManagerTest : public BackendTest {
  protected:
    // The values set here reappear in the expected texts, so changing one means changing the rows
    // that read it. Sources left unset, such as the serial number, appear there as empty strings.
    void SetUp() override {
        BackendTest::SetUp();
        // The current settings are copied, changed in one field and set back, which keeps the
        // addresses and the tier that were current.
        auto settings = game::ServerSettings::current();
        settings.vmobileOtp = "123456";
        game::ServerSettings::setCurrent(settings);
        config_ = managers_->addComponent<game::GamesConfig>();
        // The version is kept twice: TavioLogin writes the text, so its appVersion is "1.0", while
        // SendLogin and SendSP write the number, which comes out as 1.
        config_->Version = 1.0f;
        config_->VersionText = "1.0";
        gs_->DEVICE_Id = "dev-1";
        gs_->DEVICE_Type = "android";
        gs_->OS_Info = "Model Desktop";
        gs_->DEVICE_Info = "Linux 6.1";
        gs_->_userData.Id = "u1";
        gs_->CurrentPoolPlayingTableId = "t9";
        gs_->AT = "fbtok";
        // WD writes this number as text, so its boot field is "100"; PLAYPOOL writes the amount it
        // is given as a bare number.
        addScreen<game::TabrixController>()->CurrentPlaingBootValue = 100;
        // TURNPASS takes the owners of the solid and striped balls from this screen.
        auto* rejoin = addScreen<game::ReConnectionHandler>();
        rejoin->SolidUserId = "u1";
        rejoin->StripesUserId = "u2";
        auto& store = platform::SettingsStore::instance();
        // SEND_UGS reads these without regard to case and writes them as 1, 0 and 1.
        store.setString("SoundOn", "True");
        store.setString("MusicOn", "false");
        store.setString("VibrationOn", "TRUE");
    }
    game::GamesConfig* config_ = nullptr;
};

TEST_F(SocketEventManagerTest, EveryBuilderWritesTheCatalogueFieldsInOrder) {
    const auto& m = *events_;
    // 1.1f and 359.9f have no exact binary form and would show extra digits if simply widened to
    // double. The expected text has 1.1 and 359.9, so the builder must write the short form of a
    // float.
    const Json balls =
        Json::array({game::SocketEventManager::BallState("CueBall", {0.5f, 6.08f, -1.25f}, {0, 90, 0}),
                     game::SocketEventManager::BallState("1", {1.1f, 6.08f, 2}, {10.5f, 0, 359.9f})});
    const Json names = Json::array({"3", "11"});
    struct Case {
        Json built;
        const char* golden;
    };
    // All requests are built while this array is initialised, under one unchanged state. Some rows
    // hold results that the call does not suggest: GACM sends the code GQCM, Snooker gives an
    // empty pooltype, and BVL carries an empty string as data where SendEmptyData carries an empty
    // object.
    const Case cases[] = {
        {m.Registration("Ann", "Lee", "a@b.co", "9876543210", "s3cret", "number"),
         R"({"en":"REG","data":{"fn":"Ann","ln":"Lee","mobile_no":"9876543210","ue":"a@b.co","pwd":"s3cret"}})"},
        {m.TavioLogin("ann", "pw"),
         R"({"en":"FLGN","data":{"username":"ann","password":"pw","deviceId":"dev-1","serialNumber":"","deviceType":"android","appVersion":"1.0"}})"},
        {m.SendLogin("", "", "9876543210", "+91"),
         R"({"en":"MLGN","data":{"deviceId":"dev-1","name":"","image":"","contact":"9876543210","countryCode":"+91","deviceType":"android","appVersion":1,"token":""}})"},
        {m.SendLoginOTP("12345", "9876543210", "+91"),
         R"({"en":"VOTP","data":{"otp":"12345","deviceId":"dev-1","serialNumber":"","deviceType":"android","contact":"9876543210","countryCode":"+91","appVersion":1,"devicetoken":""}})"},
        {m.SendSP("9876543210", "+91"),
         R"({"en":"SP","data":{"deviceId":"dev-1","contact":"9876543210","countryCode":"+91","deviceType":"android","appVersion":1,"token":"","loginType":"guest"}})"},
        {m.SocialSignUp("Ann", "fb-7", "a@b.co", "facebook", "http://p/x.png", "signup"),
         R"({"en":"SP","data":{"deviceType":"android","deviceId":"dev-1","os":"Model Desktop","appVersion":1,"speed":1,"dc":"Linux 6.1","nwt":"","SerialNumber":"","name":"Ann","_id":"","pp":"http://p/x.png","iv":"","socialId":"fb-7","from_upload":false,"oft":"fbtok","password":"","type":"signup","ue":"a@b.co","mobile_no":"","loginType":"facebook","rfc":"","tb_id":""}})"},
        {m.BVL(), R"({"en":"BVL","data":""})"},
        {m.PLAYPOOL(100, "123456789", game::TabrixSelectionType::EightBallPool, "Bronze"),
         R"({"en":"PLAYPOOL","data":{"uid":"u1","bv":100,"tbid":"123456789","leveltype":"Bronze","pooltype":"8ballpool"}})"},
        {m.PLAYPOOL(250, "2", game::TabrixSelectionType::NineBallPool, "Silver"),
         R"({"en":"PLAYPOOL","data":{"uid":"u1","bv":250,"tbid":"2","leveltype":"Silver","pooltype":"9ballpool"}})"},
        {m.PLAYPOOL(5, "3", game::TabrixSelectionType::Snooker, "God"),
         R"({"en":"PLAYPOOL","data":{"uid":"u1","bv":5,"tbid":"3","leveltype":"God","pooltype":""}})"},
        {m.RPOOL("t9", "8ballpool"), R"({"en":"RPOOL","data":{"_id":"t9","gt":"8ballpool"}})"},
        {m.TAKESHORT({0.6f, 0, -0.8f}, 37.5f),
         R"({"en":"TAKESHORT","data":{"uid":"u1","shortdirectionX":0.6,"shortdirectionY":0,"shortdirectionZ":-0.8,"shortForce":37.5}})"},
        {m.TURNPASS("u2", balls, names, Json::array({"1"}), Json::array({"9"}), true, Json::array()),
         R"({"en":"TURNPASS","data":{"tid":"u2","isballdecided":true,"finalballposlist":[{"ballName":"CueBall","x":0.5,"y":6.08,"z":-1.25,"rotx":0,"roty":90,"rotz":0},{"ballName":"1","x":1.1,"y":6.08,"z":2,"rotx":10.5,"roty":0,"rotz":359.9}],"potedballList":["3","11"],"solidballList":["1"],"stripesballList":["9"],"availableballList":[],"solidballuserid":"u1","stripesballuserid":"u2"}})"},
        {m.FINALBALLSPOS(Json::array()), R"({"en":"FINALBALLSPOS","data":{"finalballposlist":[]}})"},
        {m.POTEDBALL(names), R"({"en":"POTEDBALL","data":{"uid":"u1","potedballList":["3","11"]}})"},
        {m.STRIPSBALL(names), R"({"en":"STRIPSBALL","data":{"uid":"u1","stripesballList":["3","11"]}})"},
        {m.SOLIDBALL(names), R"({"en":"SOLIDBALL","data":{"uid":"u1","solidballList":["3","11"]}})"},
        {m.BALLSTABLE(), R"({"en":"BALLSTABLE","data":{"uid":"u1"}})"},
        {m.UUN("Neo"), R"({"en":"UUN","data":{"name":"Neo"}})"},
        {m.GACM(), R"({"en":"GQCM","data":""})"},
        {m.SMT("Good shot!"), R"({"en":"SMT","data":{"msg":"Good shot!"}})"},
        {m.SEMOJI(4), R"({"en":"SEMOJI","data":{"t_id":"t9","eid":4}})"},
        {m.SEND_UGS(), R"({"en":"UGS","data":{"enableSound":1,"enableMusic":0,"enableVibration":1}})"},
        {m.MP(), R"({"en":"MP","data":{"uid":"u1"}})"},
        {m.WD("u2"), R"({"en":"WD","data":{"uid":"u2","t_id":"t9","boot":"100"}})"},
        {m.WUL(), R"({"en":"WUL","data":{"uid":"u1"}})"},
        {m.POOLL(), R"({"en":"POOLL","data":{"uid":"u1"}})"},
        {m.SU("ABC12"), R"({"en":"SU","data":{"unique_id":"ABC12"}})"},
        {m.SR("o1"), R"({"en":"SR","data":{"oid":"o1"}})"},
        {m.ALLF(), R"({"en":"ALLF","data":""})"},
        {m.LPR(), R"({"en":"LPR","data":""})"},
        {m.AB("o1"), R"({"en":"AB","data":{"oid":"o1"}})"},
        {m.RBR("o1"), R"({"en":"RBR","data":{"oid":"o1"}})"},
        {m.FS("nice"), R"({"en":"FS","data":{"FeedBackText":"nice"}})"},
        {m.GAF(), R"({"en":"GAF","data":{"uid":"u1"}})"},
        {m.RU(), R"({"en":"RU","data":{"code":""}})"},
        {m.RL(), R"({"en":"RL","data":""})"},
        {m.SEND_UPAV_DATA("av3"), R"({"en":"UPAV","data":{"avatarId":"av3"}})"},
        {m.SendEmptyData("CDB"), R"({"en":"CDB","data":{}})"},
        {m.SendEmptyData("GAL"), R"({"en":"GAL","data":{}})"},
        {m.SendEmptyData("RJG"), R"({"en":"RJG","data":{}})"},
        {m.SendOTP("9876543210"), R"({"en":"VMOBILE","data":{"mobile_no":"9876543210","otp":"123456"}})"},
        {m.SMIT("hi"), R"({"en":"SMIT","data":{"t_id":"t9","text":"hi"}})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built.dump(), c.golden);
}

TEST_F(SocketEventManagerTest, MissingSourcesGoOutEmptyAndFractionalVersionsKeepTheirDigits) {
    // An empty player or table id does not stop a request: the field stays in place as an empty
    // string, so the backend gets the same shape.
    gs_->_userData.Id.clear();
    gs_->CurrentPoolPlayingTableId.clear();
    config_->Version = 1.5f;
    EXPECT_EQ(events_->MP().dump(), R"({"en":"MP","data":{"uid":""}})");
    EXPECT_EQ(events_->SEMOJI(0).dump(), R"({"en":"SEMOJI","data":{"t_id":"","eid":0}})");
    EXPECT_EQ(events_->SendSP("1", "2")["data"]["appVersion"].dump(), "1.5");
    // A shot direction that went non-finite must not reach the backend as null.
    EXPECT_EQ(events_->TAKESHORT({NAN, 0, 1}, INFINITY)["data"].dump(),
              R"({"uid":"","shortdirectionX":0,"shortdirectionY":0,"shortdirectionZ":1,"shortForce":0})");
}

TEST_F(SocketEventManagerTest, SettingsThatAreNotBooleansGoOutAsZeroWithAnErrorLine) {
    // A missing key and the text 1 both count as unreadable, each adding one error line, hence
    // two. The vibration text set in SetUp still reads as true, so one bad setting does not spoil
    // the others.
    platform::SettingsStore::instance().deleteKey("SoundOn");
    platform::SettingsStore::instance().setString("MusicOn", "1");
    EXPECT_EQ(events_->SEND_UGS()["data"].dump(), R"({"enableSound":0,"enableMusic":0,"enableVibration":1})");
    EXPECT_EQ(log_.errors(), 2);
}

} // namespace
} // namespace tabrix_test
