/*
 * Routes each match event to the receivers subscribed to its code. The code's number picks a
 * channel in one table for the whole process. Adding a receiver yields a move-only handle with the
 * code and channel id, and dropping that handle takes the receiver off again.
 */
#include "game/multiplayer/RoomEvents.h"

#include "engine/scene/Event.h"

#include <array>
#include <cassert>

using engine::Event;

namespace game {

namespace {

using Channel = Event<const RoomPayload::Args&>;

// One channel per code. Subscribers are components of this process, so one set serves every app.
std::array<Channel, std::size(kRoomEvents)>& channels() {
    static std::array<Channel, std::size(kRoomEvents)> all;
    return all;
}

Channel& channel(RoomCode code) {
    return channels()[static_cast<std::size_t>(code)];
}

} // namespace

RoomSubscription::RoomSubscription(RoomSubscription&& other) noexcept
    : code_(other.code_), id_(std::exchange(other.id_, 0)) {}

RoomSubscription& RoomSubscription::operator=(RoomSubscription&& other) noexcept {
    if (this != &other) {
        // The old subscription ends first; overwriting its id would leave that receiver on the
        // channel with no handle to remove it.
        reset();
        code_ = other.code_;
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

RoomSubscription::~RoomSubscription() {
    reset();
}

void RoomSubscription::reset() noexcept {
    // The id is zeroed as it is handed over, so a second reset, or destruction after one, does
    // nothing.
    if (id_ != 0) RoomEvents::remove(code_, std::exchange(id_, 0));
}

RoomSubscription RoomEvents::add(RoomCode code, Receiver receiver) {
    return RoomSubscription(code, channel(code).subscribe(std::move(receiver)));
}

void RoomEvents::remove(RoomCode code, std::uint64_t id) noexcept {
    channel(code).unsubscribe(id);
}

bool RoomEvents::hasSubscriber(RoomCode code) {
    return channel(code).hasListeners();
}

void RoomEvents::deliver(RoomCode code, const RoomPayload::Args& args) {
    // Receivers read the variant by the code's kind, and std::get throws on another alternative.
    assert(args.index() == static_cast<std::size_t>(kRoomEvents[static_cast<std::size_t>(code)].payload));
    channel(code).raise(args);
}

} // namespace game
