#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Singleton.h"
#include "game/multiplayer/RoomEvents.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

/// The cue stick: turns about the cue ball as the finger slides over the table, and draws back
/// along its own axis as the power widget is pulled. On the watcher's device it follows the
/// shooter's stick through the "for opponent" operations.
class StickController : public engine::Singleton<StickController> {
  public:
    /// Length of a full pull, in world units along the stick's axis.
    static constexpr float kPullLength = 5.0f;

    /// The stick's pivot ("StickTrans"); its forward is the aim direction.
    engine::GameObject* StickTrans = nullptr;
    /// The pull line: the stick's position with no power, and with full power.
    engine::Vector3 stickStartPos{};
    engine::Vector3 stickEndPos{};
    /// A power drag is in progress: the stick neither follows the cue ball nor turns.
    bool IsStickPulling = false;
    /// Aim sensitivity multiplier (scene data).
    float CueSenstivity = 1.0f;
    /// No rotation step is in progress.
    bool canCheckAnotherCueRotation = true;
    /// The next rotation step belongs to a fresh touch and is skipped.
    bool isFirstTouch = false;
    /// A finger is down on the screen.
    bool displayTouched = false;
    /// The pointer's world position at the last rotation step.
    engine::Vector3 touchMousePos{};

    void deserialize(engine::FieldReader& f) override;
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// Records the pull line from where the stick stands now.
    void SetStickPositionValue();
    /// Draws the stick back along the pull line; `value` is clamped to [0, 1].
    void PullStickBasedOnUserInput(float value);
    /// Room event: the shooter's aim. Turns the aiming body and the pivot to it.
    void RotateOponentStick(engine::Quaternion rotation);
    /// Room event: places the stick on the given pull line.
    void TableStickPullForOpponent(engine::Vector3 start, engine::Vector3 end, float value);

    /// The aiming body "DummyCueBall" (looked up on first use).
    [[nodiscard]] engine::GameObject* dummyCueBall();

  private:
    engine::Sequence RotationStep();
    void faceDummy();

    engine::GameObject* dummy_ = nullptr;
    /// The opponent's room events this component acts on, while enabled.
    std::vector<RoomSubscription> roomEvents_;
};

} // namespace game
