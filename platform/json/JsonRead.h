#pragma once
#include "platform/json/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// How every backend value is read: a value's text with the double-quote characters trimmed off
/// both ends, numbers and booleans then parsed culture-independently. So 1000 and "1000" read the
/// same. String values are decoded first (escapes resolved), so a quote or backslash inside a
/// string survives, and non-finite numbers are refused like any other unreadable number.
class JsonRead {
  public:
    /// The value's text: a string's decoded content, anything else its JSON text; then trimmed.
    [[nodiscard]] static std::string text(const Json& value);
    /// `text` minus every leading and trailing '"'.
    [[nodiscard]] static std::string trimQuotes(std::string_view text);

    /// A finite decimal number, optionally signed, surrounding blanks allowed.
    [[nodiscard]] static std::optional<double> toDouble(const Json& value);
    [[nodiscard]] static std::optional<float> toFloat(const Json& value);
    /// A whole number within 32 bits ("12", "-3"; not "1.5", not "1e3").
    [[nodiscard]] static std::optional<int> toInt(const Json& value);
    /// "true" or "false" in any letter case.
    [[nodiscard]] static std::optional<bool> toBool(const Json& value);

    [[nodiscard]] static std::optional<double> parseDouble(std::string_view text);
    [[nodiscard]] static std::optional<int> parseInt(std::string_view text);
    [[nodiscard]] static std::optional<bool> parseBool(std::string_view text);

    /// The field `key` of `object`, or nullptr when `object` is not an object or lacks it.
    [[nodiscard]] static const Json* field(const Json& object, std::string_view key);
    /// True when `object` is an object holding `key`.
    [[nodiscard]] static bool has(const Json& object, std::string_view key) {
        return field(object, key) != nullptr;
    }
};

} // namespace platform
