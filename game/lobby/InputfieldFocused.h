#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {
class InputField;
}

namespace game {

class InputfieldSlideScreen;

/// On an input field of a sliding screen: tells the screen ("FeedBack_Bg") which field is being
/// edited, so the screen can lift it above the keyboard.
class InputfieldFocused : public engine::Behaviour {
  public:
    InputfieldSlideScreen* slideScreen = nullptr;
    engine::InputField* inputField = nullptr;

    /// Finds the screen and the field, and follows the field's edit start and end.
    void start() override;

    void OnInputFieldActive();
    /// Ends the edit and lets the screen rest.
    void OnInputFieldDeActive();
};

} // namespace game
