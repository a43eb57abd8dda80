#pragma once
#include "engine/scene/Singleton.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

/// A full-screen "please wait" overlay: its first child is an image that spins, its second a text.
/// Shown at scale 1, hidden at scale 0.
class LoadingScreen : public engine::Singleton<LoadingScreen> {
  public:
    /// Degrees the spinner turns about the view axis every frame.
    static constexpr float kSpinPerFrame = -10.0f;

    /// Set to open the screen with "Please wait.." on the next frame.
    bool OpenScreenFromDashboard = false;

    void onAwake() override;
    void update() override;

    /// Sets the text and shows the screen if it is hidden.
    void OpenLoadingScreen(const std::string& str);
    void CloseLoadingScreen();

    [[nodiscard]] bool IsShown() const;
    [[nodiscard]] engine::GameObject* spinner() const { return spinner_; }

  private:
    engine::GameObject* spinner_ = nullptr;
    engine::Text* label_ = nullptr;
};

} // namespace game
