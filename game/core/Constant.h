#pragma once
#include "engine/scene/Singleton.h"

namespace game {

/// The table's shared tuning values; one per match scene, reachable through `Inst`.
class Constant : public engine::Singleton<Constant> {
  public:
    /// Ball radius (aim line, cue-ball contact point).
    float _ballRedius = 0.25f;
    /// Cue-ball speed share after a near-full hit at an impact speed of at most 10.
    float min_CueForceFactor = 0.3f;
    /// The same above an impact speed of 10.
    float avg_CueForceFactor = 0.5f;
    /// Cue-ball speed share after any other hit.
    float max_CueForceFactor = 0.7f;
    /// Object-ball speed share after a cue-ball hit.
    float otherBallForceFactor = 0.7f;
    /// Ball-on-ball velocity transfer; written by the match controller whenever the table rests.
    float ballToBallForceFactor = 0.0f;
    /// Strike speed per unit of power when the aim meets a cushion or a pocket first.
    float StickForceFactor_Border = 40.0f;
    /// Strike speed per unit of power when the aim meets a ball first.
    float StickForceFactor_Ball = 40.0f;

    void onAwake() override;
};

} // namespace game
