#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

/// A ball's drop shadow: an object of its own under "Balls" that follows the ball every frame and
/// shows only while the ball does.
class FakeShadowController : public engine::Behaviour {
  public:
    /// The built-in resource the shadow is made from (a template, or else a sprite).
    static constexpr const char* kShadowResource = "sprites/playing_eightballpool/FakeShadow";
    /// Shadow size across, world units (a ball is 0.5).
    static constexpr float kShadowSize = 0.6f;

    /// The shadow's offset from the ball centre: on the cloth, a little towards the lower right of
    /// the top-down view.
    engine::Vector3 offset{0.05f, -0.245f, -0.06f};

    /// The shadow object (null before the ball starts, or when the resource is missing).
    [[nodiscard]] engine::GameObject* shadow() const { return shadow_; }

    void deserialize(engine::FieldReader& f) override;
    void start() override;
    void lateUpdate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void follow();
    engine::GameObject* createShadow();

    engine::GameObject* shadow_ = nullptr;
};

} // namespace game
