#pragma once
// What the match rules ask of the balls outside the shot's own bookkeeping: where the cue ball is,
// whether it is on its way down, which balls are still in play. The rules declare it here and the
// table defines it (game/table/MatchTable.cpp), so these rules files need no ball header. Without a
// cue ball each question answers as for a cue ball that is not there.
#include "engine/math/Vector3.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {
class Ball;
}

namespace game::match_table {

/// Where the cue ball is; nothing without one.
[[nodiscard]] std::optional<engine::Vector3> cueBallPosition();
/// Where the cue ball is; the cue ball must be in the scene.
[[nodiscard]] engine::Vector3 requiredCueBallPosition();
/// The cue ball has entered a pocket mouth (its pot may still follow).
[[nodiscard]] bool cueBallInPocketMouth();
/// The cue ball is in the scene, neither in a pocket mouth nor potted.
[[nodiscard]] bool cueBallOnCloth();
/// The cue ball forgets what it touched in the last shot.
void clearCueContacts();
/// `ball` is on its own way into a pocket here (an object ball on its pocket path, or the cue ball in
/// a pocket mouth): a snapshot from the other table leaves it alone.
[[nodiscard]] bool onItsWayDown(const engine::GameObject& ball);

/// An object ball still on the table.
struct BallInPlay {
    std::string name;
    engine::Vector3 position;
};
/// Those of `balls` not potted and active in the scene, in their order.
[[nodiscard]] std::vector<BallInPlay> ballsInPlay(const std::vector<Ball*>& balls);

} // namespace game::match_table
