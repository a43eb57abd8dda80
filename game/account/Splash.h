#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/Json.h"

#include <string>

namespace engine {
class GameObject;
}

namespace game {

/// The splash screen's part in the start: the maintenance message or the version decision that
/// follows the server choice. The progress bar and pop-up looks belong to the splash's own issue.
class Splash : public engine::Singleton<Splash> {
  public:
    /// Where the splash stands after the server choice.
    enum class State { WaitingForAnswer, Maintenance, UpdateOffered, UpdateForced, Connecting };

    std::string playStoreURL;
    std::string appStoreURL;
    /// Pop-ups of the scene; any may be missing in a headless run.
    engine::GameObject* foceFullyUpdate = nullptr;
    engine::GameObject* SimpleUpdate = nullptr;
    engine::GameObject* MaintainanceMode = nullptr;

    /// Shows the maintenance pop-up with `msg`; nothing else happens in this run.
    virtual void serverMantainanceMode(const std::string& msg);
    /// The version decision on the whole server-choice answer: no update offered creates the
    /// socket; an offered one shows the optional or the mandatory pop-up.
    virtual void CheckForVersionUpdate(const Json& data);
    /// The update buttons: opens the store page on a phone, nothing on the desktop.
    virtual void onClickApplicationUpdate();
    /// "later" on the optional pop-up: hides it and creates the socket.
    virtual void onclickLaterUpdate();

    [[nodiscard]] State state() const { return state_; }
    /// The maintenance text shown, "" when none.
    [[nodiscard]] const std::string& maintenanceMessage() const { return maintenanceMessage_; }

  private:
    void openPopup(engine::GameObject* popup);
    State state_ = State::WaitingForAnswer;
    std::string maintenanceMessage_;
};

} // namespace game
