#pragma once
#include "engine/scene/Singleton.h"
#include "platform/json/Json.h"

#include <string>

namespace engine {
class FieldReader;
class GameObject;
class Image;
} // namespace engine

namespace game {

/// The first screen: the logo and a progress bar while the server choice runs, then the
/// maintenance message or the update pop-ups the answer calls for, or the socket.
class Splash : public engine::Singleton<Splash> {
  public:
    /// Where the splash stands after the server choice.
    enum class State { WaitingForAnswer, Maintenance, UpdateOffered, UpdateForced, Connecting };

    /// Progress-bar speed in fill units per second.
    float FillSpeed = 0.5f;
    /// The progress bar is full or was stopped.
    bool check = false;
    float targetProgress = 0;
    std::string playStoreURL;
    std::string appStoreURL;
    /// Objects of the scene; any may be missing in a headless run.
    engine::GameObject* logo = nullptr;
    engine::GameObject* foceFullyUpdate = nullptr;
    engine::GameObject* SimpleUpdate = nullptr;
    /// The maintenance pop-up, with a child text "Txt_ErrorMsg".
    engine::GameObject* MaintainanceMode = nullptr;
    /// The image "Bg_fill_Loader": its fill amount shows the progress.
    engine::Image* LoadingFilledImg = nullptr;

    /// Seconds after the first frame when the logo scales in.
    static constexpr float kLogoDelay = 1.0f;

    void deserialize(engine::FieldReader& f) override;
    /// The screen is fixed to landscape; a desktop window already is.
    void onAwake() override;
    /// Finds the progress image, aims it at full and schedules the logo.
    void start() override;
    /// Fills the progress bar until it is full or stopped.
    void update() override;

    /// Shows the maintenance pop-up with `msg`; nothing else happens in this run.
    virtual void serverMantainanceMode(const std::string& msg);
    /// The version decision on the whole server-choice answer: no update offered creates the
    /// socket; an offered one shows the optional or the mandatory pop-up.
    virtual void CheckForVersionUpdate(const platform::Json& data);
    /// The update buttons: opens the store page on a phone, nothing on the desktop.
    virtual void onClickApplicationUpdate();
    /// "later" on the optional pop-up: hides it and creates the socket.
    virtual void onclickLaterUpdate();

    [[nodiscard]] State state() const { return state_; }
    /// The maintenance text shown, "" when none.
    [[nodiscard]] const std::string& maintenanceMessage() const { return maintenanceMessage_; }

    /// The store page the update buttons would open on this device ("" on a desktop).
    [[nodiscard]] const std::string& storeUrlOpened() const { return storeUrlOpened_; }

  private:
    void openPopup(engine::GameObject* popup);
    State state_ = State::WaitingForAnswer;
    std::string maintenanceMessage_;
    std::string storeUrlOpened_;
};

} // namespace game
