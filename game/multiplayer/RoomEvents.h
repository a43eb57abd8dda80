#pragma once
#include "game/multiplayer/RoomEventTable.h"
#include "game/multiplayer/RoomPayload.h"

#include <cstdint>
#include <functional>
#include <tuple>
#include <utility>
#include <variant>

namespace game {

/// Holds one component's subscription to one match event code; unsubscribes when reset, reassigned
/// or destroyed. Receivers keep theirs while enabled.
class RoomSubscription {
  public:
    RoomSubscription() = default;
    RoomSubscription(RoomSubscription&& other) noexcept;
    RoomSubscription& operator=(RoomSubscription&& other) noexcept;
    RoomSubscription(const RoomSubscription&) = delete;
    RoomSubscription& operator=(const RoomSubscription&) = delete;
    ~RoomSubscription();

    /// Unsubscribes now.
    void reset() noexcept;
    [[nodiscard]] explicit operator bool() const noexcept { return id_ != 0; }

  private:
    friend class RoomEvents;
    RoomSubscription(RoomCode code, std::uint64_t id) : code_(code), id_(id) {}

    RoomCode code_ = RoomCode::Hello;
    std::uint64_t id_ = 0;
};

/// The one way in for the other client's match events.
///
/// A component subscribes to the codes it acts on when it is enabled and drops the handles when
/// disabled:
///
///     using E = RoomEvents;
///     roomEvents_.push_back(E::subscribe<RoomCode::MouseUp, &MouseController::MouseUpForOpponent>(this));
///
/// The room manager checks the role and the payload kind of each received code (kRoomEvents) and
/// calls its subscribers with the decoded arguments; it knows none of them. Main thread only. A
/// receiver subscribed while an event is delivered hears the next one; one unsubscribed meanwhile
/// (its component destroyed by an earlier receiver, say) is not called any more.
class RoomEvents {
  public:
    /// `receiver` is called with the arguments of code `C` (RoomPayload::ArgsOf<C>).
    template <RoomCode C, class F> [[nodiscard]] static RoomSubscription subscribe(F receiver) {
        return add(C, [receiver = std::move(receiver)](const RoomPayload::Args& args) {
            std::apply(receiver, std::get<RoomPayload::indexOf<kRoomEvent<C>.payload>>(args));
        });
    }
    /// `Method` of `object` is called with the arguments of code `C`.
    template <RoomCode C, auto Method, class R> [[nodiscard]] static RoomSubscription subscribe(R* object) {
        return subscribe<C>([object](const auto&... args) { (object->*Method)(args...); });
    }

    /// Some component listens to `code`.
    [[nodiscard]] static bool hasSubscriber(RoomCode code);
    /// Calls the subscribers of `code`, oldest first; `args` must be of the code's kind.
    static void deliver(RoomCode code, const RoomPayload::Args& args);

  private:
    friend class RoomSubscription;
    using Receiver = std::function<void(const RoomPayload::Args&)>;
    static RoomSubscription add(RoomCode code, Receiver receiver);
    static void remove(RoomCode code, std::uint64_t id) noexcept;
};

} // namespace game
