#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

/// The match screen.
/// Declared with the members the shot controls use; its own issue fills it in.
class PlayingUI : public engine::Behaviour {
public:
    static inline PlayingUI* Inst = nullptr;

    /// The spin panel; open while its scale is not zero.
    engine::GameObject* CueAdjuster = nullptr;

    void awake() override;
    void onDestroy() override;
    void deserialize(engine::FieldReader& f) override;

    /// Shows (scale one) or hides (scale zero) the spin panel.
    virtual void OpenCueAdjuster(engine::Vector3 scale);
    /// Whether the spin panel is open.
    [[nodiscard]] bool IsCueAdjusterOpen() const;
};

} // namespace game
