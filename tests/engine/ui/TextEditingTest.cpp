// Text fields edited with the keyboard and the pointer, through Input and the event system.
#include "UiFixture.h"
#include "engine/input/Key.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

using engine::InputField;
using engine::Key;
using engine::Vector2;
using CT = InputField::ContentType;

/// A 300 x 60 field at (400, 300) whose label is left-aligned, 20-point text.
struct TextEditingTest : UiFixture {
    InputField* field = nullptr;
    engine::Text* label = nullptr;
    // Events from all three listeners in the order they fire, each with a prefix for its kind, so
    // one comparison checks both content and order.
    std::vector<std::string> log;

    TextEditingTest() {
        auto* obj = box(canvasObj, "Field", {400, 300}, {300, 60});
        field = obj->addComponent<InputField>();
        // box() subtracts (400, 300) whatever the parent is. The field is itself centred there, so
        // passing the same point gives the label a zero offset and lays it exactly over the field.
        auto* labelObj = box(obj, "Label", {400, 300}, {300, 60});
        label = labelObj->addComponent<engine::Text>();
        label->fontSize = 20;
        // Left alignment makes the text start at the field's left edge, 400 - 150 = 250, which
        // xOf() relies on.
        label->alignment = engine::TextAnchor::MiddleLeft;
        field->textComponent = label;
        field->onValueChanged.addListener([this](const std::string& t) { log.push_back("changed:" + t); });
        field->onSubmit.addListener([this](const std::string& t) { log.push_back("submit:" + t); });
        field->onEndEdit.addListener([this](const std::string& t) { log.push_back("end:" + t); });
    }

    /// Feeds one step of a key script: "t:abc" types text, "Shift+Ctrl+Left" presses a key.
    void feed(const std::string& step) {
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        if (step.rfind("t:", 0) == 0) {
            app.input().textEntered(step.substr(2));
        } else {
            auto chord = engine::keyChordFromName(step);
            // A failed ASSERT returns from feed() only; the calling test carries on with its next
            // step.
            ASSERT_TRUE(chord) << "no key " << step;
            app.input().keyDown(chord->key, chord->shift, chord->ctrl);
        }
        // One frame per step, so the event system handles each key or piece of text before the
        // next one arrives.
        app.advance(kDt);
    }
    /// Pixel x of the boundary before character `i` of the label at the fixed metric.
    static float xOf(int i) { return 250 + static_cast<float>(i) * engine::Text::kCharWidth * 20; }
};

TEST_F(TextEditingTest, KeySequencesGiveTextCaretAndSelection) {
    // Positions count characters, not bytes. selStart is the lower end whichever way the selection
    // was made, and with no selection all three numbers are equal.
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::string text;
        int caret, selStart, selEnd;
    };
    // In the backspace and delete case the caret stands at 2 in "abcd"; Backspace removes b and
    // moves it to 1, then Delete removes c, leaving "ad". Ctrl+Left goes from 7 to 4 in "one two",
    // and Ctrl+Right from 0 to 4, past the space. The multi-byte literal is split before "b"
    // because b is a hex digit and would otherwise be read as part of the escape.
    const Case cases[] = {
        {"typing appends", {"t:abc", "t:de"}, "abcde", 5, 5, 5},
        {"insert in the middle", {"t:abcd", "Left", "Left", "t:X"}, "abXcd", 3, 3, 3},
        {"backspace and delete around the caret",
         {"t:abcd", "Left", "Left", "Backspace", "Delete"},
         "ad",
         1,
         1,
         1},
        {"home and end", {"t:abc", "Home", "t:1", "End", "t:2"}, "1abc2", 5, 5, 5},
        {"shift+left selects backwards", {"t:abcd", "Shift+Left", "Shift+Left"}, "abcd", 2, 2, 4},
        {"typing replaces the selection", {"t:abcd", "Shift+Left", "Shift+Left", "t:Z"}, "abZ", 3, 3, 3},
        {"left collapses a selection to its start", {"t:abcd", "Shift+Home", "Left"}, "abcd", 0, 0, 0},
        {"right collapses a selection to its end",
         {"t:abcd", "Home", "Shift+Right", "Shift+Right", "Right"},
         "abcd",
         2,
         2,
         2},
        {"ctrl+a then backspace empties", {"t:hello", "Ctrl+A", "Backspace"}, "", 0, 0, 0},
        {"shift+end from the middle", {"t:abcd", "Home", "Right", "Shift+End"}, "abcd", 4, 1, 4},
        {"ctrl+left jumps a word", {"t:one two", "Ctrl+Left", "t:_"}, "one _two", 5, 5, 5},
        {"ctrl+right jumps a word", {"t:one two", "Home", "Ctrl+Right", "t:_"}, "one _two", 5, 5, 5},
        {"arrows stop at the ends", {"t:ab", "Right", "Home", "Left", "t:x"}, "xab", 1, 1, 1},
        {"multi-byte characters count as one",
         {"t:a\xc3\xa9"
          "b",
          "Left", "Backspace"},
         "ab",
         1,
         1,
         1},
        {"delete removes the selection only",
         {"t:abcd", "Home", "Shift+Right", "Shift+Right", "Delete"},
         "cd",
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        // All cases share one field, so each begins by emptying it and taking focus, and ends by
        // giving focus up. Without this, text or a selection would leak into the next case.
        field->setText("");
        field->activateInputField();
        for (const auto& s : c.steps)
            feed(s);
        EXPECT_EQ(field->text(), c.text) << c.name;
        EXPECT_EQ(field->caretPosition(), c.caret) << c.name;
        EXPECT_EQ(field->selectionStart(), c.selStart) << c.name;
        EXPECT_EQ(field->selectionEnd(), c.selEnd) << c.name;
        EXPECT_TRUE(field->isFocused()) << c.name;
        field->deactivateInputField();
    }
}

// Typed text is filtered character by character: a refused character is dropped and the rest of
// the same step still goes in.
TEST_F(TextEditingTest, ContentTypesAndLimitsHoldWhereverTheCaretIs) {
    struct Case {
        const char* name;
        CT type;
        // A limit of 0 means no limit.
        int limit;
        std::vector<std::string> steps;
        std::string text;
    };
    // In the first case the letter and the dash go, leaving 98765432109, and the limit of 10 then
    // cuts the last 9. A full box still accepts a digit over its selection because the replaced
    // character makes room, while a refused character must not delete what is selected. The four
    // accented letters take eight bytes, yet three of them fit a limit of 3.
    const Case cases[] = {
        {"a ten-digit mobile number drops letters and the eleventh digit",
         CT::IntegerNumber,
         10,
         {"t:98a76-5432109"},
         "9876543210"},
        {"a minus only at the start", CT::IntegerNumber, 0, {"t:12", "Home", "t:-", "End", "t:-"}, "-12"},
        {"no minus before an existing one", CT::IntegerNumber, 0, {"t:-5", "Home", "t:-"}, "-5"},
        {"a one-digit box takes one digit", CT::IntegerNumber, 1, {"t:7", "t:8"}, "7"},
        {"a full box takes a digit over its selection", CT::IntegerNumber, 1, {"t:7", "Ctrl+A", "t:8"}, "8"},
        {"a refused character keeps the selection",
         CT::IntegerNumber,
         4,
         {"t:1234", "Ctrl+A", "t:x"},
         "1234"},
        {"pin digits only", CT::Pin, 4, {"t:1a2b3c4d5"}, "1234"},
        {"one at sign in an e-mail address", CT::EmailAddress, 0, {"t:a@b@c", "Home", "t:@"}, "a@bc"},
        {"the limit counts characters, not bytes",
         CT::Standard,
         3,
         {"t:\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
         "\xc3\xa9\xc3\xa9\xc3\xa9"},
        {"inserting in the middle of a full field is refused",
         CT::Standard,
         3,
         {"t:abc", "Home", "t:z"},
         "abc"},
    };
    for (const Case& c : cases) {
        // The type and limit are set before any typing, since the field still carries those of the
        // previous case.
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->setText("");
        field->activateInputField();
        for (const auto& s : c.steps)
            feed(s);
        EXPECT_EQ(field->text(), c.text) << c.name;
        field->deactivateInputField();
    }
}

TEST_F(TextEditingTest, CopyCutAndPasteGoThroughTheClipboard) {
    field->activateInputField();
    feed("t:hello world");
    // The caret is at 11 after typing, and one word back is 6, so "world" is selected. Copying
    // keeps both text and selection, which lets the cut below act on the same word.
    feed("Shift+Ctrl+Left");
    feed("Ctrl+C");
    EXPECT_EQ(app.input().clipboard().text(), "world");
    feed("Ctrl+X");
    EXPECT_EQ(field->text(), "hello ");
    feed("Home");
    feed("Ctrl+V");
    EXPECT_EQ(field->text(), "worldhello ");
    EXPECT_EQ(field->caretPosition(), 5);

    // Pasting obeys the content type and the limit like typing.
    app.input().clipboard().setText("+91 98765-43210 99");
    // Characters are filtered before they are counted: the pasted digits are 91987654321099, and
    // the first ten of them remain. The field keeps its focus through setText(), so it needs no
    // new activation.
    field->contentType = CT::IntegerNumber;
    field->characterLimit = 10;
    field->setText("");
    feed("Ctrl+V");
    EXPECT_EQ(field->text(), "9198765432");

    // An installed clipboard replaces the input's own.
    engine::MemoryClipboard desk;
    desk.setText("55");
    app.input().setClipboard(&desk);
    // The field already holds ten digits, its limit, so the paste fits only because it replaces
    // the selection.
    feed("Ctrl+A");
    feed("Ctrl+V");
    EXPECT_EQ(field->text(), "55");
    // `desk` is a local that dies before the application does, so it has to be detached here. From
    // this point clipboard() is the input's own again.
    app.input().setClipboard(nullptr);

    // A password is never copied out, nor cut.
    field->contentType = CT::Password;
    field->characterLimit = 0;
    field->setText("secret");
    // A known text is placed first, so a copy or a cut that wrote anything would show.
    app.input().clipboard().setText("before");
    feed("Ctrl+A");
    feed("Ctrl+C");
    feed("Ctrl+X");
    EXPECT_EQ(app.input().clipboard().text(), "before");
    EXPECT_EQ(field->text(), "secret");
    // The mask is for display only, one star per character; text() still returns the real value.
    EXPECT_EQ(field->displayText(), "******");
}

TEST_F(TextEditingTest, EnterSubmitsEscapeEndsAndUnfocusedFieldsIgnoreKeys) {
    feed("t:ignored");
    EXPECT_EQ(field->text(), "") << "no field focused";
    EXPECT_FALSE(app.input().textInputWanted());
    tap({400, 300});
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(app.input().textInputWanted()) << "the front end turns text input on";
    feed("t:ok");
    feed("Enter");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(app.input().textInputWanted());
    // The two letters arrived as one text event, so there is one change entry. Submit fires before
    // the end of the edit.
    EXPECT_EQ(log, (std::vector<std::string>{"changed:ok", "submit:ok", "end:ok"}));
    log.clear();
    tap({400, 300});
    feed("Escape");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"end:ok"})) << "escape ends the edit without a submit";

    // A field scaled away with its screen gets no keys even while still selected.
    tap({400, 300});
    // Child 0 is the field, the first child the constructor gave the canvas.
    canvasObj->child(0)->transform().setLocalScale({0, 0, 0});
    feed("t:zz");
    EXPECT_EQ(field->text(), "ok");
}

TEST_F(TextEditingTest, PressPlacesTheCaretAndDragSelects) {
    field->setText("abcdefgh");
    press({xOf(3) + 2, 300});
    release({xOf(3) + 2, 300});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->caretPosition(), 3) << "the nearest boundary to the press";
    // The press fixes one end of the selection at the nearest boundary, 1, and each move shifts
    // only the other end. Ending near 6 selects characters 1 to 5, "bcdef".
    press({xOf(1) - 3, 300});
    moveTo({xOf(4), 300});
    moveTo({xOf(6) + 1, 300});
    release({xOf(6) + 1, 300});
    EXPECT_EQ(field->selectionStart(), 1);
    EXPECT_EQ(field->selectionEnd(), 6);
    EXPECT_EQ(field->selectedText(), "bcdef");
    // Past the end of the text: the caret goes to the end.
    tap({540, 300});
    EXPECT_EQ(field->caretPosition(), 8);
    // A plain press also drops the selection left by the drag.
    EXPECT_FALSE(field->hasSelection());
}

TEST_F(TextEditingTest, TabMovesAmongShownFields) {
    auto* second = box(canvasObj, "Second", {400, 200}, {300, 60})->addComponent<InputField>();
    auto* hidden = box(canvasObj, "Hidden", {400, 100}, {300, 60});
    hidden->addComponent<InputField>();
    // The two fields Tab must skip are ruled out differently: this one by zero scale, the next by
    // not being interactable.
    hidden->transform().setLocalScale({0, 0, 0});
    auto* off = box(canvasObj, "Off", {400, 500}, {300, 60})->addComponent<InputField>();
    off->setInteractable(false);

    feed("Tab");
    EXPECT_TRUE(field->isFocused()) << "with none focused, Tab takes the first";
    feed("Tab");
    EXPECT_TRUE(second->isFocused());
    EXPECT_FALSE(field->isFocused());
    feed("Tab");
    EXPECT_TRUE(field->isFocused()) << "round past the hidden and the disabled field";
    // Only two fields can take focus, so going back from the first wraps round to the second.
    feed("Shift+Tab");
    EXPECT_TRUE(second->isFocused());
    feed("t:x");
    EXPECT_EQ(second->text(), "x");
    EXPECT_EQ(field->text(), "");
}

} // namespace
} // namespace uitest
