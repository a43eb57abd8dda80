#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Text;

/// An editable one-line text field. Pressing it (or Tab) focuses it and puts the caret under the
/// pointer; dragging selects; pressing anywhere else, Enter or Escape ends the edit, which raises
/// onEndEdit with the text. Keys and typed text come from the event system while it is focused:
/// arrows, Home and End move the caret (with Shift they select), Backspace and Delete remove,
/// Ctrl+A selects all, Ctrl+C / Ctrl+X / Ctrl+V copy, cut and paste. Positions count UTF-8 code points.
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
    /// Enter pressed while focused (raised before onEndEdit).
    UiEvent<std::string> onSubmit;
    UiEvent<std::string> onSelectEvent;
    UiEvent<std::string> onDeselectEvent;

    /// Width of `text` at `fontSize` in canvas units, for placing the caret under the pointer. The
    /// front end sets the metric of the fonts it draws with; by default the fixed metric of Text.
    static std::function<float(std::string_view text, int fontSize)> textWidth;

    [[nodiscard]] const std::string& text() const { return text_; }
    /// Applies the character limit and content type; raises onValueChanged when the text changes.
    /// The caret stays where it was, within the new text.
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

    [[nodiscard]] int caretPosition() const { return caret_; }
    /// Moves the caret; with `extend` the selection anchor stays, otherwise it follows.
    void setCaretPosition(int pos, bool extend = false);
    [[nodiscard]] int selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    [[nodiscard]] int selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    [[nodiscard]] bool hasSelection() const { return caret_ != anchor_; }
    [[nodiscard]] std::string selectedText() const;
    void selectAll();

    /// Editing while focused and interactable. Typed characters replace the selection; those the
    /// content type refuses, or that would pass the limit, are dropped.
    void typeText(const std::string& chars);
    void backspace();
    void deleteForward();
    /// Masked fields give nothing to the clipboard.
    void copy(Clipboard& clipboard) const;
    void cut(Clipboard& clipboard);
    void paste(const Clipboard& clipboard);
    /// Ends editing (the keyboard's done key).
    void submit();

    /// The caret position nearest to a screen point over the text label.
    [[nodiscard]] int caretAtScreenPoint(Vector2 screen) const;

    void onSelect() override;
    void onDeselect() override;
    [[nodiscard]] bool wantsTextInput() const override { return focused_; }
    void onKeyboard(const KeyboardEvent& e, Clipboard& clipboard) override;
    [[nodiscard]] bool handles(PointerEvent kind) const override;
    void onPointerEvent(PointerEvent kind, const PointerEventData& data) override;
    void deserialize(FieldReader& f) override;
    void start() override { refreshLabel(); }

  private:
    [[nodiscard]] std::string filtered(const std::string& t) const;
    [[nodiscard]] bool accepts(const std::string& sofar, const std::string& codePoint) const;
    [[nodiscard]] bool masked() const;
    [[nodiscard]] bool editable() const { return focused_ && isInteractable(); }
    /// The caret after a Ctrl+arrow jump over one word (dir -1 or +1).
    [[nodiscard]] int wordStep(int dir) const;
    /// Replaces the selection with `insert` (already checked) and puts the caret after it.
    void replaceSelection(const std::string& insert);
    void refreshLabel();
    std::string text_;
    int caret_ = 0, anchor_ = 0;
    bool focused_ = false;
};

} // namespace engine
