#pragma once
#include "engine/scene/Singleton.h"

#include <string>

namespace game {

/// The spinner shown while something loads.
/// Declared with the operations other subsystems call; its own issue fills them in.
class Preloader : public engine::Singleton<Preloader> {
  public:
    /// Shows the spinner.
    virtual void StartPreLoader();
    /// Hides the spinner.
    virtual void stopPreLoader();
    /// The text under the spinner.
    virtual void SetPreLoaderText(const std::string& txt);
    [[nodiscard]] const std::string& preLoaderText() const { return text_; }

  private:
    std::string text_;
};

} // namespace game
