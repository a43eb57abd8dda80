#include "game/account/Splash.h"

#include "engine/scene/GameObject.h"
#include "game/account/GS.h"
#include "game/backend/SocketHandler.h"
#include "game/core/JsonRead.h"
#include "platform/log/Log.h"

namespace game {

void Splash::openPopup(engine::GameObject* popup) {
    if (!popup) return;
    popup->transform().setLocalScale(engine::Vector3::zero());
    if (GS::Inst) GS::Inst->OpenPopup(popup);
}

void Splash::serverMantainanceMode(const std::string& msg) {
    maintenanceMessage_ = msg;
    state_ = State::Maintenance;
    // The text goes into the pop-up's "Txt_ErrorMsg" once the splash scene has its widgets.
    openPopup(MaintainanceMode);
}

void Splash::CheckForVersionUpdate(const Json& data) {
    const Json* config = JsonRead::field(data, "config");
    const Json* show = JsonRead::field(data, "showVersionUpdate");
    auto offered = show ? JsonRead::toBool(*show) : std::nullopt;
    if (!offered) {
        platform::Log::error("server choice: \"showVersionUpdate\" missing or not a boolean; no decision");
        return;
    }
    std::optional<bool> forced;
    if (*offered) {
        const Json* f = JsonRead::field(data, "forcefulUpdate");
        forced = f ? JsonRead::toBool(*f) : std::nullopt;
        if (!forced) {
            platform::Log::error("server choice: \"forcefulUpdate\" missing or not a boolean; no decision");
            return;
        }
    }
    if (config) {
        if (const Json* a = JsonRead::field(*config, "ANDROID_STORE_LINK")) playStoreURL = JsonRead::text(*a);
        if (const Json* i = JsonRead::field(*config, "IOS_STORE_LINK")) appStoreURL = JsonRead::text(*i);
    }
    if (!*offered) {
        state_ = State::Connecting;
        if (SocketHandler::Inst) SocketHandler::Inst->Create();
        return;
    }
    state_ = *forced ? State::UpdateForced : State::UpdateOffered;
    openPopup(*forced ? foceFullyUpdate : SimpleUpdate);
}

void Splash::onClickApplicationUpdate() {}

void Splash::onclickLaterUpdate() {
    if (state_ != State::UpdateOffered) return;
    if (SimpleUpdate) SimpleUpdate->transform().setLocalScale(engine::Vector3::zero());
    state_ = State::Connecting;
    if (SocketHandler::Inst) SocketHandler::Inst->Create();
}

} // namespace game
