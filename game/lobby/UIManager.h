#pragma once
#include "engine/scene/Singleton.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

/// The stack of open full-screen pop-ups, oldest first: a screen that opens pushes itself, one
/// that closes pops itself and hides the one under it.
class UIManager : public engine::Singleton<UIManager> {
  public:
    std::vector<engine::GameObject*> AllOpenScreens;

    /// Pushes `lastOpenScreen` unless the top already has its object name.
    void AddLastOpenScreen(engine::GameObject* lastOpenScreen);
    /// Removes the top; the one now on top, if any, is hidden (scale 0) and stays listed.
    void RemoveLastOpenScreen();
    /// Hides every listed screen, oldest first, and empties the list.
    void CloseAllOpenScreen();

  protected:
    void onDestroyed() override { AllOpenScreens.clear(); }
};

} // namespace game
