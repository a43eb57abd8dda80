/*
 * Hands out one sign-in provider per network, made when first asked for. The component creates
 * itself on a persistent object, and its two slots remember both the provider and whether a choice
 * was made. A provider put in through use takes the place of the one the settings would give.
 */
#include "game/account/SocialSdk.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "game/backend/GamesConfig.h"
#include "game/backend/ServerSettings.h"
#include "platform/prefs/SettingsStore.h"

namespace game {

namespace {
// Every network other than Facebook shares index 1, which fits the two entries of slots_.
std::size_t slotOf(platform::SocialNetwork network) {
    return network == platform::SocialNetwork::Facebook ? 0 : 1;
}
std::string setting(const char* key, const char* fallback) {
    auto& settings = platform::SettingsStore::instance();
    return settings.hasKey(key) ? settings.getString(key) : std::string(fallback);
}
} // namespace

SocialSdk& SocialSdk::instance() {
    if (!Inst) {
        auto& app = engine::Application::current();
        engine::GameObject* holder = app.scenes().persistentScene().createObject("SocialSdk");
        holder->addComponent<SocialSdk>();
    }
    // Relies on the addComponent call above having set Inst.
    return *Inst;
}

platform::SocialProvider* SocialSdk::provider(platform::SocialNetwork network) {
    Slot& slot = instance().slots_[slotOf(network)];
    if (!slot.chosen) {
        // Set before the provider is made and kept apart from the pointer, so a setting that
        // yields nullptr is not tried again on the next call.
        slot.chosen = true;
        platform::DevSocialOptions dev;
        dev.signInUrl = devSignInUrl();
        dev.account = [] { return setting("devSocialAccount", "player"); };
        dev.outcome = [] { return setting("devSocialOutcome", ""); };
        // The provider's callback keeps a reference to this queue, so the queue must outlive the
        // provider.
        auto& queue = engine::Application::current().mainThread();
        slot.provider =
            platform::makeSocialProvider(setting("socialProvider", "dev"), network, std::move(dev),
                                         [&queue](std::function<void()> fn) { queue.post(std::move(fn)); });
    }
    return slot.provider.get();
}

void SocialSdk::use(platform::SocialNetwork network, std::unique_ptr<platform::SocialProvider> provider) {
    Slot& slot = instance().slots_[slotOf(network)];
    slot.chosen = provider != nullptr;
    slot.provider = std::move(provider);
}

std::string SocialSdk::devSignInUrl() {
    std::string base = GamesConfig::Inst ? GamesConfig::Inst->BaseURL : std::string{};
    if (base.empty()) {
        const ServerSettings& servers = ServerSettings::current();
        base = servers.baseUrls[static_cast<std::size_t>(servers.serverType)];
    }
    // The page sits at the root of the backend's host, beside the "api/" path of the server choice.
    const auto scheme = base.find("://");
    // The search begins after the three characters of "://": with the scheme mark at 4 it starts
    // at 7, past both slashes. An address with no path gives npos, and substr then keeps all of
    // it.
    const auto pathStart = scheme == std::string::npos ? std::string::npos : base.find('/', scheme + 3);
    return base.substr(0, pathStart) + "/dev-social/sign-in";
}

} // namespace game
