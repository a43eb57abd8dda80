#pragma once
#include "engine/scene/Singleton.h"

#include <string>

namespace engine {
class Animator;
class GameObject;
class Text;
} // namespace engine

namespace game {

/// The spinner shown over every screen while something loads: the animated image "Img_Preloader"
/// and the text "Txt_Preloader" under it. Shown at scale 1, hidden at scale 0.
class Preloader : public engine::Singleton<Preloader> {
  public:
    /// A "Loading" text stops the spinner this long after it was set, at the latest.
    static constexpr float kLoadingTimeout = 10.0f;

    /// Finds "Img_Preloader" and "Txt_Preloader" among the children.
    void onAwake() override;

    /// Hides the error pop-up and shows the spinning preloader.
    virtual void StartPreLoader();
    /// Hides the preloader and stops its animation.
    virtual void stopPreLoader();
    /// Sets the text; a text containing "Loading" (re)arms the automatic stop.
    virtual void SetPreLoaderText(const std::string& txt);
    /// Shows the preloader of the running game with `txt`; nothing without one.
    static void showIfPresent(const std::string& txt);
    /// Hides the preloader of the running game; nothing without one.
    static void hideIfPresent();

    [[nodiscard]] const std::string& preLoaderText() const { return text_; }
    /// Shown (scale 1).
    [[nodiscard]] bool IsShown() const;

  private:
    engine::GameObject* image_ = nullptr;
    engine::Text* label_ = nullptr;
    std::string text_;
};

} // namespace game
