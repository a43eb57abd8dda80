// The development sign-in provider against the dev backend's sign-in page over loopback.
#include "platform/social/DevSocialProvider.h"
#include "platform/log/LogCapture.h"
#include "platform/net/DevServerProcess.h"
#include "platform/net/MainQueue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace {

using platform::DevSocialProvider;
using platform::SocialNetwork;
using tabrix::test::DevServerProcess;
using tabrix::test::MainQueue;

// Starts a dev server for each test and turns the provider's callbacks into plain return values.
// Answers arrive through queue_, so they run only while a helper pumps it. Providers are locals of
// the tests and so are destroyed before the fixture members their callbacks read.
class DevSocialProviderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ = std::make_unique<DevServerProcess>("src/main.js", std::vector<std::string>{"--quiet"});
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_GT(server_->port(), 0) << server_->error();
    }

    // The option callbacks capture the fixture and not the strings, so a test can change account_
    // or outcome_ between two sign-ins on one provider.
    std::unique_ptr<DevSocialProvider> make(SocialNetwork network, std::string account,
                                            std::string outcome = "") {
        platform::DevSocialOptions options;
        options.signInUrl = server_->baseUrl() + "/dev-social/sign-in";
        options.account = [this] { return account_; };
        options.outcome = [this] { return outcome_; };
        account_ = std::move(account);
        outcome_ = std::move(outcome);
        return std::make_unique<DevSocialProvider>(network, std::move(options), queue_.poster());
    }

    // Blocks until the callback has filled the optional. If the queue gives up first, the
    // expectation records the failure and "no answer" comes back as the error, so the caller never
    // touches an empty optional.
    platform::SocialLoginResult logIn(platform::SocialProvider& p) {
        std::optional<platform::SocialLoginResult> result;
        p.logIn({"public_profile", "email"}, [&](platform::SocialLoginResult r) { result = std::move(r); });
        EXPECT_TRUE(queue_.runUntil([&] { return result.has_value(); }));
        return result.value_or(platform::SocialLoginResult{false, "no answer"});
    }
    // Same waiting scheme for the other requests. Answer must be named by the caller, as it cannot
    // be deduced from the arguments, and a missing answer becomes a default-constructed one.
    template <class Answer, class Ask> Answer ask(Ask ask) {
        std::optional<Answer> answer;
        ask([&](Answer a) { answer = std::move(a); });
        EXPECT_TRUE(queue_.runUntil([&] { return answer.has_value(); }));
        return answer.value_or(Answer{});
    }

    tabrix_test::LogCapture log_;
    std::unique_ptr<DevServerProcess> server_;
    MainQueue queue_;
    std::string account_, outcome_;
};

TEST_F(DevSocialProviderTest, SignsTheTestAccountInAndAnswersItsProfileTokenAndTokenCheck) {
    for (auto network : {SocialNetwork::Facebook, SocialNetwork::Google}) {
        const std::string name(platform::socialNetworkName(network));
        auto p = make(network, "alice");
        EXPECT_FALSE(p->isLoggedIn());
        const auto result = logIn(*p);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(result.error, "");
        ASSERT_TRUE(p->isLoggedIn());
        // This copy is kept past logOut() so that the log can be searched for the token at the
        // end.
        auto token = p->currentAccessToken();
        ASSERT_TRUE(token);
        EXPECT_FALSE(token->token.empty());
        EXPECT_EQ(token->permissions, (std::vector<std::string>{"public_profile", "email"}));

        const auto profile = ask<platform::SocialProfileAnswer>([&](auto done) { p->requestProfile(done); });
        ASSERT_TRUE(profile.hasResult);
        // The network name is part of the id, so the same test account has a different id on each
        // network. Comparing parsed JSON makes key order and spacing irrelevant.
        EXPECT_EQ(
            nlohmann::json::parse(profile.raw),
            (nlohmann::json{{"id", name + "-dev-alice"}, {"name", "Alice"}, {"email", "alice@dev.test"}}));

        const auto good = ask<platform::TokenInfoAnswer>([&](auto done) { p->checkToken(done); });
        EXPECT_EQ(good.status, 200);
        EXPECT_FALSE(nlohmann::json::parse(good.body).contains("error"));

        p->logOut();
        EXPECT_FALSE(p->isLoggedIn());
        EXPECT_FALSE(p->currentAccessToken());
        // A signed-out provider must still answer, here with status 400 and an error body; a
        // silent one would leave ask() waiting.
        const auto gone = ask<platform::TokenInfoAnswer>([&](auto done) { p->checkToken(done); });
        EXPECT_EQ(gone.status, 400);
        EXPECT_TRUE(nlohmann::json::parse(gone.body).contains("error"));
        const auto none = ask<platform::SocialProfileAnswer>([&](auto done) { p->requestProfile(done); });
        EXPECT_FALSE(none.hasResult);
        EXPECT_EQ(log_.text().find(token->token), std::string::npos);
    }
}

// Each case signs in twice on one provider: first as bob with no forced outcome, then with the
// case's own values. The signed-out state at the end therefore comes from the second attempt and
// is not just the initial state.
TEST_F(DevSocialProviderTest, CancelledFailedAndRefusedSignInsLeaveNoAccountSignedIn) {
    struct Case {
        const char* account;
        const char* outcome;
        bool cancelled;
        const char* errorHas;
    } cases[] = {
        {"bob", "cancelled", true, ""},
        {"bob", "failed", false, "503"},
        {"Not Valid!", "", false, "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.outcome);
        auto p = make(SocialNetwork::Facebook, c.account, c.outcome);
        // An earlier sign-in does not survive a later one that does not complete.
        account_ = "bob";
        outcome_ = "";
        ASSERT_EQ(logIn(*p).error, "");
        account_ = c.account;
        outcome_ = c.outcome;
        const auto result = logIn(*p);
        EXPECT_EQ(result.cancelled, c.cancelled);
        // For the cancelled case errorHas is empty, which matches any text at position 0, so the
        // next check is the one that requires its error to be empty.
        EXPECT_NE(result.error.find(c.errorHas), std::string::npos) << result.error;
        // A cancelled sign-in carries no error text and a failed one must carry some, which lets
        // callers tell the two apart.
        EXPECT_EQ(result.cancelled, result.error.empty());
        EXPECT_FALSE(p->isLoggedIn());
    }
}

TEST_F(DevSocialProviderTest, AnUnreachablePageIsAnErrorAndNoCallbackOutlivesTheProvider) {
    platform::DevSocialOptions options;
    // Port 1 on loopback is expected to have no listener, so the connection itself fails and no
    // HTTP status comes back.
    options.signInUrl = "http://127.0.0.1:1/dev-social/sign-in";
    options.account = [] { return std::string("alice"); };
    DevSocialProvider unreachable(SocialNetwork::Google, options, queue_.poster());
    const auto result = logIn(unreachable);
    EXPECT_NE(result.error.find("unreachable"), std::string::npos) << result.error;

    bool called = false;
    {
        // The provider is destroyed at the end of this scope with both requests outstanding,
        // before the queue has been pumped for them. The flag lives outside, so a late callback
        // would still have somewhere to write.
        auto p = make(SocialNetwork::Google, "alice");
        p->requestProfile([&](platform::SocialProfileAnswer) { called = true; });
        p->logIn({}, [&](platform::SocialLoginResult) { called = true; });
    }
    // Pumps the queue for 300 ms to give late answers a chance to show up; without it the check
    // below would pass trivially.
    queue_.runFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(called);
}

// A raw & would end the account value and start another parameter, so "a b&c" has to become
// a%20b%26c. An empty outcome drops its parameter altogether.
TEST(DevSocialProviderAddress, EncodesTheQueryValues) {
    EXPECT_EQ(
        DevSocialProvider::signInAddress("http://h/dev-social/sign-in", SocialNetwork::Google, "a b&c", ""),
        "http://h/dev-social/sign-in?provider=google&account=a%20b%26c");
    EXPECT_EQ(DevSocialProvider::signInAddress("http://h/s", SocialNetwork::Facebook, "x", "cancelled"),
              "http://h/s?provider=facebook&account=x&outcome=cancelled");
}

TEST(SocialProviderChoice, AnUnknownChoiceIsAnErrorLineAndNoProvider) {
    tabrix_test::LogCapture log;
    MainQueue queue;
    EXPECT_TRUE(platform::makeSocialProvider("dev", SocialNetwork::Google, {}, queue.poster()));
    EXPECT_EQ(log.errors(), 0);
    // The unknown name yields an empty pointer, and the error count goes from 0 to 1. The message
    // quotes the rejected name, so a mistyped setting can be spotted in the log.
    EXPECT_FALSE(platform::makeSocialProvider("facebook-sdk", SocialNetwork::Facebook, {}, queue.poster()));
    EXPECT_EQ(log.errors(), 1);
    EXPECT_NE(log.text().find("unknown provider \"facebook-sdk\""), std::string::npos) << log.text();
}

} // namespace
