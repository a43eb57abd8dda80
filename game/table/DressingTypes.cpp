#include "game/table/DressingTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/table/CueHideSetColor.h"
#include "game/table/FakeShadowController.h"
#include "game/table/LightHandler.h"
#include "game/table/Rotate.h"
#include "game/table/TableCustomization.h"
#include "game/table/TestScript.h"

namespace game {

namespace {

template <class Fn> void bindLight(engine::ComponentRegistry& r, const char* op, Fn fn) {
    r.addOperation("LightHandler", op, [fn](engine::Component& c, const std::string& arg) {
        if (auto* h = dynamic_cast<LightHandler*>(&c)) fn(*h, arg);
    });
}

} // namespace

void registerDressingTypes(engine::ComponentRegistry& r) {
    r.add<TableCustomization>("TableCustomization");
    r.add<FakeShadowController>("FakeShadowController");
    r.add<CueHideSetColor>("CueHideSetColor");
    r.add<Rotate>("Rotate");
    r.add<LightHandler>("LightHandler");
    r.add<TestScript>("TestScript");

    // The sliders bind with "passValue": the operation gets the slider's value as text.
    bindLight(r, "OnCenterLightChange",
              [](LightHandler& h, const std::string& v) { h.OnLightChangeText("center", v); });
    bindLight(r, "OnLeftLightChange",
              [](LightHandler& h, const std::string& v) { h.OnLightChangeText("left", v); });
    bindLight(r, "OnRightLightChange",
              [](LightHandler& h, const std::string& v) { h.OnLightChangeText("right", v); });
    bindLight(r, "OnClickClose", [](LightHandler& h, const std::string&) { h.OnClickClose(); });
}

} // namespace game
