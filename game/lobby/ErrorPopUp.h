#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

/// The one message box of the app: a header, a message and up to two buttons, "ok" and
/// "cancel". What "ok" does depends on `PopUpType`, set by the caller.
class ErrorPopUp : public engine::Singleton<ErrorPopUp> {
  public:
    /// Objects holding the header and the message text.
    engine::GameObject* Header = nullptr;
    engine::GameObject* ErrorMsg = nullptr;
    engine::GameObject* Btn_Ok = nullptr;
    engine::GameObject* Btn_Cancel = nullptr;
    /// What "ok" does: "" nothing, "ExitGame" quit, "Exit" leave the match, "NR" back to login.
    std::string PopUpType;
    /// The scene text "Txt_ErrorPanelMsg", a second message line some callers fill.
    engine::Text* Txt_ErrorPanelMsg = nullptr;

    void deserialize(engine::FieldReader& f) override;
    /// Publishes `Inst`; finds the parts the scene did not assign by their names.
    void onAwake() override;
    /// Shows the backend's messages "NR", "WP" and "POP".
    void onEnable() override;
    void onDisable() override;

    /// Header and message texts set, the box and its parent shown. Buttons and type stay as
    /// they were until the caller sets them.
    void ShowErrorMsg(const std::string& headerTxt, const std::string& errorMsg);
    /// 0: no buttons, 1: "ok" alone, 2: "ok" and "cancel" side by side; other values change nothing.
    void SetBtnPosition(int numOfBtn);
    /// "ok" runs the type's effect and closes, "cancel" closes, other names do nothing.
    virtual void OnClickBtn(const std::string& btnName);
    /// Hides the box and its parent.
    void CloseErrorPopUp();
    void hideBothButtons();

    /// The box is showing.
    [[nodiscard]] bool IsShown() const;

  private:
    void runOk();
    /// A backend message with one "ok" button; `type` decides what "ok" does.
    void showReply(const std::string& title, const std::string& msg, const std::string& type);

    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
