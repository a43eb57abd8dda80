#include "engine/ui/InputField.h"

#include "engine/assets/FieldReader.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <cctype>
#include <vector>

namespace engine {

namespace {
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

bool isAsciiAlnum(const std::string& cp) {
    return cp.size() == 1 && std::isalnum(static_cast<unsigned char>(cp[0]));
}
bool isAsciiDigit(const std::string& cp) {
    return cp.size() == 1 && std::isdigit(static_cast<unsigned char>(cp[0]));
}
} // namespace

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

void InputField::setTextWithoutNotify(const std::string& t) {
    text_ = filtered(t);
    refreshLabel();
}

void InputField::setText(const std::string& t) {
    std::string f = filtered(t);
    if (f == text_) return;
    text_ = std::move(f);
    refreshLabel();
    onValueChanged.invoke(text_);
}

std::string InputField::displayText() const {
    if (contentType != ContentType::Password && contentType != ContentType::Pin) return text_;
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
    if (es && es->selected() == this)
        es->setSelected(nullptr);
    else
        onDeselect();
}

void InputField::onSelect() {
    if (focused_ || !isInteractable()) return;
    focused_ = true;
    onSelectEvent.invoke(text_);
}

void InputField::onDeselect() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.invoke(text_);
    onDeselectEvent.invoke(text_);
}

void InputField::typeText(const std::string& chars) {
    if (!focused_ || !isInteractable()) return;
    setText(text_ + chars);
}

void InputField::backspace() {
    if (!focused_ || !isInteractable() || text_.empty()) return;
    auto cps = codePoints(text_);
    cps.pop_back();
    std::string t;
    for (auto& c : cps)
        t += c;
    setText(t);
}

bool InputField::handles(PointerEvent kind) const {
    return kind == PointerEvent::Click || Selectable::handles(kind);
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
    text_ = filtered(f.getString("text", text_));
    f.ref<Text>("textComponent", textComponent);
    f.ref<Text>("placeholder", placeholder);
    onValueChanged.read(f, "onValueChanged");
    onEndEdit.read(f, "onEndEdit");
    onSelectEvent.read(f, "onSelect");
    onDeselectEvent.read(f, "onDeselect");
}

} // namespace engine
