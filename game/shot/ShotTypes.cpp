/*
 * Makes the shot controls known to the component registry under the names that scene data uses.
 * The types are added first, then the operations that event triggers call by type and operation
 * name. These strings are the link to the scene data, so renaming one here without changing the
 * data breaks the binding.
 */
#include "game/shot/ShotTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/DrawLineHandler.h"
#include "game/shot/MouseController.h"
#include "game/shot/StickController.h"
#include "game/shot/StickDragController.h"
#include "game/shot/UpdatedCueMarker.h"

namespace game {

namespace {

// The shot controls' operations take no argument.
template <class T, class Fn>
void bind(engine::ComponentRegistry& r, const char* type, const char* op, Fn fn) {
    // T cannot be deduced from the arguments, so each call names it. fn is captured by value
    // because the registered lambda outlives this call; the string argument is dropped.
    r.addOperationOf<T>(type, op, [fn](T& t, const std::string&) { fn(t); });
}

} // namespace

void registerShotTypes(engine::ComponentRegistry& r) {
    r.add<StickController>("StickController");
    r.add<StickDragController>("StickDragController");
    r.add<MouseController>("MouseController");
    r.add<DrawLineHandler>("DrawLineHandler");
    r.add<CueBallMoveHandler>("CueBallMoveHandler");
    r.add<UpdatedCueMarker>("UpdatedCueMarker");

    // The power widget's event triggers.
    bind<StickDragController>(r, "StickDragController", "OnMouseDownStick",
                              [](auto& s) { s.OnMouseDownStick(); });
    bind<StickDragController>(r, "StickDragController", "OnMouseDragStick",
                              [](auto& s) { s.OnMouseDragStick(); });
    bind<StickDragController>(r, "StickDragController", "OnMouseUpStick",
                              [](auto& s) { s.OnMouseUpStick(); });
    bind<StickDragController>(r, "StickDragController", "ResetStick", [](auto& s) { s.ResetStick(); });
    bind<StickController>(r, "StickController", "SetStickPositionValue",
                          [](auto& s) { s.SetStickPositionValue(); });
    bind<DrawLineHandler>(r, "DrawLineHandler", "DrawLine", [](auto& d) { d.DrawLine(); });
}

} // namespace game
