// The automatic login by the remembered login type, at start and when the socket re-opens, over a
// faked socket.
#include "../backend/BackendFixture.h"

#include "game/backend/GamesConfig.h"

using platform::Json;

namespace tabrix_test {
namespace {

// Holds one LoginProcess at a time, in process_. A test picks the stored keys through start() and
// the moment of connection through open() and close(), then reads the outcome from takeSent() and
// loginSceneRequested().
class LoginProcessTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        managers_->addComponent<SpyLoadAssetBundle>();
        // The connection settings are filled in before Create() is called. The 2.1 s that follow
        // let the handler start up, yet the fake socket stays closed, so a test can also look at
        // the time before the connection.
        auto* config = managers_->addComponent<game::GamesConfig>();
        config->connectionTyp = "WebSocket";
        config->SocketServerURL = "ws://127.0.0.1:9/socket.io/?EIO=4&transport=websocket";
        handler_->Create();
        run(2.1);
    }
    // The flag changes before the event is raised, so code that asks the socket for its state
    // while handling the event already sees it open. close() keeps the same order.
    void open() {
        fake_->open = true;
        fake_->raise("open");
        run(0.05);
    }
    void close() {
        fake_->open = false;
        fake_->raise("close");
    }
    /// A new automatic login, as at the start of a run with these stored keys.
    game::LoginProcess* start(const std::map<std::string, std::string>& keys) {
        // The previous process is destroyed and a few frames run before the stores change, so it
        // cannot act on the next case's keys. Both stores are then emptied: a phone number left
        // from an earlier case would let "a mobile account without its number" sign in.
        if (process_) engine::GameObject::destroy(process_);
        run(0.05);
        auto& settings = platform::SettingsStore::instance();
        settings.deleteAll();
        platform::CredentialStore::instance().clear();
        for (const auto& [k, v] : keys) {
            // Credentials and plain settings live in separate stores. Asking the credential store
            // which keys are its own lets a case list them all in one map.
            if (platform::CredentialStore::isCredentialKey(k))
                platform::CredentialStore::instance().set(k, v);
            else
                settings.setString(k, v);
        }
        process_ = managers_->createChild("LoginProcess");
        return process_->addComponent<game::LoginProcess>();
    }
    /// What went out since the last call, as "EN field=value ..." for the fields that matter.
    std::string takeSent() {
        // A message {"en":"SP","data":{"contact":"98"}} becomes "SP contact=98", and several are
        // joined with "; ". "HB" messages are skipped, so an empty result means that nothing else
        // went out. The listed fields must hold strings, since get<std::string>() throws on
        // another type.
        std::string out;
        for (const auto& m : fake_->sent) {
            if (m.value("en", "") == "HB") continue;
            const Json& d = m["data"];
            out += (out.empty() ? "" : "; ") + m.value("en", "");
            for (const char* k :
                 {"contact", "countryCode", "loginType", "socialId", "name", "ue", "username"})
                if (d.is_object() && d.contains(k))
                    out += std::string(" ") + k + "=" + d[k].get<std::string>();
        }
        // Emptying the list makes the next call report only newer messages, which the "nothing
        // more was sent" checks rely on.
        fake_->sent.clear();
        return out;
    }
    bool loginSceneRequested() {
        for (std::size_t i = 0; i < calls().names.size(); ++i)
            if (calls().args[i] == "login/Login") return true;
        return false;
    }

    // Null until the first start(), which therefore has nothing to destroy.
    engine::GameObject* process_ = nullptr;
};

using Keys = std::map<std::string, std::string>;

TEST_F(LoginProcessTest, TheFirstConnectedCheckSignsInByTheRememberedType) {
    open();
    struct Case {
        const char* what;
        Keys keys;
        std::string sent;
        bool loginScene;
    };
    // Incomplete keys end in two ways: "number" without its phone number asks for the login scene,
    // while "tavio" without credentials neither sends nor opens anything. "guest" takes the same
    // route as "number", and both go out as loginType=guest.
    const Case cases[] = {
        {"nothing remembered", {}, "", true},
        {"a mobile account",
         {{"ULT", "number"}, {"PHONE_NUMBER", "9876543210"}, {"CONTRY_CODE", "+91"}},
         "SP contact=9876543210 countryCode=+91 loginType=guest",
         false},
        {"a type the backend named",
         {{"ULT", "guest"}, {"PHONE_NUMBER", "9876543210"}, {"CONTRY_CODE", "+91"}},
         "SP contact=9876543210 countryCode=+91 loginType=guest",
         false},
        {"a mobile account without its number", {{"ULT", "number"}}, "", true},
        {"google",
         {{"ULT", "google"}, {"USERNAME", "Gita"}, {"GoogleID", "g-7"}},
         "SP loginType=google socialId=g-7 name=Gita ue=",
         false},
        {"tavio with its credentials",
         {{"ULT", "tavio"}, {"UN", "asha@mail.test"}, {"PS", "brandnew99"}},
         "FLGN username=asha@mail.test",
         false},
        {"tavio without them: nothing, the splash stays", {{"ULT", "tavio"}}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls().clear();
        game::LoginProcess* lp = start(c.keys);
        run(0.05);
        EXPECT_EQ(takeSent(), "") << "the first check waits 0.1 s";
        // 0.05 s have passed since the start, so this brings the total to 0.15 s, just beyond the
        // 0.1 s wait.
        run(0.1);
        EXPECT_TRUE(lp->checkDone());
        EXPECT_EQ(takeSent(), c.sent);
        run(0.35);
        EXPECT_EQ(loginSceneRequested(), c.loginScene);
        run(4);
        EXPECT_EQ(takeSent(), "") << "the check runs once";
    }
    EXPECT_EQ(log_.text().find("brandnew99"), std::string::npos);
}

TEST_F(LoginProcessTest, ItWaitsForTheSocketThenReLoginsWhenItReOpensAndASilentBackendLeadsToTheLoginScreen) {
    game::LoginProcess* lp = start({{"ULT", "tavio"},
                                    {"UN", "asha@mail.test"},
                                    {"PS", "brandnew99"},
                                    {"PHONE_NUMBER", "9876543210"},
                                    {"CONTRY_CODE", "+91"}});
    run(5);
    EXPECT_FALSE(lp->checkDone());
    // Neither sent nor lost: while the socket is closed the process holds the login back instead
    // of trying to send it.
    EXPECT_TRUE(fake_->lost.empty() && fake_->sent.empty());
    open();
    run(2.1);
    EXPECT_EQ(takeSent(), "FLGN username=asha@mail.test");
    receiver_->ReceiveData(Json{{"en", "WP"}, {"data", Json::object()}}); // answered: no fallback

    // A re-opened socket: "tavio" signs in again by the number, 2 s later.
    close();
    run(0.5);
    open();
    // open() has already run 0.05 s, so this makes 1.95 s, just short of the 2 s delay. The next
    // 0.2 s cross it.
    run(1.9);
    EXPECT_EQ(takeSent(), "");
    run(0.2);
    EXPECT_EQ(takeSent(), "SP contact=9876543210 countryCode=+91 loginType=guest");
    // Forgets earlier requests, so a login scene request found below can only come from the
    // unanswered second login.
    calls().clear();
    run(game::AnswerWait::kAnswerSeconds + 0.5);
    EXPECT_TRUE(loginSceneRequested()) << "no answer to the login: the player gets the login screen";
    EXPECT_NE(log_.text().find("the backend did not answer"), std::string::npos);
}

} // namespace
} // namespace tabrix_test
