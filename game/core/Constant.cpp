#include "game/core/Constant.h"

namespace game {

void Constant::onAwake() {
    // Fixed by design, not by scene data: both clients of a match must play with the same values.
    _ballRedius = 0.25f;
    min_CueForceFactor = 0.3f;
    avg_CueForceFactor = 0.5f;
    max_CueForceFactor = 0.7f;
    otherBallForceFactor = 0.7f;
    StickForceFactor_Border = 40.0f;
    StickForceFactor_Ball = 40.0f;
}

} // namespace game
