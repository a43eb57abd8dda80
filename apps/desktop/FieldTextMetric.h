#pragma once
#include "engine/ui/InputField.h"

namespace desktop {

class Painter;

/// While it lives, text fields place the caret under the pointer with the metric of the fonts the
/// painter draws them in; the metric before it comes back after.
class FieldTextMetric {
  public:
    explicit FieldTextMetric(Painter& painter);
    ~FieldTextMetric();
    FieldTextMetric(const FieldTextMetric&) = delete;
    FieldTextMetric& operator=(const FieldTextMetric&) = delete;

  private:
    decltype(engine::InputField::textWidth) saved_;
};

} // namespace desktop
