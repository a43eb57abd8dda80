/*
 * Checks how the backend record takes its addresses, first from the settings file and then from
 * the backend's own reply. Each test starts with a GamesConfig component on the fixture's managers
 * object, already filled from the Local tier. A reply goes through ApplyServerAnswer, which either
 * fills the record and the socket address together or refuses the reply and leaves both as they
 * were. ServerSettings::load is tried separately, on a file written to the fixture's directory and
 * on one that is missing.
 */
#include "BackendFixture.h"

#include "game/backend/GamesConfig.h"
#include "game/backend/ServerSettings.h"

using platform::Json;

namespace tabrix_test {
namespace {

class GamesConfigTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        config_ = managers_->addComponent<game::GamesConfig>();
    }
    Json answer() {
        return Json::parse(
            R"({"host":"10.0.0.5","port":"9000","MM":"TRUE","MM_MSG":"Back soon","showVersionUpdate":false,
            "forcefulUpdate":false,"config":{"BASE_URL":"http://10.0.0.5:9000/","ANDROID_VERSION":"1.2",
            "IOS_VERSION":1.0,"ANDROID_STORE_LINK":"market://x","IOS_STORE_LINK":""}})");
    }
    game::GamesConfig* config_ = nullptr;
};

TEST_F(GamesConfigTest, TheLocalTierOfTheSettingsFileIsTheDevelopmentBackend) {
    EXPECT_EQ(config_->_serverType, game::ServerType::Local);
    EXPECT_EQ(config_->BaseURL, "http://127.0.0.1:3000/api/");
    EXPECT_EQ(config_->SocketScheme, "ws");
    EXPECT_EQ(config_->connectionTyp, "ChooseServer");
    EXPECT_FLOAT_EQ(config_->Version, 1.0f);
    // Version is held as a float but written without a trailing zero: 1.0f gives appVersion=1 and
    // 1.5f gives 1.5. The address is put together at each call, so a new value shows without a
    // reload.
    EXPECT_EQ(config_->ChooseServerUrl(), "http://127.0.0.1:3000/api/chooseServer?det=android&appVersion=1");
    config_->Version = 1.5f;
    EXPECT_EQ(config_->ChooseServerUrl(),
              "http://127.0.0.1:3000/api/chooseServer?det=android&appVersion=1.5");
}

TEST_F(GamesConfigTest, AnswerFillsTheRecordAndTheSocketAddress) {
    ASSERT_TRUE(config_->ApplyServerAnswer(answer()));
    const auto& c = config_->_serverConfig;
    EXPECT_TRUE(c.m_Mode);
    EXPECT_EQ(c.m_Msg, "Back soon");
    EXPECT_EQ(c.base_URL, "http://10.0.0.5:9000/");
    EXPECT_FLOAT_EQ(c.AV, 1.2f);
    // IV is expected to stay 0 although the reply carries an IOS_VERSION of 1.0.
    EXPECT_FLOAT_EQ(c.IV, 0.0f);
    EXPECT_EQ(c.GoogleStoreLink, "market://x");
    EXPECT_EQ(config_->SocketServerURL, "ws://10.0.0.5:9000/socket.io/?EIO=4&transport=websocket");
}

TEST_F(GamesConfigTest, AnswersWithMissingOrBadFieldsChangeNothing) {
    const std::vector<std::pair<std::string, Json>> edits = {
        {"/host", nullptr},
        {"/host", "a b"},
        {"/host", Json::object()},
        {"/port", "http"},
        {"/port", 70000},
        {"/MM", "yes"},
        {"/MM", 1},
        {"/MM_MSG", nullptr},
        {"/config", "x"},
        {"/config/BASE_URL", nullptr},
        {"/config/ANDROID_VERSION", "1.0.2"},
        {"/config/ANDROID_STORE_LINK", nullptr},
    };
    // Each edit spoils a fresh copy of the good reply at one JSON pointer, so a refusal can only
    // come from that field. A null value here stands for removing the field, not for writing null.
    for (const auto& [path, value] : edits) {
        SCOPED_TRACE(path + " = " + value.dump());
        Json a = answer();
        const auto ptr = Json::json_pointer(path);
        if (value.is_null())
            a[ptr.parent_pointer()].erase(ptr.back());
        else
            a[ptr] = value;
        const int errors = log_.errors();
        EXPECT_FALSE(config_->ApplyServerAnswer(a));
        EXPECT_EQ(log_.errors(), errors + 1);
        EXPECT_EQ(config_->SocketServerURL, "");
        EXPECT_FALSE(config_->_serverConfig.m_Mode);
    }
}

TEST_F(GamesConfigTest, PlainAddressesAreRefusedOutsideTheLocalTier) {
    // Live pairs http with wss and Dev pairs https with ws, so each breaks the rule through one
    // address alone. Both are blanked and logged, giving two errors, while Local keeps its plain
    // pair.
    writeFile(dir_ / "servers.json", R"({"serverType":"Live","tiers":{
        "Live":{"baseUrl":"http://live.example.com:5040/api/","socketScheme":"wss"},
        "Dev":{"baseUrl":"https://dev.example.com/api","socketScheme":"ws"},
        "Local":{"baseUrl":"http://192.168.1.20:9000/api/","socketScheme":"ws"}},"vmobileOtp":"246810"})");
    const auto s = game::ServerSettings::load(dir_ / "servers.json");
    EXPECT_EQ(s.serverType, game::ServerType::Live);
    EXPECT_EQ(s.baseUrls[0], "");
    EXPECT_EQ(s.baseUrls[1], "");
    EXPECT_EQ(s.baseUrls[2], "http://192.168.1.20:9000/api/");
    EXPECT_EQ(s.vmobileOtp, "246810");
    EXPECT_EQ(log_.errors(), 2);
    const auto missing = game::ServerSettings::load(dir_ / "nope.json");
    EXPECT_EQ(missing.baseUrls[2], "http://127.0.0.1:3000/api/");
}

TEST_F(GamesConfigTest, ASecondInstanceRemovesItsOwnObject) {
    config_->connectionTyp = "WebSocket"; // keeps the first frame off the network
    auto* second = scene()->createObject("Second");
    second->addComponent<game::GamesConfig>();
    app_->advance(0.02f);
    EXPECT_EQ(game::GamesConfig::Inst, config_);
    EXPECT_EQ(scene()->find("Second"), nullptr);
}

} // namespace
} // namespace tabrix_test
