#pragma once
#include "engine/input/Clipboard.h"

namespace desktop {

/// The desktop's clipboard through SDL (needs SDL's video part running).
class SdlClipboard : public engine::Clipboard {
  public:
    [[nodiscard]] std::string text() const override;
    void setText(const std::string& text) override;
};

} // namespace desktop
