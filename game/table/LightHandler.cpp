/*
 * Turns slider values into light intensities and label texts. A bound slider's text enters at
 * OnLightChangeText, is parsed, goes to the handler for its key and ends in setLight. The pointers
 * filled in awake are shared by the handlers, so awake has to run first; a light or label that was
 * not found is skipped on its own.
 */
#include "game/table/LightHandler.h"

#include "engine/app/Application.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/json/FloatText.h"
#include "platform/log/Log.h"

#include <charconv>
#include <cmath>

using platform::FloatText;

namespace game {

namespace {

engine::GameObject* findObject(const engine::GameObject& near, const char* name) {
    // The panel's own texts first: another screen may reuse a name.
    if (engine::GameObject* g = near.findDescendant(name)) return g;
    auto* app = engine::Application::currentOrNull();
    return app ? app->find(name) : nullptr;
}

// Passes null through, so a missing object and a missing component both end as a null pointer.
template <class T> T* componentOn(engine::GameObject* g) {
    return g ? g->getComponent<T>() : nullptr;
}

} // namespace

void LightHandler::awake() {
    const engine::GameObject& self = gameObject();
    Center_SpotLight = componentOn<engine::Light>(findObject(self, "Center_SpotLight"));
    Left_SpotLight = componentOn<engine::Light>(findObject(self, "Left_SpotLight"));
    Right_SpotLight = componentOn<engine::Light>(findObject(self, "Right_SpotLight"));
    CenterTxt = componentOn<engine::Text>(findObject(self, "CenterTxt"));
    LeftTxt = componentOn<engine::Text>(findObject(self, "LeftTxt"));
    RightTxt = componentOn<engine::Text>(findObject(self, "RightTxt"));
}

// A value of 0.75 gives intensity 75, while -0.2 gives -20 and is applied as 0. The label shows
// the applied number, not the raw one.
void LightHandler::setLight(engine::Light* light, engine::Text* label, const char* prefix, float value) {
    const float intensity = kIntensityPerSliderUnit * value;
    // A light cannot be negative: a slider whose range starts below zero stops at dark.
    const float applied = intensity < 0 ? 0.0f : intensity;
    if (light) light->intensity = applied;
    if (label) label->setText(std::string(prefix) + FloatText::shortest(applied));
}

void LightHandler::OnCenterLightChange(float value) {
    setLight(Center_SpotLight, CenterTxt, "Center : ", value);
}
void LightHandler::OnLeftLightChange(float value) {
    setLight(Left_SpotLight, LeftTxt, "Left : ", value);
}
void LightHandler::OnRightLightChange(float value) {
    setLight(Right_SpotLight, RightTxt, "Right : ", value);
}

// Only the scale changes: the object stays active and the lights keep their intensities.
void LightHandler::OnClickClose() {
    transform().setLocalScale(engine::Vector3::zero());
}

void LightHandler::OnLightChangeText(const std::string& which, const std::string& valueText) {
    float v = 0;
    const char* b = valueText.data();
    const char* e = b + valueText.size();
    auto [end, ec] = std::from_chars(b, e, v);
    // from_chars stops at the first character it cannot use, so "1.5x" yields 1.5 and is caught by
    // the end check. It also accepts "inf" and "nan", hence the finite check.
    if (ec != std::errc{} || end != e || !std::isfinite(v)) {
        platform::Log::error("LightHandler: slider value \"" + valueText + "\" is not a number");
        return;
    }
    if (which == "center")
        OnCenterLightChange(v);
    else if (which == "left")
        OnLeftLightChange(v);
    else if (which == "right")
        OnRightLightChange(v);
    else
        platform::Log::error("LightHandler: no light \"" + which + "\"");
}

} // namespace game
