#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

class Text;

/// An editable text field. Pressing it focuses it; pressing anywhere else ends the edit, which raises
/// onEndEdit with the text. Typing comes from the front end through typeText and backspace.
class InputField : public Selectable {
  public:
    enum class ContentType {
        Standard,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };

    ContentType contentType = ContentType::Standard;
    /// Maximum number of characters (UTF-8 code points); 0 means no limit.
    int characterLimit = 0;
    /// The label that shows the text, and the hint shown while it is empty (scene references).
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;

    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;
    UiEvent<std::string> onSelectEvent;
    UiEvent<std::string> onDeselectEvent;

    [[nodiscard]] const std::string& text() const { return text_; }
    /// Applies the character limit and content type; raises onValueChanged when the text changes.
    void setText(const std::string& t);
    void setTextWithoutNotify(const std::string& t);
    void clear() { setText({}); }
    /// The text as drawn ('*' per character for passwords and pins).
    [[nodiscard]] std::string displayText() const;

    [[nodiscard]] bool isFocused() const { return focused_; }
    /// Focuses the field (selects it in the event system).
    void activateInputField();
    /// Ends editing if the field is focused.
    void deactivateInputField();

    /// Keyboard input while focused and interactable; characters the content type refuses are dropped.
    void typeText(const std::string& chars);
    void backspace();
    /// Ends editing (the keyboard's done key).
    void submit() { deactivateInputField(); }

    void onSelect() override;
    void onDeselect() override;
    [[nodiscard]] bool handles(PointerEvent kind) const override;
    void deserialize(FieldReader& f) override;
    void start() override { refreshLabel(); }

  private:
    [[nodiscard]] std::string filtered(const std::string& t) const;
    [[nodiscard]] bool accepts(const std::string& sofar, const std::string& codePoint) const;
    void refreshLabel();
    std::string text_;
    bool focused_ = false;
};

} // namespace engine
