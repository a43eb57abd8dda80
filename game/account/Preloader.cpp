/*
 * Shows and hides the loading spinner by scaling its object and switching its animator on or off.
 * Other code can use the static pair showIfPresent and hideIfPresent, which do nothing when no
 * preloader exists.
 */
#include "game/account/Preloader.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/lobby/ErrorPopUp.h"

namespace game {

namespace {
constexpr const char* kAutoStop = "stopPreLoader";
}

void Preloader::onAwake() {
    image_ = gameObject().findDescendant("Img_Preloader");
    if (engine::GameObject* t = gameObject().findDescendant("Txt_Preloader"))
        label_ = t->getComponent<engine::Text>();
}

void Preloader::StartPreLoader() {
    if (ErrorPopUp::Inst) ErrorPopUp::Inst->transform().setLocalScale(engine::Vector3::zero());
    transform().setLocalScale(engine::Vector3::one());
    // The animator is enabled before play because stopPreLoader leaves it disabled.
    if (auto* a = image_ ? image_->getComponent<engine::Animator>() : nullptr) {
        a->setEnabled(true);
        a->play("Preloader");
    }
}

void Preloader::stopPreLoader() {
    transform().setLocalScale(engine::Vector3::zero());
    if (auto* a = image_ ? image_->getComponent<engine::Animator>() : nullptr) a->setEnabled(false);
}

void Preloader::showIfPresent(const std::string& txt) {
    if (!Inst) return;
    Inst->StartPreLoader();
    Inst->SetPreLoaderText(txt);
}

void Preloader::hideIfPresent() {
    if (Inst) Inst->stopPreLoader();
}

void Preloader::SetPreLoaderText(const std::string& txt) {
    text_ = txt;
    if (label_) label_->setText(txt);
    // The match is case-sensitive and finds the word anywhere in the text.
    if (txt.find("Loading") != std::string::npos) {
        // A search that never answers must not leave the spinner up for good.
        cancelInvoke(kAutoStop);
        // Since the earlier timer is cancelled first, the time counts from the latest such text:
        // set at 0 and again at 4 seconds, the spinner stops at 14.
        invoke(kAutoStop, kLoadingTimeout, [this] { stopPreLoader(); });
    }
}

// Visibility is read from the scale itself, so there is no separate flag to keep in step.
bool Preloader::IsShown() const {
    return transform().localScale().x > 0;
}

} // namespace game
