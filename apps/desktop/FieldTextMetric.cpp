/*
 * Replaces the shared text-width function of input fields with one that measures through the
 * painter, which must therefore outlive this object, and restores the saved one.
 */
#include "apps/desktop/FieldTextMetric.h"

#include "apps/desktop/Painter.h"

#include <string>

namespace desktop {

FieldTextMetric::FieldTextMetric(Painter& painter) : saved_(engine::InputField::textWidth) {
    engine::InputField::textWidth = [&painter](std::string_view text, int size) {
        return painter.measureText(std::string(text), static_cast<float>(size)).x;
    };
}

FieldTextMetric::~FieldTextMetric() {
    engine::InputField::textWidth = saved_;
}

} // namespace desktop
