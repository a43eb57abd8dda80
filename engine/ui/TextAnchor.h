#pragma once
#include <string>

namespace engine {

/// Where text (or a layout's children) sits inside a rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Parses "UpperLeft" .. "LowerRight"; false when unknown.
bool parseTextAnchor(const std::string& s, TextAnchor& out);
/// 0 for left, 0.5 for centre, 1 for right.
float horizontalFactor(TextAnchor a);
/// 0 for upper, 0.5 for middle, 1 for lower (measured downwards from the top).
float verticalFactor(TextAnchor a);

} // namespace engine
