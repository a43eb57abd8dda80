/*
 * Reads an image's fields and keeps its fill amount between 0 and 1.
 */
#include "engine/ui/Image.h"

#include "engine/assets/FieldReader.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::setFillAmount(float f) {
    // NaN is caught first because std::clamp would pass it through. So 1.3 becomes 1, -0.2 becomes
    // 0 and NaN becomes 0.
    fillAmount_ = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

void Image::deserialize(FieldReader& f) {
    Graphic::deserialize(f);
    sprite_ = f.getString("sprite", sprite_);
    // Goes through the setter so that values from data are clamped as well.
    setFillAmount(f.getFloat("fillAmount", fillAmount_));
    // The fallback is a fixed name, not the current value, so leaving the field out resets the
    // type to Simple. An unknown name is reported and leaves `type` as it was.
    std::string t = f.getString("type", "Simple");
    if (t == "Simple")
        type = Type::Simple;
    else if (t == "Sliced")
        type = Type::Sliced;
    else if (t == "Tiled")
        type = Type::Tiled;
    else if (t == "Filled")
        type = Type::Filled;
    else
        f.fail("type", "unknown image type \"" + t + "\"");
    // Same rule as for the type: a missing field means Radial360.
    std::string m = f.getString("fillMethod", "Radial360");
    if (m == "Horizontal")
        fillMethod = FillMethod::Horizontal;
    else if (m == "Vertical")
        fillMethod = FillMethod::Vertical;
    else if (m == "Radial90")
        fillMethod = FillMethod::Radial90;
    else if (m == "Radial180")
        fillMethod = FillMethod::Radial180;
    else if (m == "Radial360")
        fillMethod = FillMethod::Radial360;
    else
        f.fail("fillMethod", "unknown fill method \"" + m + "\"");
    fillOrigin = f.getInt("fillOrigin", fillOrigin);
    fillClockwise = f.getBool("fillClockwise", fillClockwise);
    preserveAspect = f.getBool("preserveAspect", preserveAspect);
}

} // namespace engine
