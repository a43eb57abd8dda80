// Facebook and Google sign-in over a provider whose answers the test sets, with the socket faked.
#include "../backend/BackendFixture.h"
#include "FakeSocialProvider.h"

#include "game/account/FacebookLoginProccess.h"
#include "game/account/GoogleLoginListener.h"
#include "game/account/SocialSdk.h"
#include "game/backend/ServerSettings.h"

using platform::Json;

namespace tabrix_test {
namespace {

using platform::SocialNetwork;

// Runs Facebook and Google sign-in against fake providers and checks what reaches the sign-up
// message, the two stores and the log. A login component asks the provider registered in
// SocialSdk, the answers come back over later frames, and the account details then fill
// LoginProcess and leave as an "SP" message on the fake socket. Tests therefore set the provider's
// answers first, start the login, call settle, and only then read the results through sentSignUps.
// SocialSdk takes ownership of the providers, while the fixture keeps plain pointers to steer and
// inspect them.
class SocialLoginTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // Sign-ups travel over the socket, so it is open before any login component exists.
        fake_->open = true;
        loginProcess_ = managers_->addComponent<game::LoginProcess>();
        auto fb = std::make_unique<FakeSocialProvider>(SocialNetwork::Facebook);
        auto google = std::make_unique<FakeSocialProvider>(SocialNetwork::Google);
        // The plain pointers are taken before the moves below, which leave fb and google empty.
        // They are good only while SocialSdk holds these providers, so a test that registers
        // another one must repoint or stop using them.
        facebook_ = fb.get();
        google_ = google.get();
        game::SocialSdk::use(SocialNetwork::Facebook, std::move(fb));
        game::SocialSdk::use(SocialNetwork::Google, std::move(google));
    }

    /// Lets the posted provider answers run (one hop a frame).
    void settle() {
        // A login is a chain of answers, such as dialog and then details, and each hop costs a
        // frame. Twenty frames of 0.02 s leave room for the whole chain, retries included.
        for (int i = 0; i < 20; ++i)
            app_->advance(0.02f);
    }
    std::vector<Json> sentSignUps() const {
        std::vector<Json> out;
        for (const auto& m : fake_->sent)
            if (m.value("en", "") == "SP") out.push_back(m["data"]);
        return out;
    }
    game::GoogleLoginListener* addGoogle() {
        // The listener gets a child object of its own, so that it can be destroyed without taking
        // the managers with it.
        return managers_->createChild("GoogleLoginListener")->addComponent<game::GoogleLoginListener>();
    }

    game::LoginProcess* loginProcess_ = nullptr;
    FakeSocialProvider* facebook_ = nullptr;
    FakeSocialProvider* google_ = nullptr;
};

TEST_F(SocialLoginTest, FacebookLoginStoresTheTokenSafelyThenSendsTheSignUpWithIt) {
    auto* login = addScreen<game::Login>();
    settle();
    EXPECT_EQ(facebook_->initialiseCalls, 1);
    EXPECT_EQ(facebook_->tokenChecks, 0); // no token held at start

    login->LoginFB();
    settle();
    ASSERT_EQ(facebook_->loginPermissions.size(), 1u);
    // A login started by the player asks for exactly these two permissions; the remembered login
    // adds a third.
    EXPECT_EQ(facebook_->loginPermissions[0], (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_EQ(login->_Permissions, "public_profile,email");
    EXPECT_EQ(login->_FacebookAccesseToken, "tok-secret-123");
    EXPECT_EQ(login->facebookId, "fb-1");
    EXPECT_EQ(gs_->AT, "tok-secret-123");
    EXPECT_EQ(platform::SettingsStore::instance().getString("PER"), "public_profile,email");
    EXPECT_EQ(platform::CredentialStore::instance().get("AT"), "tok-secret-123");
    // The token belongs in the credential store alone, so the settings must not even have the key.
    EXPECT_FALSE(platform::SettingsStore::instance().hasKey("AT"));
    // Reading the file itself catches the token under any key, which the hasKey check above cannot
    // do.
    EXPECT_EQ(readFile(platform::SettingsStore::instance().file()).find("tok-secret"), std::string::npos);
    EXPECT_EQ(loginProcess_->Ult, "facebook");
    EXPECT_EQ(loginProcess_->UserName, "Asha");
    EXPECT_EQ(loginProcess_->EmailID, "asha@x.test");

    const auto sent = sentSignUps();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["socialId"], "fb-1");
    EXPECT_EQ(sent[0]["name"], "Asha");
    EXPECT_EQ(sent[0]["ue"], "asha@x.test");
    EXPECT_EQ(sent[0]["loginType"], "facebook");
    EXPECT_EQ(sent[0]["type"], "signup");
    EXPECT_EQ(sent[0]["pp"], "");
    EXPECT_EQ(sent[0]["oft"], "tok-secret-123");
    EXPECT_EQ(log_.text().find("tok-secret"), std::string::npos) << log_.text();
}

TEST_F(SocialLoginTest, AReturningFacebookUserSkipsTheLoginDialog) {
    // Set before the component is added, so that its start already finds a session.
    facebook_->loggedIn = true;
    auto* process = managers_->addComponent<game::FacebookLoginProccess>();
    settle();
    process->LoginFB();
    settle();
    // No permissions recorded means that no dialog was opened; the details were requested straight
    // away with the session already held.
    EXPECT_TRUE(facebook_->loginPermissions.empty());
    EXPECT_EQ(facebook_->profileRequests, 1);
    ASSERT_EQ(sentSignUps().size(), 1u);
    EXPECT_EQ(sentSignUps()[0]["socialId"], "fb-1");
}

TEST_F(SocialLoginTest, TheAutomaticLoginAsksForTheFriendsListToo) {
    auto* process = managers_->addComponent<game::FacebookLoginProccess>();
    // Ult holds the remembered sign-in type and decides which network
    // LoginWithRememberedSocialType starts. It returns true when there is one to start.
    loginProcess_->Ult = "facebook";
    EXPECT_TRUE(loginProcess_->LoginWithRememberedSocialType());
    settle();
    ASSERT_EQ(facebook_->loginPermissions.size(), 1u);
    EXPECT_EQ(facebook_->loginPermissions[0],
              (std::vector<std::string>{"public_profile", "email", "user_friends"}));
    EXPECT_EQ(process->facebookId, "fb-1");
    EXPECT_EQ(sentSignUps().size(), 1u);
}

TEST_F(SocialLoginTest, GraphFieldsAbsentFromTheAnswerKeepWhatWasKnown) {
    struct Case {
        const char* profile;
        const char* id;
        const char* name;
        const char* email;
    } cases[] = {
        {R"({"id":"fb-2","name":"Ravi"})", "fb-2", "Ravi", "old@x.test"},
        {R"({"id":77,"email":"\"new@x.test\""})", "77", "Before", "new@x.test"},
        {R"({})", "", "Before", "old@x.test"},
    };
    auto* login = addScreen<game::Login>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        // The same components serve all the rows, so the sent messages and remembered values are
        // reset to keep one row from feeding the next.
        fake_->sent.clear();
        login->facebookId.clear();
        loginProcess_->UserName = "Before";
        loginProcess_->EmailID = "old@x.test";
        facebook_->account.profile = c.profile;
        // With a session held, LoginFB goes directly to the details request, which is the step
        // under test.
        facebook_->loggedIn = true;
        login->LoginFB();
        settle();
        const auto sent = sentSignUps();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["socialId"], c.id);
        EXPECT_EQ(sent[0]["name"], c.name);
        EXPECT_EQ(sent[0]["ue"], c.email);
    }
}

TEST_F(SocialLoginTest, ACancelledOrFailedFacebookLoginSendsAndStoresNothing) {
    auto* login = addScreen<game::Login>();
    settle();
    // The first outcome is a cancelled dialog with no error text, the second a failure that
    // carries a message. Each has its own log line but the same lack of effects.
    for (const auto& outcome :
         {platform::SocialLoginResult{true, ""}, platform::SocialLoginResult{false, "no network"}}) {
        facebook_->loginOutcomes = {outcome};
        login->LoginFB();
        settle();
    }
    // Two recorded dialogs prove that both attempts reached the provider, so the empty stores
    // below are not the result of a login that never began.
    EXPECT_EQ(facebook_->loginPermissions.size(), 2u);
    EXPECT_EQ(facebook_->profileRequests, 0);
    EXPECT_TRUE(sentSignUps().empty());
    EXPECT_FALSE(platform::CredentialStore::instance().contains("AT"));
    EXPECT_FALSE(platform::SettingsStore::instance().hasKey("PER"));
    EXPECT_EQ(gs_->AT, "");
    EXPECT_EQ(loginProcess_->Ult, "");
    EXPECT_NE(log_.text().find("Facebook login failed: no network"), std::string::npos);
    EXPECT_NE(log_.text().find("Facebook login cancelled"), std::string::npos);
}

TEST_F(SocialLoginTest, AnswersArrivingAfterTheScreenIsGoneAreDropped) {
    auto* login = addScreen<game::Login>();
    auto* listener = addGoogle();
    settle();
    // Answers are parked only after the start-up ones have run, and are then held until
    // releaseAnswers. This lets the objects disappear while their requests are still pending.
    facebook_->parkAnswers = google_->parkAnswers = true;
    login->LoginFB();
    listener->GoogleLogin();
    engine::GameObject::destroy(&login->gameObject());
    engine::GameObject::destroy(&listener->gameObject());
    // These frames let the destruction take effect before the answers are released.
    settle();
    facebook_->releaseAnswers();
    google_->releaseAnswers();
    settle();
    EXPECT_EQ(facebook_->loginPermissions.size(), 1u);
    // A late login answer would normally lead to a details request, so zero shows that the chain
    // ended with its component.
    EXPECT_EQ(facebook_->profileRequests, 0);
    EXPECT_EQ(google_->profileRequests, 0);
    EXPECT_TRUE(sentSignUps().empty());
}

TEST_F(SocialLoginTest, DetailsWithoutAResultLogInAgainAFewTimesThenGiveUp) {
    auto* login = addScreen<game::Login>();
    settle();
    facebook_->account.profile = ""; // every details request comes back without a result
    login->LoginFB();
    settle();
    // One dialog for the player's own attempt plus one for each permitted retry. Without the
    // limit, a provider that never gives details would reopen the dialog endlessly.
    EXPECT_EQ(facebook_->loginPermissions.size(), 1u + game::FacebookLoginFlow::kMaxDetailRetries);
    EXPECT_TRUE(sentSignUps().empty());
    EXPECT_NE(log_.text().find("gave up"), std::string::npos);

    // A later details request that answers goes through.
    facebook_->account.profile = R"({"id":"fb-9"})";
    login->LoginFB();
    settle();
    // Nothing had been sent before, so this single sign-up comes from the new login: giving up
    // once must not block later attempts.
    EXPECT_EQ(sentSignUps().size(), 1u);
}

TEST_F(SocialLoginTest, TheStartUpCheckKeepsAGoodTokenAndLogsOutABadOne) {
    // The two flags are separate because an unanswered check does neither: the token is not
    // stored, but the session is not ended over a network failure.
    struct Case {
        platform::TokenInfoAnswer answer;
        bool stored;
        bool loggedOut;
    } cases[] = {
        {{true, 200, R"({"access_token":"x","token_type":"bearer","expires_in":5000})", ""}, true, false},
        {{true, 400, R"({"error":{"message":"Invalid OAuth access token.","code":190}})", ""}, false, true},
        {{false, 0, "", "connection refused"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.status);
        // Both stores outlive a single pass of the loop, so they are emptied to make sure that any
        // value found was written by this case.
        platform::SettingsStore::instance().deleteAll();
        platform::CredentialStore::instance().clear();
        // A new provider starts its call counters at zero, which makes the exact counts below hold
        // for each case. Registering it replaces the previous one, so facebook_ has to be
        // repointed.
        auto fresh = std::make_unique<FakeSocialProvider>(SocialNetwork::Facebook);
        facebook_ = fresh.get();
        game::SocialSdk::use(SocialNetwork::Facebook, std::move(fresh));
        facebook_->loggedIn = true;
        facebook_->tokenInfo = c.answer;
        // The object is created by hand so that it can be destroyed at the end of the pass, before
        // the next provider takes over.
        auto* obj = scene()->createObject("Login");
        obj->addComponent<game::Login>();
        settle();
        EXPECT_EQ(facebook_->tokenChecks, 1);
        EXPECT_EQ(facebook_->activations, 1);
        EXPECT_EQ(platform::CredentialStore::instance().get("AT"), c.stored ? "tok-secret-123" : "");
        EXPECT_EQ(platform::SettingsStore::instance().getString("PER"),
                  c.stored ? "public_profile,email" : "");
        EXPECT_EQ(facebook_->logOuts, c.loggedOut ? 1 : 0);
        engine::GameObject::destroy(obj);
        settle();
    }
}

TEST_F(SocialLoginTest, TokenInfoAnswersAreJudgedByStatusAndErrorObject) {
    using V = game::FacebookLoginFlow::TokenVerdict;
    // Status and body count together. A 200 with an error object is Invalid, and so is a 401 with
    // no body. A 500 stays Unknown even with an error object, because a server fault says nothing
    // about the token. An empty 200 is Valid, but a 200 with a body that is not JSON is Unknown.
    struct Case {
        bool answered;
        int status;
        const char* body;
        V verdict;
    } cases[] = {
        {true, 200, R"({"access_token":"a","token_type":"bearer","expires_in":100})", V::Valid},
        {true, 200, "", V::Valid},
        {true, 200, R"({"error":{"code":190}})", V::Invalid},
        {true, 400, R"({"error":{"code":190}})", V::Invalid},
        {true, 401, "", V::Invalid},
        {true, 500, R"({"error":{"code":1}})", V::Unknown},
        {true, 200, "<html>", V::Unknown},
        {false, 0, "", V::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        EXPECT_EQ(game::FacebookLoginFlow::JudgeTokenInfo({c.answered, c.status, c.body, ""}), c.verdict);
    }
}

TEST_F(SocialLoginTest, AStartedSdkIsOnlyActivatedAndItsPagesStopTheGameClock) {
    addScreen<game::Login>();
    settle();
    // The callback is handed over during start-up and is called on the next lines, so the test
    // stops here if it was never set.
    ASSERT_TRUE(facebook_->gameShown);
    facebook_->gameShown(false);
    EXPECT_EQ(app_->time().timeScale(), 0.0f);
    facebook_->gameShown(true);
    EXPECT_EQ(app_->time().timeScale(), 1.0f);

    // The second component finds the provider already started, so the initialise count must stay
    // at one while the activations rise to two.
    managers_->addComponent<game::FacebookLoginProccess>();
    settle();
    EXPECT_EQ(facebook_->initialiseCalls, 1);
    EXPECT_EQ(facebook_->activations, 2); // after the start, and by the second component
}

TEST_F(SocialLoginTest, GoogleIdIsStoredOnTheFirstSignInOnlyAndAMissingIdKeepsTheEarlierOne) {
    auto* listener = addGoogle();
    // The handler is called directly and sends at once, so no frames are needed. The three answers
    // carry a first id, a different id, and neither id nor e-mail.
    listener->OnGoogleLogin_Success(R"({"ue":"g@x.test","oft":"g-tok-1","gid":"g-1","name":"Gita"})");
    listener->OnGoogleLogin_Success(R"({"ue":"h@x.test","oft":"g-tok-2","gid":"g-2","name":"Hari"})");
    listener->OnGoogleLogin_Success(R"({"oft":"g-tok-3","name":"Hari"})");

    // The stored setting keeps g-1 although the second sign-up went out with g-2: the setting is
    // written once, while the listener's own fields follow the latest answer.
    EXPECT_EQ(platform::SettingsStore::instance().getString("GoogleID"), "g-1");
    const auto sent = sentSignUps();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["socialId"], "g-1");
    EXPECT_EQ(sent[1]["socialId"], "g-2");
    // The third answer has no id or e-mail, so both are taken from the second one.
    EXPECT_EQ(sent[2]["socialId"], "g-2");
    EXPECT_EQ(sent[2]["ue"], "h@x.test");
    EXPECT_EQ(listener->googleEmailId, "h@x.test");
    for (const auto& s : sent) {
        EXPECT_EQ(s["loginType"], "google");
        EXPECT_EQ(s["type"], "signup");
    }
    EXPECT_EQ(sent[1]["oft"], "g-tok-2");
    EXPECT_EQ(loginProcess_->Ult, "google");
    EXPECT_EQ(log_.text().find("g-tok"), std::string::npos);
}

TEST_F(SocialLoginTest, GoogleSignInThroughTheProviderEndsInTheSignUp) {
    google_->account.profile = R"({"id":"g-7","name":"Mira","email":"mira@x.test"})";
    google_->account.token = "g-tok-7";
    auto* listener = addGoogle();
    listener->GoogleLogin();
    settle();
    EXPECT_EQ(listener->googleId, "g-7");
    EXPECT_EQ(listener->googleAccessToken, "g-tok-7");
    const auto sent = sentSignUps();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], "Mira");
    EXPECT_EQ(sent[0]["ue"], "mira@x.test");
    EXPECT_EQ(sent[0]["oft"], "g-tok-7");

    // The automatic login sends the stored id, the remembered name and no e-mail.
    fake_->sent.clear();
    loginProcess_->Ult = "google";
    EXPECT_TRUE(loginProcess_->LoginWithRememberedSocialType());
    // Read without settling: this path sends from remembered values and does not wait for the
    // provider.
    ASSERT_EQ(sentSignUps().size(), 1u);
    EXPECT_EQ(sentSignUps()[0]["socialId"], "g-7");
    EXPECT_EQ(sentSignUps()[0]["name"], "Mira");
    EXPECT_EQ(sentSignUps()[0]["ue"], "");
    EXPECT_EQ(sentSignUps()[0]["oft"], "");
    // "number" names neither social network, so the call reports false and starts nothing.
    loginProcess_->Ult = "number";
    EXPECT_FALSE(loginProcess_->LoginWithRememberedSocialType());
}

TEST_F(SocialLoginTest, AGoogleSignInThatFailsOrAnswersBadlySendsNothing) {
    auto* listener = addGoogle();
    for (const auto& outcome :
         {platform::SocialLoginResult{true, ""}, platform::SocialLoginResult{false, "503"}}) {
        google_->loginOutcomes = {outcome};
        listener->GoogleLogin();
        settle();
    }
    // Three direct calls that must leave no trace: a failure, text that is not JSON, and valid
    // JSON that is an array and so has no fields to read, even though it contains the word gid.
    listener->OnGoogleLogin_Failed("anything");
    listener->OnGoogleLogin_Success("not json");
    listener->OnGoogleLogin_Success(R"(["gid"])");
    EXPECT_TRUE(sentSignUps().empty());
    EXPECT_FALSE(platform::SettingsStore::instance().hasKey("GoogleID"));
    EXPECT_EQ(loginProcess_->Ult, "");
    EXPECT_EQ(google_->profileRequests, 0);
}

TEST_F(SocialLoginTest, ASecondGoogleListenerRemovesItsOwnObject) {
    auto* first = addGoogle();
    auto* second = managers_->createChild("Second")->addComponent<game::GoogleLoginListener>();
    (void)second;
    // After these frames the second listener's object is gone and its pointer must not be used,
    // which is why the check below looks for the child by name.
    settle();
    EXPECT_EQ(game::GoogleLoginListener::Inst, first);
    EXPECT_EQ(managers_->findChild("Second"), nullptr);
}

TEST_F(SocialLoginTest, AnUnknownProviderSettingLeavesSocialSignInOffWithAnErrorLine) {
    // Removing the fakes makes SocialSdk fall back on the socialProvider setting. From here
    // facebook_ and google_ must not be touched.
    game::SocialSdk::use(SocialNetwork::Facebook, nullptr);
    game::SocialSdk::use(SocialNetwork::Google, nullptr);
    platform::SettingsStore::instance().setString("socialProvider", "phone-sdk");
    auto* login = addScreen<game::Login>();
    login->LoginFB();
    // Both logins are started with no provider to ask, and must simply end without sending.
    addGoogle()->GoogleLogin();
    settle();
    EXPECT_TRUE(sentSignUps().empty());
    EXPECT_NE(log_.text().find("unknown provider \"phone-sdk\""), std::string::npos) << log_.text();
    EXPECT_EQ(game::SocialSdk::provider(SocialNetwork::Facebook), nullptr);
}

TEST(SocialSdkAddress, TheSignInPageSitsAtTheBackendsOrigin) {
    engine::Application app;
    // The current settings are shared by the whole process, so they are kept and put back at the
    // end for the tests that follow.
    const game::ServerSettings before = game::ServerSettings::current();
    game::ServerSettings servers = before;
    servers.serverType = game::ServerType::Local;
    // Index 2 is the entry used for the Local server type. The address has a path on purpose, to
    // show that it gets dropped.
    servers.baseUrls[2] = "http://127.0.0.1:4567/api/";
    game::ServerSettings::setCurrent(servers);
    // Only scheme, host and port are kept: the /api/ part is replaced by the sign-in path, not
    // extended with it.
    EXPECT_EQ(game::SocialSdk::devSignInUrl(), "http://127.0.0.1:4567/dev-social/sign-in");
    game::ServerSettings::setCurrent(before);
}

} // namespace
} // namespace tabrix_test
