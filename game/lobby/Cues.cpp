/*
 * Shows and hides the cue screen by scaling its object to one or zero, without touching its active
 * state. Opening resets the list and then scales the panel in; IsShown reads the answer back from
 * the scale, so no separate flag has to be kept in step.
 */
#include "game/lobby/Cues.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/lobby/PanelScaleIn.h"
#include "game/lobby/SettingSwitch.h"

namespace game {

using engine::Vector3;

void Cues::deserialize(engine::FieldReader& f) {
    f.ref("Popup", Popup);
}

void Cues::onAwake() {
    if (!Popup) Popup = gameObject().findDescendant("Popup");
}

void Cues::OpenCueScreen() {
    if (engine::GameObject* content = gameObject().findDescendant("Content_Cues"))
        if (auto* rt = content->getComponent<engine::RectTransform>()) {
            // Just y returns to 0; x is written back unchanged.
            const engine::Vector2 p = rt->anchoredPosition();
            rt->setAnchoredPosition({p.x, 0});
        }
    gameObject().transform().setLocalScale(Vector3::one());
    PanelScaleIn::open(Popup);
}

void Cues::CloseCueScreen() {
    SettingSwitch::click();
    gameObject().transform().setLocalScale(Vector3::zero());
}

bool Cues::IsShown() const {
    return !(gameObject().transform().localScale() == Vector3::zero());
}

} // namespace game
