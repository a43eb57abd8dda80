/*
 * Builds, checks, compares and converts the tagged values that rooms and events carry. On the wire
 * a value is {"t": type name, "v": content}, for example {"t":"int","v":5}, and null has no "v".
 * Incoming JSON goes through Decoder, which enforces type, range, size and nesting limits while it
 * builds the value; values built through the make functions are unchecked until isValid applies
 * the matching limits. toJson writes without checking. The type names, RoomValueType and the
 * alternatives of the storage variant share one numbering, and conversions between them are plain
 * casts.
 */
#include "platform/net/RoomValue.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

using Json = RoomValue::Json;

// The position is both the RoomValueType number and the variant index: "int" is entry 2, so
// RoomValueType::Int must be 2 and std::int32_t the third alternative. Reordering one list alone
// would mislabel values.
constexpr const char* kTypeNames[] = {"null",   "bool",   "int",  "long", "float",
                                      "double", "string", "vec3", "quat", "array"};

// Doubles below this round to a finite float (FLT_MAX plus half an ulp); the shortest text of
// FLT_MAX itself ("3.4028235e+38") reads back as a double slightly above FLT_MAX.
constexpr double kFloatLimit = 0x1.ffffffp+127;

std::optional<RoomValueType> typeFromName(const std::string& name) {
    for (std::size_t i = 0; i < std::size(kTypeNames); ++i) {
        if (name == kTypeNames[i]) return static_cast<RoomValueType>(i);
    }
    return std::nullopt;
}

bool isWhole(double d) {
    // The finite test matters: infinity equals its own truncation.
    return std::isfinite(d) && d == std::trunc(d);
}

// A whole number in [-2^53, 2^53] is written as an integer, so that 100.0 goes out as "100".
// Negative zero keeps its sign as "-0.0".
bool writeAsInteger(double d) {
    return isWhole(d) && std::fabs(d) <= 9007199254740992.0 && !(d == 0.0 && std::signbit(d));
}

// A non-finite number turns into null, which Decoder refuses for "double". The range test in
// writeAsInteger also guards the cast: 1e300 is whole but fits no std::int64_t.
Json doubleJson(double d) {
    if (!std::isfinite(d)) return nullptr;
    if (writeAsInteger(d)) return static_cast<std::int64_t>(d);
    return d; // the JSON writer picks the shortest text that reads back as this double
}

Json floatJson(float f) {
    if (!std::isfinite(f)) return nullptr;
    if (writeAsInteger(f)) return static_cast<std::int64_t>(f);
    // The shortest text that reads back as this float, carried as the double it spells, so the
    // writer's shortest double text is those same digits (0.1f goes out as 0.1, not 0.100000001).
    std::array<char, 64> buf{};
    // A float such as 1e20f is whole but past 2^53, so it also comes here and is spelled "1e+20".
    const auto written = std::to_chars(buf.data(), buf.data() + buf.size(), f);
    double d = 0.0;
    std::from_chars(buf.data(), written.ptr, d);
    return d;
}

bool isFiniteFloat(float f) {
    return std::isfinite(f);
}

// Takes any JSON number as a double. Large integers may be rounded to the nearest one:
// 9007199254740993 becomes 9007199254740992.
std::optional<double> numberOf(const Json& v) {
    if (v.is_number_integer() || v.is_number_unsigned() || v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d)) return d;
    }
    return std::nullopt;
}

// Integer kinds accept any JSON number that is whole and in range: to the JS peer 5 and 5.0 are
// the same number.
std::optional<std::int64_t> wholeOf(const Json& v, std::int64_t lo, std::int64_t hi) {
    if (v.is_number_unsigned()) { // before the signed test, which also holds for unsigned
        const auto u = v.get<std::uint64_t>();
        // Read as signed, 18446744073709551615 would be -1 and pass as in range.
        if (hi >= 0 && u <= static_cast<std::uint64_t>(hi)) return static_cast<std::int64_t>(u);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= lo && i <= hi) return i;
        return std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The callers' bounds are whole numbers a double holds exactly, so the comparison is
        // precise and the cast cannot overflow: 5.0 gives 5, while 5.5 and 1e300 are refused.
        if (isWhole(d) && d >= static_cast<double>(lo) && d <= static_cast<double>(hi))
            return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// Refusing at the limit before narrowing keeps the cast from giving infinity: 1e39 is refused,
// while 3.4028235e38 passes and becomes FLT_MAX. A tiny number such as 1e-60 becomes 0.
std::optional<float> floatOf(const Json& v) {
    const auto d = numberOf(v);
    if (!d || std::fabs(*d) >= kFloatLimit) return std::nullopt;
    return static_cast<float>(*d);
}

template <std::size_t N> std::optional<std::array<float, N>> floatsOf(const Json& v) {
    if (!v.is_array() || v.size() != N) return std::nullopt;
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto f = floatOf(v[i]);
        if (!f) return std::nullopt;
        out[i] = *f;
    }
    return out;
}

std::string at(const std::string& path) {
    return path.empty() ? "" : " at " + path;
}

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

struct Decoder {
    std::string error;

    std::optional<RoomValue> refuse(std::string message) {
        error = std::move(message);
        return std::nullopt;
    }

    // `depth` counts the arrays around this value, 0 at the top; `path` holds their indexes for
    // messages, such as "[2][0]". The shape is settled before the content: object, "t", field
    // count, then "v".
    std::optional<RoomValue> decode(const Json& json, int depth, const std::string& path) {
        if (!json.is_object()) return refuse("typed value" + at(path) + " is not an object");
        const auto t = json.find("t");
        if (t == json.end() || !t->is_string())
            return refuse("typed value" + at(path) + " has no text \"t\"");
        const auto type = typeFromName(t->get_ref<const std::string&>());
        if (!type) return refuse("typed value" + at(path) + " has an unknown \"t\"");
        const char* name = kTypeNames[static_cast<int>(*type)];
        const auto v = json.find("v");
        const bool hasV = v != json.end();
        // Only "t" and "v" may be present: {"t":"int","v":5,"x":1} has three fields and is
        // refused. A "null" with a "v" counts two, so it passes here and is caught just below.
        if (json.size() != (hasV ? 2u : 1u))
            return refuse("\"" + std::string(name) + "\" value" + at(path) + " has extra fields");
        if (*type == RoomValueType::Null) {
            if (hasV) return refuse("\"null\" value" + at(path) + " carries a \"v\"");
            return RoomValue();
        }
        if (!hasV) return refuse("\"" + std::string(name) + "\" value" + at(path) + " has no \"v\"");
        const std::string bad = "\"v\"" + at(path) + " does not fit \"" + name + "\"";

        switch (*type) {
        case RoomValueType::Null:
            break;
        case RoomValueType::Bool:
            if (!v->is_boolean()) return refuse(bad);
            return RoomValue::makeBool(v->get<bool>());
        case RoomValueType::Int: {
            const auto i = wholeOf(*v, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
            if (!i) return refuse(bad);
            return RoomValue::makeInt(static_cast<std::int32_t>(*i));
        }
        case RoomValueType::Long: {
            const auto i = wholeOf(*v, -RoomValue::kMaxLong, RoomValue::kMaxLong);
            if (!i) return refuse(bad);
            return RoomValue::makeLong(*i);
        }
        case RoomValueType::Float: {
            const auto f = floatOf(*v);
            if (!f) return refuse(bad);
            return RoomValue::makeFloat(*f);
        }
        case RoomValueType::Double: {
            const auto d = numberOf(*v);
            if (!d) return refuse(bad);
            return RoomValue::makeDouble(*d);
        }
        case RoomValueType::String: {
            if (!v->is_string()) return refuse(bad);
            const auto& s = v->get_ref<const std::string&>();
            if (s.size() > RoomValue::kMaxStringBytes)
                return refuse("\"string\"" + at(path) + " is over 4096 bytes");
            if (!isValidUtf8(s)) return refuse("\"string\"" + at(path) + " is not UTF-8");
            return RoomValue::makeString(s);
        }
        case RoomValueType::Vec3: {
            const auto f = floatsOf<3>(*v);
            if (!f) return refuse(bad);
            return RoomValue::makeVec3({(*f)[0], (*f)[1], (*f)[2]});
        }
        case RoomValueType::Quat: {
            const auto f = floatsOf<4>(*v);
            if (!f) return refuse(bad);
            return RoomValue::makeQuat({(*f)[0], (*f)[1], (*f)[2], (*f)[3]});
        }
        case RoomValueType::Array: {
            if (!v->is_array()) return refuse(bad);
            // Tested before descending, so recursion ends however deep the input goes. Arrays may
            // sit at depths 0 to 3; plain values inside the innermost reach depth 4.
            if (depth + 1 > RoomValue::kMaxArrayDepth)
                return refuse("\"array\"" + at(path) + " is nested deeper than 4");
            if (v->size() > RoomValue::kMaxArrayLength)
                return refuse("\"array\"" + at(path) + " holds over 4096 values");
            RoomValue::Array items;
            items.reserve(v->size());
            for (std::size_t i = 0; i < v->size(); ++i) {
                auto item = decode((*v)[i], depth + 1, path + "[" + std::to_string(i) + "]");
                // The nested call has already set `error` with the full path; refusing again would
                // overwrite it.
                if (!item) return std::nullopt;
                items.push_back(std::move(*item));
            }
            return RoomValue::makeArray(std::move(items));
        }
        }
        return refuse(bad);
    }
};

} // namespace

const char* roomValueTypeName(RoomValueType type) noexcept {
    const auto i = static_cast<std::size_t>(type);
    return i < std::size(kTypeNames) ? kTypeNames[i] : "?";
}

// The make functions name the alternative outright, so the type is the caller's choice and not a
// matter of conversions: makeLong(5) stays a "long" and differs from makeInt(5). None of them
// checks its value.
RoomValue RoomValue::makeBool(bool v) {
    return RoomValue(Storage(std::in_place_type<bool>, v));
}
RoomValue RoomValue::makeInt(std::int32_t v) {
    return RoomValue(Storage(std::in_place_type<std::int32_t>, v));
}
RoomValue RoomValue::makeLong(std::int64_t v) {
    return RoomValue(Storage(std::in_place_type<std::int64_t>, v));
}
RoomValue RoomValue::makeFloat(float v) {
    return RoomValue(Storage(std::in_place_type<float>, v));
}
RoomValue RoomValue::makeDouble(double v) {
    return RoomValue(Storage(std::in_place_type<double>, v));
}
RoomValue RoomValue::makeString(std::string v) {
    return RoomValue(Storage(std::in_place_type<std::string>, std::move(v)));
}
RoomValue RoomValue::makeVec3(RoomVec3 v) {
    return RoomValue(Storage(std::in_place_type<RoomVec3>, v));
}
RoomValue RoomValue::makeQuat(RoomQuat v) {
    return RoomValue(Storage(std::in_place_type<RoomQuat>, v));
}
RoomValue RoomValue::makeArray(Array v) {
    return RoomValue(Storage(std::in_place_type<Array>, std::move(v)));
}

RoomValueType RoomValue::type() const noexcept {
    return static_cast<RoomValueType>(value_.index());
}

// Applies Decoder's limits to a value built in code. Null, bool and int fit by their type alone
// and have no branch. On failure `error`, if given, names the place.
bool RoomValue::isValid(std::string* error) const {
    // Iterative over (value, depth, path) so the check itself cannot be driven deep.
    struct Item {
        const RoomValue* value;
        int depth;
        std::string path;
    };
    std::vector<Item> pending{{this, 0, ""}};
    while (!pending.empty()) {
        // Taken from the back, so of two bad items in one array the later one is reported, where
        // Decoder reports the earlier.
        Item item = std::move(pending.back());
        pending.pop_back();
        const Storage& s = item.value->value_;
        const std::string where = at(item.path);
        if (const auto* l = std::get_if<std::int64_t>(&s)) {
            if (*l < -kMaxLong || *l > kMaxLong)
                return fail(error, "\"long\"" + where + " is outside +-(2^53-1)");
        } else if (const auto* f = std::get_if<float>(&s)) {
            if (!isFiniteFloat(*f)) return fail(error, "\"float\"" + where + " is not finite");
        } else if (const auto* d = std::get_if<double>(&s)) {
            if (!std::isfinite(*d)) return fail(error, "\"double\"" + where + " is not finite");
        } else if (const auto* str = std::get_if<std::string>(&s)) {
            if (str->size() > kMaxStringBytes)
                return fail(error, "\"string\"" + where + " is over 4096 bytes");
            if (!isValidUtf8(*str)) return fail(error, "\"string\"" + where + " is not UTF-8");
        } else if (const auto* v3 = std::get_if<RoomVec3>(&s)) {
            if (!isFiniteFloat(v3->x) || !isFiniteFloat(v3->y) || !isFiniteFloat(v3->z))
                return fail(error, "\"vec3\"" + where + " is not finite");
        } else if (const auto* q = std::get_if<RoomQuat>(&s)) {
            if (!isFiniteFloat(q->x) || !isFiniteFloat(q->y) || !isFiniteFloat(q->z) || !isFiniteFloat(q->w))
                return fail(error, "\"quat\"" + where + " is not finite");
        } else if (const auto* a = std::get_if<Array>(&s)) {
            // Same count as in decode: the outermost array has depth 0 and gives 1, the fifth
            // level gives 5 and fails.
            if (item.depth + 1 > kMaxArrayDepth)
                return fail(error, "\"array\"" + where + " is nested deeper than 4");
            if (a->size() > kMaxArrayLength)
                return fail(error, "\"array\"" + where + " holds over 4096 values");
            // Items are held by pointer into this value, not copied; that works because nothing
            // changes the tree during the walk.
            for (std::size_t i = 0; i < a->size(); ++i)
                pending.push_back({&(*a)[i], item.depth + 1, item.path + "[" + std::to_string(i) + "]"});
        }
    }
    return true;
}

// Recursive, one level per nested array, and unchecked: run isValid first, or a NaN goes out as
// null, which fromJson refuses.
RoomValue::Json RoomValue::toJson() const {
    Json out = Json::object();
    out["t"] = roomValueTypeName(type());
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                // null has no "v"
            } else if constexpr (std::is_same_v<T, float>) {
                out["v"] = floatJson(v);
            } else if constexpr (std::is_same_v<T, double>) {
                out["v"] = doubleJson(v);
            } else if constexpr (std::is_same_v<T, RoomVec3>) {
                out["v"] = Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)});
            } else if constexpr (std::is_same_v<T, RoomQuat>) {
                out["v"] = Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z), floatJson(v.w)});
            } else if constexpr (std::is_same_v<T, Array>) {
                Json items = Json::array();
                for (const auto& item : v)
                    items.push_back(item.toJson());
                out["v"] = std::move(items);
            } else {
                out["v"] = v;
            }
        },
        value_);
    return out;
}

std::optional<RoomValue> RoomValue::fromJson(const Json& json, std::string& error) {
    Decoder decoder;
    auto value = decoder.decode(json, 0, "");
    if (!value) error = std::move(decoder.error);
    return value;
}

// The variant compares the alternative first, so int 5 and long 5 differ. A double holding NaN is
// unequal even to itself.
bool operator==(const RoomValue& a, const RoomValue& b) {
    return a.value_ == b.value_;
}

// Linear search, first match wins. The pointer leads into `props` and is lost with any change that
// moves or removes the entry.
const RoomValue* findRoomProperty(const RoomProperties& props, const std::string& key) noexcept {
    for (const auto& [k, v] : props) {
        if (k == key) return &v;
    }
    return nullptr;
}

// Decodes each code point and checks it, rather than only the byte pattern. The lead byte gives
// the number of bytes that follow and the top bits: C2 A9 has one, and 02 shifted left by 6 plus
// 29 (hex) gives A9. Empty text is valid.
bool isValidUtf8(const std::string& text) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Must come before the loop reads p[i]: a lone E2 at the end leaves 1 byte where 3 are
        // needed.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin holds the smallest code point that needs each length: C0 80 decodes to 0, below
        // 0x80, so it is refused as an overlong form.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

} // namespace platform
