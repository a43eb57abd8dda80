#pragma once
#include "apps/desktop/shapes/Polygon.h"
#include "engine/math/Vector3.h"

#include <array>

namespace desktop::shapes {

/// The eight corners of a box, corner i taking +half on x for bit 0, on y for bit 1, on z for bit 2.
[[nodiscard]] std::array<engine::Vector3, 8> boxCorners(engine::Vector3 centre, engine::Vector3 half);

// Flat outlines of the built-in meshes that are not boxes, in the mesh's own x-z plane (a unit
// square centred on the origin).

/// A cue along +z, tip at +z: butt, tapered shaft, ferrule.
struct CueOutline {
    Polygon butt, shaft, ferrule;
};
[[nodiscard]] CueOutline cueOutline();

/// A direction marker pointing along +z: the head and the tail.
struct ArrowOutline {
    Polygon head, tail;
};
[[nodiscard]] ArrowOutline arrowOutline();

} // namespace desktop::shapes
