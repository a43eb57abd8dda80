#pragma once
// What the match rules tell the room and ask of it: the turn hand-over, the shot's snapshots, the
// groups for a later rejoin. The rules declare it here and the room side defines it
// (game/multiplayer/MatchRoom.cpp), so no rules file needs a room header. Without a room (practice,
// tests of the rules alone) each call does nothing and each question answers false.
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace game::match_room {

/// The room manager is loaded.
[[nodiscard]] bool inRoom();
/// The shooter's strike has reached the opponent.
[[nodiscard]] bool dataSent();
/// The opponent has left the room for now.
[[nodiscard]] bool opponentAway();
/// The opponent's replay of the shot has come to rest.
[[nodiscard]] bool opponentBallsStopped();

/// One snapshot of the moving table for the opponent's replay.
void sendBallValues(const std::vector<engine::Vector3>& snapshot);
/// The groups were decided by `ballNum` going down.
void tellDecideBall(int ballNum);
/// The opponent plays next (`cueBallMovable`: with the ball in hand).
void passTurn(bool cueBallMovable);
/// This client plays again (`cueBallMovable`: with the ball in hand).
void keepTurn(bool cueBallMovable);
/// The match is over for this client: the room's data goes.
void clearRoomData();
/// Shows the ball-in-hand notice after `wait` seconds.
void startBallInHandNotice(float wait);
/// This client's shot starts: the room plays its side of it.
void shotMyTurn();
/// The player took the turn: the next exchange sets it anew.
void turnTaken();

/// A rejoined match puts its table back from the rejoin reply.
void setRejoinedTable();
/// Both players came back at once: resumes on the rejoin reply's table; false when there is none.
[[nodiscard]] bool resumeOnRejoinReply();
/// Who owns which group, kept for a rejoin.
void setGroupOwners(const std::string& solidUserId, const std::string& stripesUserId);

} // namespace game::match_room
