#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// Text that replaces a secret value.
inline constexpr std::string_view kRedacted = "***";

/// True for field names whose values never reach the log: "password", "pwd", "otp", "oft",
/// "username", and any name ending in "token" or "password" ("devicetoken", "access_token",
/// "confirm_password"); letter case is ignored.
[[nodiscard]] bool isSecretKey(std::string_view key);

/// Replaces the values of `"secret":value` and `secret=value` pairs in free or broken JSON text
/// (also the escaped `\"secret\":\"value\"` form of JSON nested in a string) with "***".
[[nodiscard]] std::string maskSecretPairs(std::string_view text);

/// Deepest nesting `redactDump` writes out; the serializer recurses, outside input may not.
inline constexpr size_t kMaxLoggedDepth = 256;

namespace detail {
// Iterative, so a hostile, deeply nested payload cannot exhaust the stack. Returns the depth.
template <class Json> size_t redactInPlace(Json& root) {
    std::vector<std::pair<Json*, size_t>> pending{{&root, 1}};
    size_t maxDepth = 0;
    while (!pending.empty()) {
        auto [value, depth] = pending.back();
        pending.pop_back();
        maxDepth = std::max(maxDepth, depth);
        if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it) {
                if (isSecretKey(it.key()))
                    it.value() = std::string(kRedacted);
                else
                    pending.emplace_back(&it.value(), depth + 1);
            }
        } else if (value->is_array()) {
            for (auto& element : *value)
                pending.emplace_back(&element, depth + 1);
        } else if (value->is_string()) {
            // Payloads sometimes carry JSON as a string ("data":"{\"pwd\":...}"): mask inside it too.
            *value = maskSecretPairs(value->template get_ref<const std::string&>());
        }
    }
    return maxDepth;
}
} // namespace detail

/// A copy of `value` with every secret field (at any depth, arrays included) set to "***".
/// Works for `nlohmann::json` and `nlohmann::ordered_json`.
template <class Json> [[nodiscard]] Json redactJson(Json value) {
    detail::redactInPlace(value);
    return value;
}

/// The redacted value as one line of JSON text; bad UTF-8 is replaced instead of throwing, and a
/// value nested deeper than `kMaxLoggedDepth` is summarised instead of written.
template <class Json> [[nodiscard]] std::string redactDump(Json value) {
    const size_t depth = detail::redactInPlace(value);
    if (depth > kMaxLoggedDepth) return "<json nested " + std::to_string(depth) + " levels deep>";
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

/// JSON text with its secrets blanked, field order kept. Text that does not parse gets the
/// pattern pass of `maskSecretPairs` instead.
[[nodiscard]] std::string redactText(std::string_view text);

/// The URL without query, fragment and user-info ("http://u:p@h/a?token=x" -> "http://h/a"):
/// tokens travel in queries, so a URL is logged only in this form.
[[nodiscard]] std::string stripQuery(std::string_view url);

} // namespace platform
