/*
 * Copies the colour once at start, so a later change of the camera's background does not reach the
 * mask.
 */
#include "game/table/CueHideSetColor.h"

#include "engine/input/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace game {

void CueHideSetColor::start() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Color c = cam->backgroundColor;
    // Alpha is forced because the background colour may carry less than 1.
    c.a = 1;
    if (auto* sr = gameObject().getComponent<engine::SpriteRenderer>()) sr->color = c;
    if (auto* g = gameObject().getComponent<engine::Graphic>()) g->color = c;
}

} // namespace game
