#pragma once
// A sign-in provider whose answers the test sets; callbacks come through the app's main-thread
// queue, as a real provider's do.
#include "engine/app/Application.h"
#include "platform/social/SocialProvider.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace tabrix_test {

class FakeSocialProvider : public platform::SocialProvider {
  public:
    struct Account {
        std::string token = "tok-secret-123";
        std::vector<std::string> permissions{"public_profile", "email"};
        /// The profile request's raw answer while signed in; "" answers no result.
        std::string profile = R"({"id":"fb-1","name":"Asha","email":"asha@x.test"})";
    };

    explicit FakeSocialProvider(platform::SocialNetwork network) : network_(network) {}

    // What the test sets.
    bool startsWell = true;
    /// What the next log-ins do, in order; once used up a log-in signs `account` in.
    std::deque<platform::SocialLoginResult> loginOutcomes;
    Account account;
    bool loggedIn = false;
    platform::TokenInfoAnswer tokenInfo{true, 200, R"({"token_type":"bearer","expires_in":3600})", ""};
    /// Answers wait until `releaseAnswers` (to let a test destroy their receiver first).
    bool parkAnswers = false;
    void releaseAnswers() {
        for (auto& fn : std::exchange(parked_, {}))
            engine::Application::current().mainThread().post(std::move(fn));
    }

    // What the code asked.
    int initialiseCalls = 0, activations = 0, profileRequests = 0, tokenChecks = 0, logOuts = 0;
    std::vector<std::vector<std::string>> loginPermissions;
    GameShown gameShown;

    [[nodiscard]] platform::SocialNetwork network() const override { return network_; }
    void initialise(InitDone done, GameShown shown) override {
        ++initialiseCalls;
        gameShown = std::move(shown);
        initialised_ = startsWell;
        post([done] { done(); });
    }
    [[nodiscard]] bool isInitialised() const override { return initialised_; }
    void activateApp() override { ++activations; }
    [[nodiscard]] bool isLoggedIn() const override { return loggedIn; }
    void logIn(std::vector<std::string> readPermissions, LoginDone done) override {
        loginPermissions.push_back(std::move(readPermissions));
        platform::SocialLoginResult r;
        if (!loginOutcomes.empty()) {
            r = loginOutcomes.front();
            loginOutcomes.pop_front();
        }
        loggedIn = !r.cancelled && r.error.empty();
        post([done, r] { done(r); });
    }
    void requestProfile(ProfileDone done) override {
        ++profileRequests;
        platform::SocialProfileAnswer a;
        a.hasResult = loggedIn && !account.profile.empty();
        if (a.hasResult)
            a.raw = account.profile;
        else
            a.error = "no result";
        post([done, a] { done(a); });
    }
    [[nodiscard]] std::optional<platform::SocialAccessToken> currentAccessToken() const override {
        if (!loggedIn) return std::nullopt;
        return platform::SocialAccessToken{account.token, account.permissions};
    }
    void checkToken(TokenInfoDone done) override {
        ++tokenChecks;
        post([done, a = tokenInfo] { done(a); });
    }
    void logOut() override {
        ++logOuts;
        loggedIn = false;
    }

  private:
    void post(std::function<void()> fn) {
        if (parkAnswers)
            parked_.push_back(std::move(fn));
        else
            engine::Application::current().mainThread().post(std::move(fn));
    }

    platform::SocialNetwork network_;
    bool initialised_ = false;
    std::vector<std::function<void()>> parked_;
};

} // namespace tabrix_test
