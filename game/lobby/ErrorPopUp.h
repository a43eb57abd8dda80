#pragma once
#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

/// The one message box of the app.
/// Declared with the operations other subsystems call; its own issue fills them in.
class ErrorPopUp : public engine::Behaviour {
public:
    static inline ErrorPopUp* Inst = nullptr;

    std::string PopUpType;

    void awake() override;
    void onDestroy() override;

    /// Shows the box with a header and a message.
    virtual void ShowErrorMsg(const std::string& headerTxt, const std::string& errorMsg);
    /// 0: no buttons, 1: "ok", 2: "ok" and "cancel".
    virtual void SetBtnPosition(int numOfBtn);
    /// Hides the box.
    virtual void CloseErrorPopUp();
};

} // namespace game
