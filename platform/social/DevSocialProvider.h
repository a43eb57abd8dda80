#pragma once

#include "platform/social/SocialProvider.h"

#include <chrono>
#include <memory>

namespace platform {

class HttpClient;

/// The development provider: signs a test account in through the dev backend's sign-in page
/// (GET signInUrl?provider=...&account=...[&outcome=...]) and keeps its profile and token for
/// the run. The backend proves the token when the game sends it; this side only holds it.
class DevSocialProvider final : public SocialProvider {
  public:
    using Clock = std::chrono::steady_clock;

    DevSocialProvider(SocialNetwork network, DevSocialOptions options, PostFn post);
    ~DevSocialProvider() override;

    [[nodiscard]] SocialNetwork network() const override { return network_; }
    void initialise(InitDone done, GameShown gameShown) override;
    [[nodiscard]] bool isInitialised() const override { return initialised_; }
    void activateApp() override {}
    [[nodiscard]] bool isLoggedIn() const override;
    void logIn(std::vector<std::string> readPermissions, LoginDone done) override;
    void requestProfile(ProfileDone done) override;
    [[nodiscard]] std::optional<SocialAccessToken> currentAccessToken() const override;
    void checkToken(TokenInfoDone done) override;
    void logOut() override;

    /// The sign-in address for `account` and `outcome`, query values percent-encoded.
    [[nodiscard]] static std::string signInAddress(const std::string& base, SocialNetwork network,
                                                   const std::string& account, const std::string& outcome);

  private:
    struct Session {
        std::string id, name, email, token;
        std::vector<std::string> permissions;
        Clock::time_point expires;
    };
    void takeSignIn(int status, const std::string& body, bool transportError, const std::string& why,
                    std::vector<std::string> permissions, const LoginDone& done);

    /// Runs `work` through the poster unless this provider is gone by then.
    void deliver(std::function<void()> work);

    SocialNetwork network_;
    DevSocialOptions options_;
    PostFn post_;
    std::unique_ptr<HttpClient> http_;
    bool initialised_ = false;
    std::optional<Session> session_;
    /// Dies with the provider: posted callbacks hold it weakly so none runs after.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace platform
