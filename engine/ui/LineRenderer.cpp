/*
 * Stores the points and style of a polyline and reads them from scene data, where a given list of
 * positions replaces the old one entirely.
 */
#include "engine/ui/LineRenderer.h"

#include "engine/assets/FieldReader.h"

namespace engine {

void LineRenderer::setPosition(std::size_t i, Vector3 p) {
    if (i < points_.size()) points_[i] = p;
}

void LineRenderer::deserialize(FieldReader& f) {
    Renderer::deserialize(f);
    if (f.has("positions")) {
        const auto& arr = f.raw()["positions"];
        if (!arr.is_array()) f.fail("positions", "expected a list of [x, y, z]");
        points_.clear();
        for (const auto& p : arr) {
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
                f.fail("positions", "expected a list of [x, y, z]");
            points_.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        }
    }
    // Sets both ends, so it must come before startWidth and endWidth, which can then override it:
    // width 0.2 with endWidth 0.05 gives 0.2 at the start and 0.05 at the end.
    if (f.has("width")) setWidth(f.getFloat("width", 0.1f));
    startWidth = f.getFloat("startWidth", startWidth);
    endWidth = f.getFloat("endWidth", endWidth);
    startColor = f.getColor("startColor", startColor);
    endColor = f.getColor("endColor", endColor);
    useWorldSpace = f.getBool("useWorldSpace", useWorldSpace);
    loop = f.getBool("loop", loop);
}

} // namespace engine
