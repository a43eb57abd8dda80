#pragma once
// What the match screens ask of the room and tell it: the seats of the table, the kind of play,
// the opponent's presence, the end of the match's room data and of a rejoin. The match screens
// declare it here and the room side defines it (game/multiplayer/ScreenRoom.cpp), so no match
// screen needs a room header. Without the table controller or the room manager (tools, tests of a
// screen alone) each call does nothing, the seats are none and the table is a practice table.
#include <string>
#include <vector>

namespace game::screen_room {

/// One seat at the table, as the room listed it.
struct Seat {
    std::string id;
    std::string name;
    std::string picture;
    double chips = 0;
    int index = -1;
};

/// The seats of the table now played, in the room's order.
[[nodiscard]] std::vector<Seat> seats();
/// The table is played in practice (so is a screen without the table controller).
[[nodiscard]] bool isPractice();
/// The next table is a cash table again.
void backToCash();
/// The opponent is still in the room.
[[nodiscard]] bool opponentInRoom();
/// The match's room data goes (the room is left).
void clearRoomData();
/// A rejoin still under way ends: its screen and the loading screen close.
void endRejoin();

} // namespace game::screen_room
