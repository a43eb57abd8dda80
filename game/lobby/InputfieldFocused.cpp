/*
 * Reports the focus of one input field to the screen that slides for it. start finds both and
 * subscribes; selecting the field hands the screen its rectangle and raises a flag, and the end of
 * the edit lowers that flag.
 */
#include "game/lobby/InputfieldFocused.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/lobby/InputfieldSlideScreen.h"
#include "platform/device/ScreenKeyboard.h"

namespace game {

void InputfieldFocused::start() {
    auto* app = engine::Application::currentOrNull();
    if (engine::GameObject* screen = app ? app->find("FeedBack_Bg") : nullptr)
        slideScreen = screen->getComponent<InputfieldSlideScreen>();
    inputField = gameObject().getComponent<engine::InputField>();
    platform::ScreenKeyboard::hideInputBox();
    // A missing field ends the setup here, while a missing screen is tolerated later by the
    // handlers.
    if (!inputField) return;
    inputField->onSelectEvent.addListener([this](const std::string&) { OnInputFieldActive(); });
    inputField->onEndEdit.addListener([this](const std::string&) { OnInputFieldDeActive(); });
}

void InputfieldFocused::OnInputFieldActive() {
    if (!slideScreen) return;
    slideScreen->InputFieldActive = true;
    slideScreen->childRectTransform = gameObject().getComponent<engine::RectTransform>();
}

void InputfieldFocused::OnInputFieldDeActive() {
    // Ending the edit raises the field's end-of-edit again; by then it is no longer focused.
    if (inputField) inputField->deactivateInputField();
    // childRectTransform still points at this field; the lowered flag alone stops the slide.
    if (slideScreen) slideScreen->InputFieldActive = false;
}

} // namespace game
