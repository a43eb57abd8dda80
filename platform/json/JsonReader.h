#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Bounds on a JSON document that comes from outside the program (a file, a reply, a peer).
struct JsonLimits {
    std::size_t maxBytes = 1024 * 1024; ///< larger texts and files are refused unread
    std::size_t maxDepth = 64;          ///< arrays and objects nested deeper are refused
    bool refuseDuplicateKeys = false;   ///< otherwise the last of two equal keys wins
};

/// Why a document was refused. `what` never quotes the document: it may hold a secret, or be huge.
struct JsonReadError {
    enum class Kind { None, Unreadable, TooLarge, Syntax, OutOfRange, TooDeep, DuplicateKey };
    Kind kind = Kind::None;
    std::string what;
    std::size_t line = 0;   ///< 1-based; 0 when the fault has no place in the text
    std::size_t column = 0; ///< 1-based, in bytes

    /// `what`, followed by " at line L, column C" when the fault has a place.
    [[nodiscard]] std::string text() const;
};

/// Parses outside JSON in time and memory linear in its size, within `JsonLimits`. Every fault
/// (syntax, a number out of range, nesting, size, a repeated key) ends in a `JsonReadError`, never
/// in an exception, and no value deeper than the limit is ever built. `J` is nlohmann::json or
/// nlohmann::ordered_json; an ordered object keeps its first key's place when a key repeats.
class JsonReader {
  public:
    template <class J>
    [[nodiscard]] static std::optional<J> parse(std::string_view text, const JsonLimits& limits,
                                                JsonReadError& error);

    /// Reads at most `limits.maxBytes` of `file` (a longer one is refused without reading on, so a
    /// device or a growing file cannot exhaust memory), then parses it.
    template <class J>
    [[nodiscard]] static std::optional<J> parseFile(const std::filesystem::path& file,
                                                    const JsonLimits& limits, JsonReadError& error);

    /// The whole of `file` if it holds at most `maxBytes`.
    [[nodiscard]] static std::optional<std::string> readFile(const std::filesystem::path& file,
                                                             std::size_t maxBytes, JsonReadError& error);

    /// At most `maxBytes` of `text` for a message, cut on a UTF-8 boundary and marked with "...";
    /// control characters are written as escapes (`Log::oneLine`), so the message stays one line.
    [[nodiscard]] static std::string cut(std::string_view text, std::size_t maxBytes = 40);

    /// The JSON text of `value` for a message, cut like `cut`; a large value is not written whole.
    template <class J> [[nodiscard]] static std::string preview(const J& value, std::size_t maxBytes = 40);

    /// The offset of the first bracket that nests deeper than `maxDepth`, or npos. A scan of the
    /// text only (strings skipped), for a check before any parsing.
    [[nodiscard]] static std::size_t nestingFault(std::string_view text, std::size_t maxDepth) noexcept;

    /// "8 MiB", "64 KiB" or "1000 bytes".
    [[nodiscard]] static std::string sizeText(std::size_t bytes);
};

} // namespace platform
