/*
 * Runs the first screen: a bar that fills frame by frame, a delayed logo, and the reaction to the
 * server's answer. The answer comes in through serverMantainanceMode or CheckForVersionUpdate,
 * which set state_ and then show a pop-up or create the socket. After an optional update,
 * onclickLaterUpdate resumes the path to the socket. The bar runs on its own and does not wait for
 * the answer.
 */
#include "game/account/Splash.h"

#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/GS.h"
#include "game/backend/SocketHandler.h"
#include "platform/device/DeviceInfo.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"

#include <algorithm>

using platform::Json;
using platform::JsonRead;

namespace game {

void Splash::deserialize(engine::FieldReader& f) {
    FillSpeed = f.getFloat("FillSpeed", FillSpeed);
    f.ref("logo", logo);
    f.ref("foceFullyUpdate", foceFullyUpdate);
    f.ref("SimpleUpdate", SimpleUpdate);
    f.ref("MaintainanceMode", MaintainanceMode);
    playStoreURL = f.getString("playStoreURL", playStoreURL);
    appStoreURL = f.getString("appStoreURL", appStoreURL);
}

void Splash::onAwake() {}

void Splash::start() {
    // An image that is already set is kept; if the search finds none either, update has nothing to
    // do and returns at once.
    if (!LoadingFilledImg) {
        engine::GameObject* fill = engine::Application::current().find("Bg_fill_Loader");
        LoadingFilledImg = fill ? fill->getComponent<engine::Image>() : nullptr;
    }
    if (LoadingFilledImg) {
        // Scene data cannot name an image's type (the key names the component), so the bar is
        // made a filled image here; its fill method comes from the data.
        LoadingFilledImg->type = engine::Image::Type::Filled;
        // One more than the starting fill, for example 1.2 for a bar that begins at 0.2, so the
        // target stays above the fill until the bar is full.
        targetProgress = LoadingFilledImg->fillAmount() + 1;
    }
    invoke("OpenLogo", kLogoDelay, [this] {
        if (logo && GS::Inst)
            GS::Inst->OpenPopup(logo);
        else if (logo)
            logo->transform().setLocalScale(engine::Vector3::one());
    });
}

void Splash::update() {
    if (check || !LoadingFilledImg) return;
    const float fill = LoadingFilledImg->fillAmount();
    // The step follows the frame time: at the default speed of 0.5, a frame of 0.1 s adds 0.05 and
    // an empty bar needs about 2 s. The last step is cut to 1.
    if (targetProgress > fill)
        LoadingFilledImg->setFillAmount(std::min(1.0f, fill + FillSpeed * engine::appTime().deltaTime()));
    if (LoadingFilledImg->fillAmount() >= 1) check = true;
}

void Splash::openPopup(engine::GameObject* popup) {
    if (!popup) return;
    // The scale is set to zero first, so the pop-up starts from nothing whatever size the scene
    // gave it.
    popup->transform().setLocalScale(engine::Vector3::zero());
    if (GS::Inst) GS::Inst->OpenPopup(popup);
}

void Splash::serverMantainanceMode(const std::string& msg) {
    // Text and state are stored before any scene object is touched, so both can be read even when
    // the pop-up is absent.
    maintenanceMessage_ = msg;
    state_ = State::Maintenance;
    if (MaintainanceMode) {
        MaintainanceMode->transform().setLocalScale(engine::Vector3::zero());
        engine::GameObject* t = MaintainanceMode->findDescendant("Txt_ErrorMsg");
        if (auto* text = t ? t->getComponent<engine::Text>() : nullptr) text->setText(msg);
    }
    openPopup(MaintainanceMode);
}

// Both flags are checked before anything is changed, so an answer that fails here leaves the state
// and the store links as they were.
void Splash::CheckForVersionUpdate(const Json& data) {
    const Json* config = JsonRead::field(data, "config");
    const Json* show = JsonRead::field(data, "showVersionUpdate");
    auto offered = show ? JsonRead::toBool(*show) : std::nullopt;
    if (!offered) {
        platform::Log::error("server choice: \"showVersionUpdate\" missing or not a boolean; no decision");
        return;
    }
    std::optional<bool> forced;
    // "forcefulUpdate" matters only when an update is offered; without an offer its absence is no
    // error.
    if (*offered) {
        const Json* f = JsonRead::field(data, "forcefulUpdate");
        forced = f ? JsonRead::toBool(*f) : std::nullopt;
        if (!forced) {
            platform::Log::error("server choice: \"forcefulUpdate\" missing or not a boolean; no decision");
            return;
        }
    }
    // Links in the answer replace the ones from the scene data, and a link that is absent leaves
    // its old value.
    if (config) {
        if (const Json* a = JsonRead::field(*config, "ANDROID_STORE_LINK")) playStoreURL = JsonRead::text(*a);
        if (const Json* i = JsonRead::field(*config, "IOS_STORE_LINK")) appStoreURL = JsonRead::text(*i);
    }
    if (!*offered) {
        state_ = State::Connecting;
        if (SocketHandler::Inst) SocketHandler::Inst->Create();
        return;
    }
    // Here *offered is true, so the check above has made sure that forced holds a value.
    state_ = *forced ? State::UpdateForced : State::UpdateOffered;
    openPopup(*forced ? foceFullyUpdate : SimpleUpdate);
}

void Splash::onClickApplicationUpdate() {
    switch (platform::DeviceInfo::current().platform()) {
    case platform::DevicePlatform::Android:
        storeUrlOpened_ = playStoreURL;
        break;
    case platform::DevicePlatform::IPhone:
        storeUrlOpened_ = appStoreURL;
        break;
    case platform::DevicePlatform::Other:
        platform::Log::info("update: there is no store to open on this device");
        break;
    }
}

void Splash::onclickLaterUpdate() {
    // The first call moves the state on, so a second tap cannot create the socket again, and a
    // forced update cannot be put off this way.
    if (state_ != State::UpdateOffered) return;
    if (SimpleUpdate) SimpleUpdate->transform().setLocalScale(engine::Vector3::zero());
    state_ = State::Connecting;
    if (SocketHandler::Inst) SocketHandler::Inst->Create();
}

} // namespace game
