/*
 * Builds an nlohmann value through the library's SAX interface, so limits are enforced while the
 * text is read and not after a tree exists. parse() refuses oversized text first, then gives
 * sax_parse a Builder whose callbacks grow the tree event by event; a callback that returns false
 * stops the parser. Builder and parse() share one JsonReadError: the Builder records kind and
 * wording, and parse() then works out line and column and drops the partial tree. Other helpers
 * shorten keys, values and library messages so that they fit into a one-line error.
 */
#include "platform/json/JsonReader.h"

#include "platform/log/Log.h"
#include "platform/prefs/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

void place(JsonReadError& error, std::string_view text, std::size_t byte) {
    error.line = 1;
    error.column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++error.line;
            error.column = 1;
        } else {
            ++error.column;
        }
    }
}

// The library's description of a syntax error without its prefix and without the text it last
// read, which may be a secret or megabytes long.
std::string describeSyntax(const std::string& message, const std::string& lastToken) {
    std::string s = message;
    const std::string quoted = "; last read: '" + lastToken + "'";
    if (const auto at = s.find(quoted); at != std::string::npos) s.erase(at, quoted.size());
    if (const auto column = s.find("column "); column != std::string::npos) {
        if (const auto colon = s.find(": ", column); colon != std::string::npos) s.erase(0, colon + 2);
    } else if (const auto bracket = s.find("] "); bracket != std::string::npos) {
        s.erase(0, bracket + 2);
    }
    return JsonReader::cut(s, 120);
}

// Ordered objects with more keys than this get an index, so that finding a repeated key does not
// scan the keys before it (a sorted object finds its keys by itself).
constexpr std::size_t kIndexFrom = 8;

// SAX handler that keeps the open containers on a stack, innermost last. The raw pointers in the
// frames stay valid because only the innermost container ever grows: its parents cannot gain
// elements, and so cannot relocate them, until it is closed. Any change that adds to an outer
// container while an inner one is open breaks this.
template <class J> class Builder {
  public:
    using string_t = typename J::string_t;
    using object_t = typename J::object_t;
    // True for ordered_json, whose object type is a vector of pairs and names it `Container`; the
    // std::map behind plain json has no such member.
    static constexpr bool kOrdered = requires { typename object_t::Container; };

    Builder(J& root, const JsonLimits& limits, JsonReadError& error)
        : root_(root), limits_(limits), error_(error) {}

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(typename J::number_integer_t v) { return value(v); }
    bool number_unsigned(typename J::number_unsigned_t v) { return value(v); }
    bool number_float(typename J::number_float_t v, const string_t&) { return value(v); }
    bool string(string_t& v) { return value(std::move(v)); }
    bool binary(typename J::binary_t& v) { return value(std::move(v)); }

    bool start_object(std::size_t) { return open(J::value_t::object); }
    bool start_array(std::size_t) { return open(J::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    // Finds or creates the slot for the next value and leaves its address in `element_`, which
    // put() fills on the following event. The lookup uses the index if the frame has one,
    // otherwise a linear scan for ordered objects or the map's own search for sorted ones.
    bool key(string_t& k) {
        Frame& f = frames_.back();
        object_t& obj = *f.value->template get_ptr<object_t*>();
        std::optional<std::size_t> existing;
        if (f.index) {
            if (const auto it = f.index->find(k); it != f.index->end()) existing = it->second;
        } else if constexpr (kOrdered) {
            const auto& items = static_cast<const typename object_t::Container&>(obj);
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i].first == k) existing = i;
        } else if (obj.find(k) != obj.end()) {
            // Only the presence matters for a sorted object; the 0 is not a position, and the slot
            // is looked up by key below.
            existing = 0;
        }
        if (existing) {
            if (limits_.refuseDuplicateKeys) {
                error_.kind = JsonReadError::Kind::DuplicateKey;
                error_.what = "duplicate key \"" + JsonReader::cut(k) + "\"";
                return false;
            }
            // The repeated key reuses its old slot, which is reset to null until the new value
            // arrives. In an ordered object {"a":1,"b":2,"a":3} therefore ends as a=3, b=2.
            if constexpr (kOrdered) {
                element_ = &static_cast<typename object_t::Container&>(obj)[*existing].second;
            } else {
                element_ = &obj[k];
            }
            *element_ = nullptr;
            return true;
        }
        if constexpr (kOrdered) {
            // The map's own insert looks for the key first; it is known to be new here.
            auto& items = static_cast<typename object_t::Container&>(obj);
            // The key is copied here because the index below may still need `k` and takes it by
            // move.
            items.emplace_back(k, nullptr);
            element_ = &items.back().second;
        } else {
            element_ = &obj[k];
        }
        if constexpr (kOrdered) {
            if (f.index) {
                // Positions stay correct because entries are only appended and a repeated key
                // keeps its slot. The index is first built when the ninth key has been added, and
                // that pass covers all nine, the new one included.
                f.index->emplace(std::move(k), obj.size() - 1);
            } else if (obj.size() > kIndexFrom) {
                f.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
                std::size_t i = 0;
                for (const auto& item : obj)
                    f.index->emplace(item.first, i++);
            }
        }
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& lastToken, const Exception& ex) {
        // The library reports a number too large for a double through the same callback as a
        // syntax error; the exception type alone tells them apart.
        if constexpr (std::is_base_of_v<nlohmann::detail::out_of_range, Exception>) {
            error_.kind = JsonReadError::Kind::OutOfRange;
            error_.what = "number out of range";
        } else {
            error_.kind = JsonReadError::Kind::Syntax;
            error_.what = describeSyntax(ex.what(), lastToken);
        }
        // A number is reported where it starts; anything else where reading stopped.
        const std::size_t back = error_.kind == JsonReadError::Kind::OutOfRange ? lastToken.size() : 1;
        // `position` counts the bytes read so far. In "[1e999]" the number ends at position 6 and
        // its token has 5 bytes, which gives offset 1, the digit after the bracket. The comparison
        // keeps the unsigned subtraction from wrapping when nothing was read.
        errorAt_ = position >= back ? position - back : 0;
        return false;
    }

    /// Byte offset of a syntax or range fault.
    [[nodiscard]] std::size_t errorAt() const { return errorAt_; }

  private:
    // One open array or object. `index` maps a key to its position and stays null for arrays,
    // sorted objects and ordered objects of up to `kIndexFrom` keys.
    struct Frame {
        J* value;
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    // Stores a value where the grammar expects it: as the root when nothing is open, at the end of
    // an open array, or in the slot chosen by key(). Nested objects overwrite `element_`, which
    // does no harm, since the outer object gets another key event before its next value. The
    // returned address is what open() puts on the stack.
    template <class V> J* put(V&& v) {
        if (frames_.empty()) {
            root_ = J(std::forward<V>(v));
            return &root_;
        }
        J* top = frames_.back().value;
        if (top->is_array()) {
            auto& items = *top->template get_ptr<typename J::array_t*>();
            items.emplace_back(std::forward<V>(v));
            return &items.back();
        }
        *element_ = J(std::forward<V>(v));
        return element_;
    }

    template <class V> bool value(V&& v) {
        put(std::forward<V>(v));
        return true;
    }

    bool open(typename J::value_t type) {
        // Checked before the container is created. With maxDepth 2, "[[" passes with 0 and 1
        // frames open, and a third bracket is refused.
        if (frames_.size() >= limits_.maxDepth) {
            error_.kind = JsonReadError::Kind::TooDeep;
            error_.what = "nested deeper than " + std::to_string(limits_.maxDepth) + " levels";
            return false;
        }
        // put() runs before the push, so it still sees the parent as the innermost frame and
        // attaches the new, empty container to it.
        frames_.push_back(Frame{put(type), nullptr});
        return true;
    }

    bool close() {
        frames_.pop_back();
        return true;
    }

    J& root_;
    const JsonLimits& limits_;
    JsonReadError& error_;
    std::vector<Frame> frames_;
    J* element_ = nullptr;
    std::size_t errorAt_ = 0;
};

// Appends JSON text until `out` exceeds `budget`, then adds little more than closing brackets.
// Going past the budget is intended, as it makes the final cut() mark the text as shortened. Each
// nested level writes a bracket before it recurses, so the recursion depth is bounded by the
// budget too.
template <class J> void previewOf(const J& v, std::size_t budget, std::string& out) {
    if (out.size() > budget) return;
    if (v.is_string()) {
        const auto& s = v.template get_ref<const typename J::string_t&>();
        // A long string is cut before it is copied and escaped, so a huge one is never serialized
        // whole. The `replace` handler matters because dump() would otherwise throw on invalid
        // UTF-8.
        out += J(s.size() > budget ? JsonReader::cut(s, budget) : s)
                   .dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    } else if (v.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& e : v) {
            if (out.size() > budget) break;
            if (!first) out += ',';
            first = false;
            previewOf(e, budget, out);
        }
        out += ']';
    } else if (v.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v.items()) {
            if (out.size() > budget) break;
            if (!first) out += ',';
            first = false;
            out += J(k.size() > budget ? JsonReader::cut(k, budget) : k)
                       .dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
            out += ':';
            previewOf(e, budget, out);
        }
        out += '}';
    } else {
        out += v.dump();
    }
}

} // namespace

std::string JsonReadError::text() const {
    if (line == 0) return what;
    return what + " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

template <class J>
std::optional<J> JsonReader::parse(std::string_view text, const JsonLimits& limits, JsonReadError& error) {
    error = JsonReadError{};
    if (text.size() > limits.maxBytes) {
        error.kind = JsonReadError::Kind::TooLarge;
        error.what = "larger than " + sizeText(limits.maxBytes);
        return std::nullopt;
    }
    J root;
    Builder<J> builder(root, limits, error);
    bool ok = false;
    try {
        // sax_parse is strict by default, so anything but whitespace after the first value is a
        // syntax error.
        ok = J::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // Not expected from the text parser; kept from reaching the caller all the same.
        error.kind = JsonReadError::Kind::Syntax;
        error.what = cut(e.what(), 120);
    }
    if (ok) return root;
    switch (error.kind) {
    case JsonReadError::Kind::TooDeep: {
        // The SAX callbacks for opening brackets carry no offset, so the place is found by a
        // second scan. Both count brackets alike, and the text before the fault has already
        // parsed, so the scan stops at the same bracket.
        const std::size_t at = nestingFault(text, limits.maxDepth);
        if (at != std::string_view::npos) place(error, text, at);
        break;
    }
    case JsonReadError::Kind::Syntax:
    case JsonReadError::Kind::OutOfRange:
        place(error, text, builder.errorAt());
        break;
    default:
        break;
    }
    // Guarantees that a refusal never leaves the caller with Kind::None.
    if (error.kind == JsonReadError::Kind::None) {
        error.kind = JsonReadError::Kind::Syntax;
        error.what = "not JSON";
    }
    return std::nullopt;
}

template <class J>
std::optional<J> JsonReader::parseFile(const std::filesystem::path& file, const JsonLimits& limits,
                                       JsonReadError& error) {
    const auto text = readFile(file, limits.maxBytes, error);
    if (!text) return std::nullopt;
    return parse<J>(*text, limits, error);
}

std::optional<std::string> JsonReader::readFile(const std::filesystem::path& file, std::size_t maxBytes,
                                                JsonReadError& error) {
    error = JsonReadError{};
    AtomicFile::ReadResult read = AtomicFile::read(file, maxBytes);
    if (read.data) return std::move(read.data);
    if (read.tooLarge) {
        error.kind = JsonReadError::Kind::TooLarge;
        error.what = "larger than " + sizeText(maxBytes);
    } else {
        error.kind = JsonReadError::Kind::Unreadable;
        error.what = read.exists ? "cannot be read (" + read.error + ")" : "cannot be read (no such file)";
    }
    return std::nullopt;
}

std::size_t JsonReader::nestingFault(std::string_view text, std::size_t maxDepth) noexcept {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

std::string JsonReader::cut(std::string_view text, std::size_t maxBytes) {
    std::size_t end = text.size();
    if (end > maxBytes) {
        // `end` is now below text.size(), so text[end] is a valid read. For "aé" (3 bytes) and
        // maxBytes 2, text[2] is a continuation byte, so the cut moves back to 1 and the result is
        // "a...".
        end = maxBytes;
        // Back up to the start of a UTF-8 sequence.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
    }
    // The limit applies to the input bytes; escapes and the dots come on top, so the result can be
    // longer than maxBytes.
    std::string out = Log::oneLine(text.substr(0, end));
    if (end < text.size()) out += "...";
    return out;
}

template <class J> std::string JsonReader::preview(const J& value, std::size_t maxBytes) {
    std::string out;
    previewOf(value, maxBytes, out);
    return cut(out, maxBytes);
}

std::string JsonReader::sizeText(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024, kMiB = 1024 * 1024;
    // A unit is used only when it divides evenly, so the limit shown is exact: 1048576 gives "1
    // MiB", but 1536 stays "1536 bytes".
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// The templates are defined in this source file, so other sources can link only against the
// instantiations listed here. Another `J` needs its own lines.
template std::optional<nlohmann::json> JsonReader::parse<nlohmann::json>(std::string_view, const JsonLimits&,
                                                                         JsonReadError&);
template std::optional<nlohmann::ordered_json>
JsonReader::parse<nlohmann::ordered_json>(std::string_view, const JsonLimits&, JsonReadError&);
template std::optional<nlohmann::json>
JsonReader::parseFile<nlohmann::json>(const std::filesystem::path&, const JsonLimits&, JsonReadError&);
template std::optional<nlohmann::ordered_json>
JsonReader::parseFile<nlohmann::ordered_json>(const std::filesystem::path&, const JsonLimits&,
                                              JsonReadError&);
template std::string JsonReader::preview<nlohmann::json>(const nlohmann::json&, std::size_t);
template std::string JsonReader::preview<nlohmann::ordered_json>(const nlohmann::ordered_json&, std::size_t);

} // namespace platform
