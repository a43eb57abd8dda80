#pragma once
#include "engine/scene/Behaviour.h"

#include <string>

namespace engine {
class Light;
class Text;
} // namespace engine

namespace game {

/// A tuning panel for the three spot lights over the table: each slider sets its light to 100 times
/// its value and shows the new intensity. No control of the match screen opens it.
class LightHandler : public engine::Behaviour {
  public:
    static constexpr float kIntensityPerSliderUnit = 100.0f;

    engine::Light* Center_SpotLight = nullptr;
    engine::Light* Left_SpotLight = nullptr;
    engine::Light* Right_SpotLight = nullptr;
    engine::Text* CenterTxt = nullptr;
    engine::Text* LeftTxt = nullptr;
    engine::Text* RightTxt = nullptr;

    /// Finds the lights and the three texts by name.
    void awake() override;

    /// Slider handlers: the slider's value.
    void OnCenterLightChange(float value);
    void OnLeftLightChange(float value);
    void OnRightLightChange(float value);
    /// The panel's close button: shrinks the panel to nothing.
    void OnClickClose();

    /// The same handlers fed a bound event's value text; text that is not a finite number is
    /// refused with an error line and changes nothing.
    void OnLightChangeText(const std::string& which, const std::string& valueText);

  private:
    static void setLight(engine::Light* light, engine::Text* label, const char* prefix, float value);
};

} // namespace game
