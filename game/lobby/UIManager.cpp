/*
 * Keeps the list of open screens and hides them by setting their scale to zero. The pointers are
 * borrowed: removing an entry does not destroy the screen.
 */
#include "game/lobby/UIManager.h"

#include "engine/scene/GameObject.h"

namespace game {

namespace {
void hide(engine::GameObject* screen) {
    // A listed screen may be null or already destroyed, so both are checked before its transform
    // is touched.
    if (screen && !screen->isDestroyed()) screen->transform().setLocalScale(engine::Vector3::zero());
}
} // namespace

void UIManager::AddLastOpenScreen(engine::GameObject* lastOpenScreen) {
    if (!lastOpenScreen) return;
    if (!AllOpenScreens.empty() && AllOpenScreens.back() &&
        AllOpenScreens.back()->name() == lastOpenScreen->name())
        return;
    AllOpenScreens.push_back(lastOpenScreen);
}

void UIManager::RemoveLastOpenScreen() {
    if (AllOpenScreens.empty()) return;
    AllOpenScreens.pop_back();
    if (!AllOpenScreens.empty()) hide(AllOpenScreens.back());
}

void UIManager::CloseAllOpenScreen() {
    for (engine::GameObject* screen : AllOpenScreens)
        hide(screen);
    AllOpenScreens.clear();
}

} // namespace game
