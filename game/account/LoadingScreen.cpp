/*
 * Spins the overlay's first child and shows or hides the overlay by scale alone. Hiding does not
 * deactivate the object, so update can still pick up OpenScreenFromDashboard and open the screen.
 */
#include "game/account/LoadingScreen.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void LoadingScreen::onAwake() {
    spinner_ = gameObject().child(0);
    if (engine::GameObject* t = gameObject().child(1)) label_ = t->getComponent<engine::Text>();
}

void LoadingScreen::update() {
    if (spinner_) {
        // At -10 degrees per update, 36 updates make a full turn, so the speed follows the frame
        // rate.
        const engine::Quaternion turn = engine::Quaternion::angleAxis(kSpinPerFrame, {0, 0, 1});
        spinner_->transform().setLocalRotation(spinner_->transform().localRotation() * turn);
    }
    if (OpenScreenFromDashboard) {
        OpenScreenFromDashboard = false;
        OpenLoadingScreen("Please wait..");
    }
}

void LoadingScreen::OpenLoadingScreen(const std::string& str) {
    if (label_) label_->setText(str);
    if (!IsShown()) transform().setLocalScale(engine::Vector3::one());
}

void LoadingScreen::CloseLoadingScreen() {
    transform().setLocalScale(engine::Vector3::zero());
}

bool LoadingScreen::IsShown() const {
    return transform().localScale().x > 0;
}

} // namespace game
