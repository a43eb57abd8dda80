#pragma once
#include "engine/scene/Singleton.h"

namespace engine {
class GameObject;
}

namespace game {

/// The cue screen of the dashboard: a scrolling list of cues ("Content_Cues") in a panel that
/// scales in. The list's content is scene data; nothing is chosen from it.
class Cues : public engine::Singleton<Cues> {
  public:
    /// The panel that scales in when the screen opens.
    engine::GameObject* Popup = nullptr;

    void deserialize(engine::FieldReader& f) override;
    void onAwake() override;

    /// Scrolls the list back to its top, shows the screen and scales the panel in.
    void OpenCueScreen();
    /// Click sound, then hides the screen.
    void CloseCueScreen();

    [[nodiscard]] bool IsShown() const;
};

} // namespace game
