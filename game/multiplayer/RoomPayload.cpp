/*
 * Translates event arguments between their C++ tuples and the room's wire values, keeping no
 * state. Encoding visits the variant and lets the tuple type choose the wire form. Decoding starts
 * from the expected kind, checks the value's shape and each element's type, and builds the
 * matching alternative only when all of it fits. Both directions must keep the same element order,
 * and a kind's number must equal its index in the variant.
 */
#include "game/multiplayer/RoomPayload.h"

#include "platform/net/RoomValue.h"

namespace game {

namespace {

using platform::RoomValue;
using platform::RoomVec3;
using K = RoomPayloadKind;

RoomValue vec(engine::Vector3 v) {
    return RoomValue::makeVec3({v.x, v.y, v.z});
}
engine::Vector3 toVector(const RoomVec3& v) {
    return {v.x, v.y, v.z};
}

// Null for a non-array and for any other length, so a caller holding a pointer may index below
// `size` without a further check.
const RoomValue::Array* arrayOf(const RoomValue& v, std::size_t size) {
    const auto* a = v.as<RoomValue::Array>();
    return a && a->size() == size ? a : nullptr;
}

// Picks the alternative by the kind's index rather than by type, so the result's index always
// equals the kind that was asked for.
template <RoomPayloadKind Kind, class... T> std::optional<RoomPayload::Args> args(T... values) {
    return RoomPayload::Args{std::in_place_index<RoomPayload::indexOf<Kind>>, std::move(values)...};
}

// The overload follows from the tuple type alone: two kinds sharing one tuple would get the same
// wire form.
struct Encoder {
    RoomValue operator()(const std::tuple<>&) const { return RoomValue(); }
    RoomValue operator()(const std::tuple<bool>& a) const { return RoomValue::makeBool(std::get<0>(a)); }
    RoomValue operator()(const std::tuple<int>& a) const { return RoomValue::makeInt(std::get<0>(a)); }
    RoomValue operator()(const std::tuple<float>& a) const { return RoomValue::makeFloat(std::get<0>(a)); }
    RoomValue operator()(const std::tuple<engine::Vector3>& a) const { return vec(std::get<0>(a)); }
    RoomValue operator()(const std::tuple<engine::Quaternion>& a) const {
        const engine::Quaternion& q = std::get<0>(a);
        return RoomValue::makeQuat({q.x, q.y, q.z, q.w});
    }
    RoomValue operator()(const std::tuple<std::string, std::string>& a) const {
        return RoomValue::makeArray(
            {RoomValue::makeString(std::get<0>(a)), RoomValue::makeString(std::get<1>(a))});
    }
    // The count is not checked here: a sender must supply a non-empty multiple of three, since
    // decode takes nothing else.
    RoomValue operator()(const std::tuple<std::vector<engine::Vector3>>& a) const {
        RoomValue::Array values;
        values.reserve(std::get<0>(a).size());
        for (const auto& v : std::get<0>(a))
            values.push_back(vec(v));
        return RoomValue::makeArray(std::move(values));
    }
    RoomValue operator()(const std::tuple<engine::Vector3, float>& a) const {
        return RoomValue::makeArray({vec(std::get<0>(a)), RoomValue::makeFloat(std::get<1>(a))});
    }
    RoomValue operator()(const std::tuple<engine::Vector3, engine::Vector3, float>& a) const {
        return RoomValue::makeArray(
            {vec(std::get<0>(a)), vec(std::get<1>(a)), RoomValue::makeFloat(std::get<2>(a))});
    }
};

} // namespace

RoomValue RoomPayload::encode(const Args& a) {
    return std::visit(Encoder{}, a);
}

std::optional<RoomPayload::Args> RoomPayload::decode(RoomPayloadKind kind, const RoomValue& value) {
    switch (kind) {
    case K::None:
        // This kind carries no arguments, so a value that does hold something is refused rather
        // than ignored.
        if (value.isNull()) return args<K::None>();
        break;
    case K::Bool:
        if (const bool* b = value.as<bool>()) return args<K::Bool>(*b);
        break;
    case K::Int:
        if (const auto* i = value.as<std::int32_t>()) return args<K::Int>(int{*i});
        break;
    case K::Float:
        if (const float* f = value.as<float>()) return args<K::Float>(*f);
        break;
    case K::Vec3:
        if (const auto* v = value.as<RoomVec3>()) return args<K::Vec3>(toVector(*v));
        break;
    case K::Quat:
        if (const auto* q = value.as<platform::RoomQuat>())
            return args<K::Quat>(engine::Quaternion{q->x, q->y, q->z, q->w});
        break;
    case K::UserIdAndName: {
        const auto* a = arrayOf(value, 2);
        // A failed array check passes on as null pointers, so the one test below covers wrong
        // length and wrong element types alike.
        const std::string* id = a ? (*a)[0].as<std::string>() : nullptr;
        const std::string* name = a ? (*a)[1].as<std::string>() : nullptr;
        if (id && name) return args<K::UserIdAndName>(*id, *name);
        break;
    }
    case K::BallSnapshot: {
        const auto* a = value.as<RoomValue::Array>();
        // Six elements pass (6 % 3 is 0) and seven do not; an empty array needs its own test
        // because 0 % 3 is 0 too.
        if (!a || a->empty() || a->size() % 3 != 0) break;
        std::vector<engine::Vector3> snapshot;
        snapshot.reserve(a->size());
        for (const auto& e : *a) {
            const auto* v = e.as<RoomVec3>();
            // One element of another type rejects the whole snapshot; what was read so far is
            // discarded, so no receiver gets a partial table.
            if (!v) return std::nullopt;
            snapshot.push_back(toVector(*v));
        }
        return args<K::BallSnapshot>(std::move(snapshot));
    }
    case K::Vec3AndFloat: {
        const auto* a = arrayOf(value, 2);
        const auto* pos = a ? (*a)[0].as<RoomVec3>() : nullptr;
        const float* pull = a ? (*a)[1].as<float>() : nullptr;
        if (pos && pull) return args<K::Vec3AndFloat>(toVector(*pos), *pull);
        break;
    }
    case K::TwoVec3AndFloat: {
        // The order is start, end, pull, as the encoder writes it. Swapping the two vectors on one
        // side would still decode, with the ends exchanged.
        const auto* a = arrayOf(value, 3);
        const auto* start = a ? (*a)[0].as<RoomVec3>() : nullptr;
        const auto* end = a ? (*a)[1].as<RoomVec3>() : nullptr;
        const float* pull = a ? (*a)[2].as<float>() : nullptr;
        if (start && end && pull) return args<K::TwoVec3AndFloat>(toVector(*start), toVector(*end), *pull);
        break;
    }
    }
    // Each failed check that breaks out of the switch ends here, as does a kind outside the
    // enumerators.
    return std::nullopt;
}

// The results are string literals, so a caller may keep the pointer and never frees it.
const char* RoomPayload::describe(RoomPayloadKind kind) noexcept {
    switch (kind) {
    case K::None:
        return "none";
    case K::Bool:
        return "bool";
    case K::Int:
        return "int";
    case K::Float:
        return "float";
    case K::Vec3:
        return "vec3";
    case K::Quat:
        return "quat";
    case K::UserIdAndName:
        return "an array of 2 strings";
    case K::BallSnapshot:
        return "an array of 3 x N vec3";
    case K::Vec3AndFloat:
        return "an array of vec3 and float";
    case K::TwoVec3AndFloat:
        return "an array of vec3, vec3 and float";
    }
    // Reached only by a number outside the listed kinds. Without a default label, a compiler can
    // warn when a new kind has no case.
    return "?";
}

} // namespace game
