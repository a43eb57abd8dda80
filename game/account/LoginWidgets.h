#pragma once
#include "engine/scene/GameObject.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace game {

/// Small screen chores the login scene's screens share.
namespace LoginWidgets {

/// The first T on the descendant of `root` named `name`, or nullptr.
template <class T> T* found(engine::GameObject& root, const char* name) {
    engine::GameObject* g = root.findDescendant(name);
    return g ? g->getComponent<T>() : nullptr;
}
/// Sets the text of `text` (nothing when it is missing).
void setText(engine::Text* text, const std::string& value);
/// Scale 1 or 0: how these screens show and hide an object.
void show(engine::GameObject* obj, bool shown);
/// Shows `screen` and pushes it on the lobby's screen stack (when the stack is loaded).
void openOnStack(engine::GameObject& screen);
/// Hides `screen` and pops the top of the screen stack (when the stack is loaded).
void closeOnStack(engine::GameObject& screen);
/// The OTP boxes under `parent`: box i shows typed character i, every further box "-".
void showOtp(engine::GameObject* parent, std::string_view typed);
/// The button click, when the sound manager is loaded.
void playClick();
/// `sprite` from the built-in folder `folder` onto the image of `button` (nothing if either is missing).
void setButtonSprite(engine::GameObject* button, std::string_view folder, const std::string& sprite);

} // namespace LoginWidgets
} // namespace game
