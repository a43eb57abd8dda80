#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

/// The in-match settings menu.
/// Declared with the members the shot controls read; its own issue fills it in.
class PlayingSetting : public engine::Behaviour {
public:
    static inline PlayingSetting* Inst = nullptr;

    /// The menu is shown.
    bool IsOpen = false;
    /// The pointer is over the menu's panel.
    bool IsPointerOnBackPopUp = false;

    void awake() override;
    void onDestroy() override;

    /// Closes the menu when it is shown.
    virtual void CheckAndClosePopUp();
};

} // namespace game
