/*
 * Names the sign-in networks and creates the provider a configuration string asks for.
 */
#include "platform/social/SocialProvider.h"

#include "platform/log/Log.h"
#include "platform/social/DevSocialProvider.h"

namespace platform {

// Any value but Facebook reads as "google", so a new network needs its own case. The sign-in
// address carries this text too.
std::string_view socialNetworkName(SocialNetwork network) {
    return network == SocialNetwork::Facebook ? "facebook" : "google";
}

// The match is exact, case included; callers must handle the null result.
std::unique_ptr<SocialProvider> makeSocialProvider(std::string_view choice, SocialNetwork network,
                                                   DevSocialOptions devOptions, PostFn post) {
    if (choice == "dev")
        return std::make_unique<DevSocialProvider>(network, std::move(devOptions), std::move(post));
    Log::error("social sign-in: unknown provider \"" + std::string(choice) + "\" (known: \"dev\"); " +
               std::string(socialNetworkName(network)) + " sign-in is off");
    return nullptr;
}

} // namespace platform
