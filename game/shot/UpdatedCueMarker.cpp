/*
 * Turns a finger drag on the open spin panel into a spin for the cue ball. Each frame with the
 * finger down moves the marker and stores the finger's distance from the centre. When the finger
 * lifts, that stored distance decides whether chooseSpin passes the offset on and closes the
 * panel.
 */
#include "game/shot/UpdatedCueMarker.h"

#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/shot/ShotContext.h"

#include <algorithm>

namespace game {

using engine::Vector2;
using engine::Vector3;

void UpdatedCueMarker::deserialize(engine::FieldReader& f) {
    f.ref("parentCanvas", parentCanvas);
}

void UpdatedCueMarker::update() {
    if (shot::pointerOnCueClose()) return;
    if (!shot::spinPanelOpen()) return;
    // A fast click on the spin button presses and releases within one frame: that press opened
    // the panel and is no drag of the marker.
    if (shot::spinPanelOpenedThisFrame()) return;
    const auto& in = engine::Application::current().input();

    if (in.pointerHeld() && parentCanvas) {
        auto* rect = parentCanvas->gameObject().getComponent<engine::RectTransform>();
        Vector2 p;
        if (rect && rect->screenPointToLocalPoint(in.pointerPosition(), parentCanvas->eventCamera(), p)) {
            isMouseDraging = true;
            // The distance stays unclamped while the marker stops at the rim: a finger at (300,
            // 400) stores 500 and puts the marker at (72, 96).
            markerDist = p.length();
            if (shot::isPractice() && markerDist > kDeadZone) shot::endCueAdjustHint();
            const Vector2 placed = p.normalized() * std::min(markerDist, kRadius);
            Vector3 local = transform().localPosition();
            local.x = placed.x;
            local.y = placed.y;
            transform().setLocalPosition(local);
        }
    }

    // Uses the distance from the last frame the finger was down. A release at 30 or less sends
    // nothing and leaves the panel open.
    if (in.pointerWentUp() && markerDist > kDeadZone && isMouseDraging) chooseSpin();
}

void UpdatedCueMarker::chooseSpin() {
    isMouseDraging = false;
    const auto* bg = shot::findObject("CueBg");
    const Vector3 centre = bg                     ? bg->transform().position()
                           : transform().parent() ? transform().parent()->position()
                                                  : Vector3::zero();
    CueAdjusterDir = transform().position() - centre;
    // The panel's horizontal offset becomes table x, its vertical offset table z, whatever the aim.
    shot::cueAdjusted(Vector3{CueAdjusterDir.x, 0, CueAdjusterDir.y});
    // The button's marker shifts by five times the world offset from where it already stands;
    // CueBall sets it back to zero when a contact uses the spin.
    if (auto* indicator = shot::findObject("Btn_Marker"))
        indicator->transform().setLocalPosition(indicator->transform().localPosition() +
                                                CueAdjusterDir * 5.0f);
    shot::closeSpinPanel();
}

} // namespace game
