#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

/// Three single-precision components; the room wire's "vec3".
struct RoomVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const RoomVec3&) const = default;
};

/// A rotation as four single-precision components; the room wire's "quat".
struct RoomQuat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    bool operator==(const RoomQuat&) const = default;
};

/// The kinds a room value can hold, one per wire tag.
enum class RoomValueType { Null, Bool, Int, Long, Float, Double, String, Vec3, Quat, Array };

/// The wire tag of a kind ("null", "bool", "int", ...).
[[nodiscard]] const char* roomValueTypeName(RoomValueType type) noexcept;

/// A typed value of room properties and event payloads. The type travels with the value, so the
/// other client reads back exactly the kind that was written (an int stays an int).
class RoomValue {
  public:
    using Json = nlohmann::ordered_json;
    using Array = std::vector<RoomValue>;

    static constexpr std::size_t kMaxStringBytes = 4096;
    static constexpr std::size_t kMaxArrayLength = 4096;
    static constexpr int kMaxArrayDepth = 4; ///< arrays inside arrays, the outermost counted
    static constexpr std::int64_t kMaxLong = (std::int64_t{1} << 53) - 1; ///< largest exact JS integer

    /// A null value ("none" payload).
    RoomValue() = default;

    [[nodiscard]] static RoomValue makeBool(bool v);
    [[nodiscard]] static RoomValue makeInt(std::int32_t v);
    [[nodiscard]] static RoomValue makeLong(std::int64_t v);
    [[nodiscard]] static RoomValue makeFloat(float v);
    [[nodiscard]] static RoomValue makeDouble(double v);
    [[nodiscard]] static RoomValue makeString(std::string v);
    [[nodiscard]] static RoomValue makeVec3(RoomVec3 v);
    [[nodiscard]] static RoomValue makeQuat(RoomQuat v);
    [[nodiscard]] static RoomValue makeArray(Array v);

    [[nodiscard]] RoomValueType type() const noexcept;
    [[nodiscard]] bool isNull() const noexcept { return type() == RoomValueType::Null; }

    /// The held value when it is of kind T (bool, std::int32_t, std::int64_t, float, double,
    /// std::string, RoomVec3, RoomQuat, Array), else null.
    template <class T> [[nodiscard]] const T* as() const noexcept { return std::get_if<T>(&value_); }

    /// Checks what the wire refuses: non-finite numbers, a long outside the exact JS range, text
    /// over 4096 bytes or not UTF-8, arrays longer than 4096 or nested deeper than 4.
    /// `error` (when given) says what and where; it never quotes the value itself.
    [[nodiscard]] bool isValid(std::string* error = nullptr) const;

    /// The wire form {"t": tag, "v": value}; "v" is absent for null. Floats are written in their
    /// shortest single-precision form and whole doubles without ".0". Meant for valid values;
    /// a non-finite number would be written as null.
    [[nodiscard]] Json toJson() const;

    /// Reads and fully checks the wire form; an unknown tag, a missing, extra or ill-fitting
    /// field, or a broken limit gives nullopt and the reason in `error` (without the content).
    [[nodiscard]] static std::optional<RoomValue> fromJson(const Json& json, std::string& error);

    friend bool operator==(const RoomValue& a, const RoomValue& b);

  private:
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                                 RoomVec3, RoomQuat, Array>;
    explicit RoomValue(Storage v) : value_(std::move(v)) {}

    Storage value_;
};

/// One room property: a key and its value.
using RoomProperty = std::pair<std::string, RoomValue>;
/// Room properties in the order they were set; the order is part of what the room keeps.
using RoomProperties = std::vector<RoomProperty>;

/// The value under `key`, or null when absent.
[[nodiscard]] const RoomValue* findRoomProperty(const RoomProperties& props, const std::string& key) noexcept;

/// True when `text` is well-formed UTF-8.
[[nodiscard]] bool isValidUtf8(const std::string& text) noexcept;

} // namespace platform
