#pragma once
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

/// A UI image: a sprite by name (empty = none), a colour and, for filled images, how much shows.
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    /// The sprite the game set ("" when none). Screens read it back as state.
    [[nodiscard]] const std::string& spriteName() const { return sprite_; }
    void setSprite(std::string name) { sprite_ = std::move(name); }
    void clearSprite() { sprite_.clear(); }
    /// A sprite shown instead of `spriteName` without replacing it (button press states).
    [[nodiscard]] const std::string& overrideSpriteName() const { return override_; }
    void setOverrideSprite(std::string name) { override_ = std::move(name); }
    /// What is drawn: the override when set, otherwise the sprite.
    [[nodiscard]] const std::string& activeSpriteName() const {
        return override_.empty() ? sprite_ : override_;
    }

    /// 0 to 1; values outside are clamped.
    [[nodiscard]] float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void deserialize(FieldReader& f) override;

  private:
    std::string sprite_;
    std::string override_;
    float fillAmount_ = 1;
};

} // namespace engine
