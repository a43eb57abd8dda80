/*
 * Holds an editable line of text as a UTF-8 string plus two code point indices, the caret and the
 * anchor, whose span is the selection. Typed, pasted and deleted text ends in replaceSelection,
 * which stores the string, redraws the label and raises onValueChanged; setText takes a separate
 * path that filters the whole string. Keyboard edits need focus, which onSelect gives and
 * onDeselect takes away, through the event system when there is one. Indices refer to code points
 * and never to bytes, so the text is split with codePoints before it is indexed.
 */
#include "engine/ui/InputField.h"

#include "engine/assets/FieldReader.h"
#include "engine/input/Clipboard.h"
#include "engine/input/Key.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace engine {

namespace {
// Splits UTF-8 into one string per code point. Bytes of the form 10xxxxxx continue the entry
// before them, so C3 A9 gives one entry of two bytes. A continuation byte at the very start has
// nothing to join and becomes its own entry.
std::vector<std::string> codePoints(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80 && !out.empty())
            out.back() += s[i];
        else
            out.emplace_back(1, s[i]);
    }
    return out;
}

// Joins the half-open range [from, to). Bounds outside the list are cut to it, and an empty or
// reversed range gives an empty string.
std::string join(const std::vector<std::string>& cps, int from, int to) {
    std::string out;
    for (int i = std::max(from, 0); i < to && i < static_cast<int>(cps.size()); ++i)
        out += cps[static_cast<std::size_t>(i)];
    return out;
}

// The size test keeps multi-byte characters out, and the cast is needed because isalnum is
// undefined for negative char values.
bool isAsciiAlnum(const std::string& cp) {
    return cp.size() == 1 && std::isalnum(static_cast<unsigned char>(cp[0]));
}
bool isAsciiDigit(const std::string& cp) {
    return cp.size() == 1 && std::isdigit(static_cast<unsigned char>(cp[0]));
}
} // namespace

std::function<float(std::string_view, int)> InputField::textWidth = [](std::string_view t, int fontSize) {
    return static_cast<float>(codePoints(std::string(t)).size()) * Text::kCharWidth *
           static_cast<float>(fontSize);
};

// Judges one code point by the text already accepted before it, which is how a minus sign is held
// to the first place and a '.' or '@' to a single use.
bool InputField::accepts(const std::string& sofar, const std::string& cp) const {
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
        return cp != "\n" && cp != "\r";
    case ContentType::Pin:
        return isAsciiDigit(cp);
    case ContentType::IntegerNumber:
        return isAsciiDigit(cp) || (cp == "-" && sofar.empty());
    case ContentType::DecimalNumber:
        return isAsciiDigit(cp) || (cp == "-" && sofar.empty()) ||
               (cp == "." && sofar.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
        return isAsciiAlnum(cp);
    case ContentType::Name:
        return (cp.size() == 1 &&
                (std::isalpha(static_cast<unsigned char>(cp[0])) || cp == " " || cp == "'" || cp == "-"));
    case ContentType::EmailAddress:
        if (isAsciiAlnum(cp)) return true;
        if (cp == "@") return sofar.find('@') == std::string::npos;
        return cp.size() == 1 && std::string("!#$%&'*+-/=?^_`{|}~.").find(cp[0]) != std::string::npos;
    }
    return false;
}

// Refused characters are skipped, not treated as the end, and only kept ones count towards the
// limit: an IntegerNumber field with limit 3 turns "1a234" into "123".
std::string InputField::filtered(const std::string& t) const {
    std::string out;
    int count = 0;
    for (const auto& cp : codePoints(t)) {
        if (characterLimit > 0 && count >= characterLimit) break;
        if (!accepts(out, cp)) continue;
        out += cp;
        ++count;
    }
    return out;
}

bool InputField::masked() const {
    return contentType == ContentType::Password || contentType == ContentType::Pin;
}

void InputField::setTextWithoutNotify(const std::string& t) {
    text_ = filtered(t);
    const int n = static_cast<int>(codePoints(text_).size());
    // The new text may be shorter, and an index past its end would break the selection arithmetic.
    // Neither index is ever negative, so the upper bound is enough.
    caret_ = std::min(caret_, n);
    anchor_ = std::min(anchor_, n);
    refreshLabel();
}

void InputField::setText(const std::string& t) {
    const std::string old = text_;
    setTextWithoutNotify(t);
    // Compares the filtered result, so a call whose new characters are all refused raises nothing
    // if the stored text stays the same.
    if (text_ != old) onValueChanged.invoke(text_);
}

std::string InputField::displayText() const {
    if (!masked()) return text_;
    // One star per code point, not per byte, keeps caret indices valid for both the shown and the
    // real text.
    return std::string(codePoints(text_).size(), '*');
}

void InputField::refreshLabel() {
    if (textComponent) textComponent->setText(displayText());
    if (placeholder) placeholder->setEnabled(text_.empty());
}

void InputField::activateInputField() {
    if (!isInteractable()) return;
    if (auto* es = EventSystem::current())
        es->setSelected(this);
    else
        onSelect();
}

void InputField::deactivateInputField() {
    if (!focused_) return;
    auto* es = EventSystem::current();
    // Clearing the selection is only right while this field holds it; otherwise another widget
    // would lose its selection, so the field ends its own edit directly.
    if (es && es->selected() == this)
        es->setSelected(nullptr);
    else
        onDeselect();
}

void InputField::onSelect() {
    // A second call while focused must not move the caret to the end or raise the event again.
    if (focused_ || !isInteractable()) return;
    focused_ = true;
    caret_ = anchor_ = static_cast<int>(codePoints(text_).size());
    onSelectEvent.invoke(text_);
}

void InputField::onDeselect() {
    if (!focused_) return;
    // Focus is dropped before the events, so a handler that calls deactivateInputField returns at
    // once instead of ending the edit twice.
    focused_ = false;
    anchor_ = caret_;
    onEndEdit.invoke(text_);
    onDeselectEvent.invoke(text_);
}

void InputField::setCaretPosition(int pos, bool extend) {
    // Clamping here lets callers pass caret_ - 1 or caret_ + 1 without checking the ends of the
    // text.
    caret_ = std::clamp(pos, 0, static_cast<int>(codePoints(text_).size()));
    if (!extend) anchor_ = caret_;
}

std::string InputField::selectedText() const {
    return join(codePoints(text_), selectionStart(), selectionEnd());
}

void InputField::selectAll() {
    anchor_ = 0;
    caret_ = static_cast<int>(codePoints(text_).size());
}

// Does no filtering, so the caller must pass text that was already checked. With "hello",
// selection 1 to 3 and insert "XY", the result is "h" + "XY" + "lo" and the caret lands at 1 + 2 =
// 3.
void InputField::replaceSelection(const std::string& insert) {
    const auto cps = codePoints(text_);
    const int s = selectionStart(), e = selectionEnd(), n = static_cast<int>(cps.size());
    const std::string next = join(cps, 0, s) + insert + join(cps, e, n);
    // Set before the equality test, so replacing a selection with identical text still collapses
    // it, though no event is raised. The indices are also final by the time a handler runs.
    caret_ = anchor_ = s + static_cast<int>(codePoints(insert).size());
    if (next == text_) return;
    text_ = next;
    refreshLabel();
    onValueChanged.invoke(text_);
}

void InputField::typeText(const std::string& chars) {
    if (!editable()) return;
    const auto cps = codePoints(text_);
    const int s = selectionStart(), e = selectionEnd(), n = static_cast<int>(cps.size());
    const std::string before = join(cps, 0, s), after = join(cps, e, n);
    std::string inserted;
    // Characters that remain once the selection is gone. With limit 5 and two of five characters
    // selected, count starts at 3 and two more fit.
    int count = n - (e - s);
    for (const auto& cp : codePoints(chars)) {
        if (characterLimit > 0 && count >= characterLimit) break;
        // A character is taken when the whole text with it still passes the content type.
        const std::string candidate = before + inserted + cp + after;
        // The text after the caret matters too: "3" typed in front of "-5" gives "3-5", which
        // filters to "35" and differs, so the "3" is dropped. A refused character does not stop
        // the ones after it.
        if (filtered(candidate) != candidate) continue;
        inserted += cp;
        ++count;
    }
    // Nothing typed that the field takes: a selection stays as it was.
    if (inserted.empty()) return;
    replaceSelection(inserted);
}

void InputField::backspace() {
    if (!editable()) return;
    // With no selection, the caret steps left while the anchor stays, which selects one character
    // for the shared removal below. At position 0 the clamp leaves the selection empty, so the
    // text is unchanged and no event is raised.
    if (!hasSelection()) setCaretPosition(caret_ - 1, true);
    replaceSelection({});
}

void InputField::deleteForward() {
    if (!editable()) return;
    if (!hasSelection()) setCaretPosition(caret_ + 1, true);
    replaceSelection({});
}

void InputField::copy(Clipboard& clipboard) const {
    if (masked() || !hasSelection()) return;
    clipboard.setText(selectedText());
}

void InputField::cut(Clipboard& clipboard) {
    // A masked field is left as it is, since removing text that never reached the clipboard would
    // lose it.
    if (!editable() || masked() || !hasSelection()) return;
    clipboard.setText(selectedText());
    replaceSelection({});
}

void InputField::paste(const Clipboard& clipboard) {
    // Pasting goes through typeText, so focus, limit and content type apply as for typing; line
    // breaks, for example, are dropped from a Standard field.
    typeText(clipboard.text());
}

void InputField::submit() {
    if (!focused_) return;
    // Raised while the field still has focus. If a handler ends the edit itself, the call below
    // finds focused_ false and does nothing.
    onSubmit.invoke(text_);
    deactivateInputField();
}

// Leftwards it skips spaces and then the word, ending at a word's start; rightwards it skips the
// word and then the spaces, ending at the next word. In "foo bar" both the step left from 7 and
// the step right from 0 give 4. Only the plain space separates words.
int InputField::wordStep(int dir) const {
    const auto cps = codePoints(text_);
    const int n = static_cast<int>(cps.size());
    int p = caret_;
    auto space = [&](int i) { return cps[static_cast<std::size_t>(i)] == " "; };
    if (dir < 0) {
        while (p > 0 && space(p - 1))
            --p;
        while (p > 0 && !space(p - 1))
            --p;
    } else {
        while (p < n && !space(p))
            ++p;
        while (p < n && space(p))
            ++p;
    }
    return p;
}

void InputField::onKeyboard(const KeyboardEvent& e, Clipboard& clipboard) {
    if (!editable()) return;
    // Text events carry characters rather than a key, so they must return before the key switch.
    if (e.isText) {
        typeText(e.text);
        return;
    }
    const int n = static_cast<int>(codePoints(text_).size());
    auto move = [&](int to) { setCaretPosition(to, e.shift); };
    switch (e.key) {
    case Key::Left:
        // Without Shift, an arrow collapses the selection to its edge on that side instead of
        // moving one step from the caret, and Ctrl makes no difference then.
        if (hasSelection() && !e.shift)
            move(selectionStart());
        else
            move(e.ctrl ? wordStep(-1) : caret_ - 1);
        break;
    case Key::Right:
        if (hasSelection() && !e.shift)
            move(selectionEnd());
        else
            move(e.ctrl ? wordStep(1) : caret_ + 1);
        break;
    case Key::Home:
    // The field has one line, so Up and Down act as Home and End.
    case Key::Up:
        move(0);
        break;
    case Key::End:
    case Key::Down:
        move(n);
        break;
    case Key::Backspace:
        backspace();
        break;
    case Key::Delete:
        deleteForward();
        break;
    case Key::Enter:
        submit();
        break;
    case Key::Escape:
        deactivateInputField();
        break;
    case Key::A:
        if (e.ctrl) selectAll();
        break;
    case Key::C:
        if (e.ctrl) copy(clipboard);
        break;
    case Key::X:
        if (e.ctrl) cut(clipboard);
        break;
    case Key::V:
        if (e.ctrl) paste(clipboard);
        break;
    case Key::Tab:
        break;
    }
}

// Works on the displayed text, whose code point count equals that of text_, so the result is valid
// for both. Without a label rectangle or a usable hit on its plane it returns the end of the text.
int InputField::caretAtScreenPoint(Vector2 screen) const {
    const std::string shown = displayText();
    const auto cps = codePoints(shown);
    const int n = static_cast<int>(cps.size());
    RectTransform* rt = textComponent ? textComponent->gameObject().getComponent<RectTransform>() : nullptr;
    if (!rt) return n;
    Canvas* canvas = Canvas::of(textComponent->gameObject());
    Vector2 local;
    if (!rt->screenPointToLocalPoint(screen, canvas ? canvas->eventCamera() : nullptr, local)) return n;
    const Rect r = rt->rect();
    const int size = textComponent->fontSize;
    // Left edge of the drawn text: the spare width is shared out by the alignment factor. With r.x
    // -100, width 200, text 60 wide and factor 0.5, it is -100 + 140 * 0.5 = -30.
    const float x0 = r.x + (r.width - textWidth(shown, size)) * horizontalFactor(textComponent->alignment);
    int best = 0;
    float bestDist = std::fabs(local.x - x0);
    for (int i = 1; i <= n; ++i) {
        const float d = std::fabs(local.x - (x0 + textWidth(join(cps, 0, i), size)));
        // With characters 10 wide and the pointer 14 from x0, the distances are 14, 4 and 6, so
        // the caret goes to 1. On a tie the earlier position stays.
        if (d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

bool InputField::handles(PointerEvent kind) const {
    // Claiming the drag kinds keeps a drag on the text from travelling up to a ScrollRect above
    // it.
    return kind == PointerEvent::Click || kind == PointerEvent::BeginDrag || kind == PointerEvent::Drag ||
           kind == PointerEvent::EndDrag || Selectable::handles(kind);
}

void InputField::onPointerEvent(PointerEvent kind, const PointerEventData& data) {
    // Runs first because focus gained during this call puts the caret at the end through onSelect;
    // the press below then moves it to the pointer and sets the anchor that later drags extend
    // from.
    Selectable::onPointerEvent(kind, data);
    if (!focused_) return;
    if (kind == PointerEvent::Down)
        setCaretPosition(caretAtScreenPoint(data.position));
    else if (kind == PointerEvent::Drag)
        setCaretPosition(caretAtScreenPoint(data.position), true);
}

void InputField::deserialize(FieldReader& f) {
    readSelectable(f);
    static const std::pair<const char*, ContentType> types[] = {
        {"Standard", ContentType::Standard},
        {"IntegerNumber", ContentType::IntegerNumber},
        {"DecimalNumber", ContentType::DecimalNumber},
        {"Alphanumeric", ContentType::Alphanumeric},
        {"Name", ContentType::Name},
        {"EmailAddress", ContentType::EmailAddress},
        {"Password", ContentType::Password},
        {"Pin", ContentType::Pin},
    };
    if (f.has("contentType")) {
        std::string t = f.getString("contentType");
        bool found = false;
        for (auto& [n, ct] : types)
            if (t == n) {
                contentType = ct;
                found = true;
            }
        if (!found) f.fail("contentType", "unknown content type \"" + t + "\"");
    }
    characterLimit = f.getInt("characterLimit", characterLimit);
    if (characterLimit < 0) f.fail("characterLimit", "must not be negative");
    // Must follow contentType and characterLimit, since filtered uses both. No event is raised
    // here, and the label is brought up to date in start.
    text_ = filtered(f.getString("text", text_));
    f.ref<Text>("textComponent", textComponent);
    f.ref<Text>("placeholder", placeholder);
    onValueChanged.read(f, "onValueChanged");
    onEndEdit.read(f, "onEndEdit");
    onSubmit.read(f, "onSubmit");
    onSelectEvent.read(f, "onSelect");
    onDeselectEvent.read(f, "onDeselect");
}

} // namespace engine
