/*
 * Shared helpers for the login screens that accept missing objects, texts, images and managers by
 * doing nothing, so callers can pass on the result of a failed lookup unchecked.
 */
#include "game/account/LoginWidgets.h"

#include "engine/assets/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/UIManager.h"
#include "platform/log/Log.h"

namespace game::LoginWidgets {

void setText(engine::Text* text, const std::string& value) {
    if (text) text->setText(value);
}

void show(engine::GameObject* obj, bool shown) {
    // Only the scale changes; the object is not deactivated here, so a screen's close method has
    // to cancel its own pending work.
    if (obj) obj->transform().setLocalScale(shown ? engine::Vector3::one() : engine::Vector3::zero());
}

void openOnStack(engine::GameObject& screen) {
    show(&screen, true);
    if (UIManager::Inst) UIManager::Inst->AddLastOpenScreen(&screen);
}

void closeOnStack(engine::GameObject& screen) {
    show(&screen, false);
    // This pops the top entry without naming a screen, so `screen` should be the one on top.
    if (UIManager::Inst) UIManager::Inst->RemoveLastOpenScreen();
}

// With six boxes and "123" typed, the boxes show 1, 2, 3, -, -, -. Characters beyond the last box
// are not shown.
void showOtp(engine::GameObject* parent, std::string_view typed) {
    if (!parent) return;
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* box = parent->child(i);
        engine::GameObject* digit = box->childCount() > 0 ? box->child(0) : nullptr;
        auto* text = digit ? digit->getComponent<engine::Text>() : nullptr;
        if (text) text->setText(i < typed.size() ? std::string(1, typed[i]) : "-");
    }
}

void playClick() {
    if (AudioManager::Inst) AudioManager::Inst->PlayClickSound();
}

void setButtonSprite(engine::GameObject* button, std::string_view folder, const std::string& sprite) {
    auto* image = button ? button->getComponent<engine::Image>() : nullptr;
    if (!image) return;
    // Checked first so that an unknown name leaves the current picture in place.
    if (!engine::Resources::loadSprite(std::string(folder) + sprite)) {
        platform::Log::error("no built-in sprite " + std::string(folder) + sprite);
        return;
    }
    image->setSprite(sprite);
}

} // namespace game::LoginWidgets
