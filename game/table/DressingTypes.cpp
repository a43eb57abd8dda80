/*
 * Adds the dressing's component classes to the registry by name, then the named operations of
 * LightHandler. The slider operations differ only in the key they hand to OnLightChangeText, which
 * parses the text and picks the light.
 */
#include "game/table/DressingTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/table/CueHideSetColor.h"
#include "game/table/FakeShadowController.h"
#include "game/table/LightHandler.h"
#include "game/table/Rotate.h"
#include "game/table/TableCustomization.h"
#include "game/table/TestScript.h"

namespace game {

void registerDressingTypes(engine::ComponentRegistry& r) {
    r.add<TableCustomization>("TableCustomization");
    r.add<FakeShadowController>("FakeShadowController");
    r.add<CueHideSetColor>("CueHideSetColor");
    r.add<Rotate>("Rotate");
    r.add<LightHandler>("LightHandler");
    r.add<TestScript>("TestScript");

    // The sliders bind with "passValue": the operation gets the slider's value as text.
    r.addOperationOf<LightHandler>(
        "LightHandler", "OnCenterLightChange",
        [](LightHandler& h, const std::string& v) { h.OnLightChangeText("center", v); });
    // The key must match the text compared in OnLightChangeText exactly; any other key logs an
    // error and leaves the lights alone.
    r.addOperationOf<LightHandler>(
        "LightHandler", "OnLeftLightChange",
        [](LightHandler& h, const std::string& v) { h.OnLightChangeText("left", v); });
    r.addOperationOf<LightHandler>(
        "LightHandler", "OnRightLightChange",
        [](LightHandler& h, const std::string& v) { h.OnLightChangeText("right", v); });
    // Closing needs no value, so the event's text is dropped.
    r.addOperationOf<LightHandler>("LightHandler", "OnClickClose",
                                   [](LightHandler& h, const std::string&) { h.OnClickClose(); });
}

} // namespace game
