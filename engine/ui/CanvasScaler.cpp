#include "engine/ui/CanvasScaler.h"

#include "engine/assets/FieldReader.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

float CanvasScaler::scaleFor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (!(w > 0) || !(h > 0) || !(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
    const float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (screenMatchMode) {
    case MatchMode::Expand:
        return std::min(sx, sy);
    case MatchMode::Shrink:
        return std::max(sx, sy);
    case MatchMode::MatchWidthOrHeight:
        break;
    }
    // On a log scale, so that halving one side and doubling the other balances out.
    const float t = mathf::clamp01(matchWidthOrHeight);
    return std::exp2((1 - t) * std::log2(sx) + t * std::log2(sy));
}

void CanvasScaler::apply() {
    // The canvas asks this scaler for its factor whenever it fits itself to the screen.
    if (auto* canvas = gameObject().getComponent<Canvas>()) canvas->updateRootRect();
}

namespace {
/// Reads `key` as one of the names in `table`; an unknown name fails the field and keeps `value`.
template <class E, std::size_t N>
void readChoice(FieldReader& f, const char* key, const std::pair<const char*, E> (&table)[N], E& value) {
    if (!f.has(key)) return;
    const std::string name = f.getString(key, "");
    for (const auto& [n, e] : table)
        if (name == n) {
            value = e;
            return;
        }
    f.fail(key, "unknown value \"" + name + "\"");
}
} // namespace

void CanvasScaler::deserialize(FieldReader& f) {
    static const std::pair<const char*, ScaleMode> scaleModes[] = {
        {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}};
    static const std::pair<const char*, MatchMode> matchModes[] = {
        {"MatchWidthOrHeight", MatchMode::MatchWidthOrHeight},
        {"Expand", MatchMode::Expand},
        {"Shrink", MatchMode::Shrink}};
    readChoice(f, "uiScaleMode", scaleModes, uiScaleMode);
    readChoice(f, "screenMatchMode", matchModes, screenMatchMode);
    referenceResolution = f.getVector2("referenceResolution", referenceResolution);
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0))
        f.fail("referenceResolution", "must be positive");
    matchWidthOrHeight = f.getFloat("matchWidthOrHeight", matchWidthOrHeight);
    scaleFactor = f.getFloat("scaleFactor", scaleFactor);
    if (!(scaleFactor > 0)) f.fail("scaleFactor", "must be positive");
}

} // namespace engine
