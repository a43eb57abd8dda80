#pragma once
#include "engine/scene/Singleton.h"
#include "platform/social/SocialProvider.h"

#include <array>
#include <memory>
#include <string>

namespace game {

/// The sign-in SDKs of the run, one per network, shared by every component that signs in (the
/// login screen and the automatic login use the same Facebook session, as on a phone). Lives on
/// its own object of the persistent scene, made on first use, so its providers and their
/// requests end with the app.
///
/// Settings: "socialProvider" picks the implementation ("dev" when absent); the development
/// provider signs in the test account "devSocialAccount" ("player" when absent) with the outcome
/// "devSocialOutcome" ("" = sign in, "cancelled", "failed"), read at each log-in.
class SocialSdk : public engine::Singleton<SocialSdk, engine::SecondInstance::RemovesItsObject> {
  public:
    /// The provider of `network`, or nullptr (with one error line) when the setting names no
    /// provider this build has. Needs a running app.
    [[nodiscard]] static platform::SocialProvider* provider(platform::SocialNetwork network);
    /// Puts `provider` in place of the chosen one (tests); nullptr makes the next call choose again.
    static void use(platform::SocialNetwork network, std::unique_ptr<platform::SocialProvider> provider);

    /// The dev backend's sign-in page: the origin of the configured backend address followed by
    /// "/dev-social/sign-in".
    [[nodiscard]] static std::string devSignInUrl();

  private:
    static SocialSdk& instance();

    struct Slot {
        std::unique_ptr<platform::SocialProvider> provider;
        bool chosen = false;
    };
    std::array<Slot, 2> slots_;
};

} // namespace game
