// The shot controls' side of what the rules ask of them.
#include "game/rules/ShotControls.h"

#include "game/shot/DrawLineHandler.h"
#include "game/shot/StickDragController.h"

namespace game::shot_controls {

void resetStick() {
    if (auto* s = StickDragController::Inst) s->ResetStick();
}

void drawAimLine() {
    if (auto* d = DrawLineHandler::Inst) d->DrawLine();
}

} // namespace game::shot_controls
