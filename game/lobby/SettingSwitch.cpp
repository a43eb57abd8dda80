/*
 * Works out a switch's state from its button sprites and writes that state back as sprites and
 * stored text. The two sprite mappings must stay mirror images: `show` writes the names that
 * `shownState` later reads.
 */
#include "game/lobby/SettingSwitch.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/lobby/AudioManager.h"
#include "platform/prefs/SettingsStore.h"

namespace game {

std::optional<bool> SettingSwitch::shownState(const engine::Image* pressed, bool isOnButton) {
    if (!pressed) return std::nullopt;
    const std::string& s = pressed->spriteName();
    if (isOnButton) {
        if (s == kOnSelected) return true;
        if (s == kOnUnselected) return false;
    } else {
        // The Off button reads in reverse: "off_unselected" means the setting is on.
        if (s == kOffUnselected) return true;
        if (s == kOffSelected) return false;
    }
    // An unrecognised sprite gives no state, so callers can ignore the press.
    return std::nullopt;
}

void SettingSwitch::show(engine::Image* on, engine::Image* off, bool state) {
    if (on) on->setSprite(state ? kOnSelected : kOnUnselected);
    if (off) off->setSprite(state ? kOffUnselected : kOffSelected);
}

void SettingSwitch::store(const char* key, bool value) {
    // Saved as text, so a reader must compare strings.
    platform::SettingsStore::instance().setString(key, value ? "True" : "False");
}

void SettingSwitch::click() {
    if (AudioManager::Inst) AudioManager::Inst->PlayClickSound();
}

engine::Image* SettingSwitch::imageNamed(engine::GameObject& root, const std::string& name) {
    engine::GameObject* g = root.findDescendant(name);
    return g ? g->getComponent<engine::Image>() : nullptr;
}

} // namespace game
