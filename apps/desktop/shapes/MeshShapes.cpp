/*
 * Builds box corners from a centre and half sizes, and returns the fixed outlines of the cue and
 * the arrow.
 */
#include "apps/desktop/shapes/MeshShapes.h"

namespace desktop::shapes {

using engine::Vector3;

std::array<Vector3, 8> boxCorners(Vector3 c, Vector3 h) {
    std::array<Vector3, 8> out;
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] = {c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y),
                                            c.z + ((i & 4) ? h.z : -h.z)};
    return out;
}

CueOutline cueOutline() {
    // Neighbouring parts share an edge (half width 0.42 at z -0.15, 0.25 at 0.485), so move both
    // sides together to avoid a gap.
    return {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.42f, -0.15f}, {-0.42f, -0.15f}},
            {{-0.42f, -0.15f}, {0.42f, -0.15f}, {0.25f, 0.485f}, {-0.25f, 0.485f}},
            {{-0.25f, 0.485f}, {0.25f, 0.485f}, {0.25f, 0.5f}, {-0.25f, 0.5f}}};
}

ArrowOutline arrowOutline() {
    return {{{0, 0.5f}, {0.35f, 0}, {-0.35f, 0}}, {{-0.12f, 0}, {0.12f, 0}, {0.12f, -0.5f}, {-0.12f, -0.5f}}};
}

} // namespace desktop::shapes
