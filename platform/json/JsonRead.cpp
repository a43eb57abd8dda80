/*
 * Reads numbers, booleans and text from JSON values, whether they arrive bare or as strings. text
 * flattens a value to a plain string and the to... methods hand that to the matching parse...
 * method, so 5 and "5" read alike. A value that does not parse comes back as nullopt, not as an
 * exception or a default.
 */
#include "platform/json/JsonRead.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {
std::string_view stripBlanks(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}
} // namespace

std::string JsonRead::trimQuotes(std::string_view text) {
    // Strips every quote at both ends, not just one pair; quotes inside the text stay.
    while (!text.empty() && text.front() == '"')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '"')
        text.remove_suffix(1);
    return std::string(text);
}

std::string JsonRead::text(const Json& value) {
    // Strings are taken directly because dump would add quotes and escapes.
    if (value.is_string()) return trimQuotes(value.get_ref<const std::string&>());
    // The replace handler substitutes invalid UTF-8, where the default one would throw. A JSON
    // null becomes the text "null".
    return trimQuotes(value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
}

std::optional<double> JsonRead::parseDouble(std::string_view text) {
    text = stripBlanks(text);
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // from_chars would take "inf" and "nan"; backend numbers are always finite.
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == 'e' || c == 'E' ||
              c == '+'))
            return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // The end check rejects text such as "1-2", which passes the character filter but stops
    // parsing after the 1. Overflow such as "1e999" is caught by ec.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> JsonRead::parseInt(std::string_view text) {
    text = stripBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be an int: "3.0" stops at the dot and 2147483648 overflows a 32-bit int,
    // so both give nullopt.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<bool> JsonRead::parseBool(std::string_view text) {
    text = stripBlanks(text);
    // Only a is lower-cased, so b must already be in lower case.
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
        return true;
    };
    if (equalsNoCase(text, "true")) return true;
    if (equalsNoCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<double> JsonRead::toDouble(const Json& value) {
    return parseDouble(text(value));
}

std::optional<float> JsonRead::toFloat(const Json& value) {
    auto d = toDouble(value);
    // Checked before the cast, because converting a double beyond float's range, such as 1e39, is
    // undefined.
    if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*d);
}

std::optional<int> JsonRead::toInt(const Json& value) {
    return parseInt(text(value));
}

std::optional<bool> JsonRead::toBool(const Json& value) {
    return parseBool(text(value));
}

// The pointer refers into object, so it is valid only while object lives and is not restructured.
// A key holding null gives a non-null pointer; nullptr means the key is absent or the value is no
// object.
const Json* JsonRead::field(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

} // namespace platform
