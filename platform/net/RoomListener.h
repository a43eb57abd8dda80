#pragma once

#include "platform/net/RoomActor.h"
#include "platform/net/RoomDisconnectCause.h"
#include "platform/net/RoomInfo.h"
#include "platform/net/RoomValue.h"

#include <cstdint>
#include <string>

namespace platform {

/// Receives what the room service reports, always on the owner thread. Every method does nothing
/// unless overridden. The client's state is already updated when a method runs, and a method may
/// call the client again (for example create a room from `joinRandomFailed`).
class RoomListener {
  public:
    virtual ~RoomListener() = default;

    /// The service accepted the identity.
    virtual void connected() {}
    /// Ready for lobby and room operations.
    virtual void connectedToMaster() {}
    virtual void joinedLobby() {}
    /// No open, visible, not-full room matched the expected properties.
    virtual void joinRandomFailed(const std::string& /*message*/) {}
    /// The room name was taken.
    virtual void createRoomFailed(const std::string& /*message*/) {}
    /// This client made the room; `joinedRoom` follows.
    virtual void createdRoom(const RoomInfo& /*room*/) {}
    /// This client is in `room` (after a create, a random join or a rejoin).
    virtual void joinedRoom(const RoomInfo& /*room*/) {}
    /// The last room could not be rejoined (gone, or this user no longer in it).
    virtual void rejoinFailed(const std::string& /*message*/) {}
    virtual void playerEntered(const RoomActor& /*actor*/) {}
    /// Another player left for good (`inactive` false, already removed from the room) or dropped
    /// and is kept for a rejoin (`inactive` true).
    virtual void playerLeft(const RoomActor& /*actor*/, bool /*inactive*/) {}
    /// An inactive player is back.
    virtual void playerReturned(const RoomActor& /*actor*/) {}
    /// This client left its room.
    virtual void leftRoom() {}
    /// Another player of the room raised an event; a null `value` when it carried no payload.
    virtual void event(std::uint8_t /*code*/, const RoomValue& /*value*/, int /*senderActorNr*/) {}
    /// The connection ended; it stays down until the next connect or rejoin.
    virtual void disconnected(RoomDisconnectCause /*cause*/) {}
    /// The service refused an operation (`op` is its wire name, "connect", "raise", ...).
    virtual void error(const std::string& /*op*/, const std::string& /*message*/) {}
};

} // namespace platform
