#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace engine {

/// A UI text label. Sizes come from a fixed metric so that layout is the same on every machine:
/// each character is 0.55 font sizes wide and each line 1.2 font sizes tall.
class Text : public Graphic {
  public:
    static constexpr float kCharWidth = 0.55f;
    static constexpr float kLineHeight = 1.2f;

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }

    int fontSize = 14;
    std::string font;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;

    /// Width of the longest line in characters (UTF-8 code points) times 0.55 font sizes.
    [[nodiscard]] float preferredWidth() const;
    /// Number of lines times 1.2 font sizes times the line spacing (0 for empty text).
    [[nodiscard]] float preferredHeight() const;

    void deserialize(FieldReader& f) override;

  private:
    std::string text_;
};

} // namespace engine
