#pragma once
#include "apps/desktop/Look.h"
#include "apps/desktop/shapes/Polygon.h"

#include <vector>

namespace desktop::shapes {

/// Which colour a piece is filled with: the look's own (tinted) colour, white at that colour's
/// alpha (the body of a stripe ball), or the look's outline colour (the hand's drop shadow).
enum class Ink { Body, White, Shadow };

struct Piece {
    Polygon polygon;
    Ink ink = Ink::Body;
};

// One tessellator per look shape. All work in the unit square (u right, v up) that the caller
// maps onto the drawn rectangle; `segments` is the number of corners of a whole circle.

[[nodiscard]] Polygon unitSquare();
/// `corner` is the radius as a fraction of the short side; the rectangle is lenU x lenV pixels, so
/// that the corners stay round on a long rectangle.
[[nodiscard]] Polygon roundRect(float corner, float lenU, float lenV);
[[nodiscard]] Polygon ellipse(engine::Vector2 centre, float rx, float ry, int segments);
/// The annulus inscribed in the square as one quad per segment; `thickness` (a fraction of the
/// radius) is held to 0.01 .. 1.
[[nodiscard]] std::vector<Polygon> ring(float thickness, int segments);
/// A flat pool ball: the disc, and with `stripe` a white disc under a band of the ball's colour.
[[nodiscard]] std::vector<Piece> flatBall(bool stripe, int segments);
/// A pointing hand, index finger up; with `shadow`, a drop shadow under every part, drawn first.
[[nodiscard]] std::vector<Piece> hand(bool shadow, int segments);

/// The pieces of `look` in the order they are filled; empty for Shape::None. A ball comes flat
/// (the renderer draws an unclipped one with its soft-edged face instead).
[[nodiscard]] std::vector<Piece> tessellate(const Look& look, float lenU, float lenV, int segments);

/// The outline drawn round a look's first piece, when the look has one: shapes made of several
/// parts (rings, the hand) have none.
[[nodiscard]] bool hasRim(const Look& look);

/// The band across a ball of radius `r` at `centre` (pixels), its middle turned `theta` radians
/// from the x axis: two arcs of the rim, `segments` steps each, joined across the ball.
[[nodiscard]] Polygon stripeBand(engine::Vector2 centre, float r, float theta, int segments);

} // namespace desktop::shapes
