/*
 * Turns one scene object at a time into pixels: local points go through the object's transform
 * into the world, then through the frame's view to the screen, where the frame's painters fill
 * them. Looks come from the look library, and a look that is absent or has no shape ends most
 * methods early. The methods fetch the component they need without a null check, so the caller
 * must pick the method that fits the object, as `WorldPass` does when it queues items. Depth is
 * not considered here; the order of the calls decides what covers what.
 */
#include "apps/desktop/WorldPainter.h"

#include "apps/desktop/LookLibrary.h"
#include "apps/desktop/LookPainter.h"
#include "apps/desktop/Painter.h"
#include "apps/desktop/ScreenMapping.h"
#include "apps/desktop/Theme.h"
#include "apps/desktop/shapes/MeshShapes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LineRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

namespace desktop {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using shapes::Polygon;

WorldPainter::WorldPainter(const Frame& frame, LookLibrary& looks) : frame_(frame), looks_(looks) {}

void WorldPainter::box(GameObject& g) {
    auto* box = g.getComponent<engine::BoxCollider>();
    // The second argument asks only whether a renderer exists, not whether it is visible. It still
    // agrees with `WorldPass`, which never queues a collider surface whose renderer is present but
    // hidden.
    auto look = looks_.surfaceLook(g, g.getComponent<engine::MeshRenderer>() != nullptr);
    if (!look) return;
    Polygon pts;
    // Projecting the corners and filling their hull gives the box's silhouette under any rotation,
    // with no need to work out which faces point at the camera.
    for (Vector3 p : shapes::boxCorners(box->center(), box->size() * 0.5f))
        pts.push_back(frame_.view.toPixel(g.transform().transformPoint(p)));
    frame_.shapes.fillHull(std::move(pts), *look, Color::white());
}

void WorldPainter::colliderMesh(GameObject& g) {
    auto* mesh = g.getComponent<engine::MeshCollider>();
    auto look = looks_.surfaceLook(g, g.getComponent<engine::MeshRenderer>() != nullptr);
    if (!look || look->shape == Look::Shape::None) return;
    Polygon px;
    for (auto& p : mesh->vertices())
        px.push_back(frame_.view.toPixel(g.transform().transformPoint(p)));
    // The outline of a convex mesh is the hull of its points, so the triangle list is not needed.
    // Other meshes go triangle by triangle, because a hull would fill their hollows.
    if (mesh->convex()) {
        frame_.shapes.fillHull(std::move(px), *look, Color::white());
        return;
    }
    const auto& idx = mesh->triangles();
    // Each three indices make a triangle; the bound drops an incomplete group at the end, so 7
    // indices give two triangles.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        auto at = [&](std::size_t k) -> std::optional<Vector2> {
            int n = idx[i + k];
            // An index outside the vertex list yields no point, and the triangle that uses it is
            // skipped while the rest of the mesh is still drawn.
            if (n < 0 || static_cast<std::size_t>(n) >= px.size()) return std::nullopt;
            return px[static_cast<std::size_t>(n)];
        };
        auto a = at(0), b = at(1), c = at(2);
        if (a && b && c) frame_.painter.triangle(*a, *b, *c, look->color, look->color, look->color);
    }
}

void WorldPainter::builtinMesh(GameObject& g) {
    auto* mr = g.getComponent<engine::MeshRenderer>();
    auto look = looks_.surfaceLook(g, true);
    if (!look || look->shape == Look::Shape::None) return;
    const engine::Transform& t = g.transform();
    const ScreenMapping& view = frame_.view;
    Painter& painter = frame_.painter;
    std::string m = mr->meshName;
    // Lower-casing the copy makes the comparisons below ignore case. A name that matches none of
    // them draws nothing.
    std::transform(m.begin(), m.end(), m.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    auto boxPixels = [&](Vector3 size) {
        Polygon pts;
        for (Vector3 p : shapes::boxCorners({}, size * 0.5f))
            pts.push_back(view.toPixel(t.transformPoint(p)));
        return pts;
    };
    // Points of a flat outline in the mesh's x-z plane at height y.
    auto flat = [&](const Polygon& outline, float y) {
        Polygon px;
        for (Vector2 p : outline)
            px.push_back(view.toPixel(t.transformPoint({p.x, y, p.y})));
        return px;
    };
    if (m == "cube") {
        frame_.shapes.fillHull(boxPixels({1, 1, 1}), *look, Color::white());
    } else if (m == "quad") {
        // The quad is a box without depth, lying in the local x-y plane; its front and back
        // corners coincide, and the hull is the flat rectangle.
        frame_.shapes.fillHull(boxPixels({1, 1, 0}), *look, Color::white());
    } else if (m == "plane") {
        frame_.shapes.fillHull(boxPixels({10, 0, 10}), *look, Color::white());
    } else if (m == "cue") {
        // Seen from above, on its top face: a darker butt and a light ferrule.
        const Color shaft = look->color, butt = darken(look->color, 0.45f),
                    ferrule{0.95f, 0.93f, 0.88f, look->color.a};
        const shapes::CueOutline cue = shapes::cueOutline();
        painter.convex(flat(cue.butt, 0.5f), butt);
        painter.convex(flat(cue.shaft, 0.5f), shaft);
        painter.convex(flat(cue.ferrule, 0.5f), ferrule);
    } else if (m == "arrow") {
        const shapes::ArrowOutline arrow = shapes::arrowOutline();
        painter.convex(flat(arrow.head, 0), look->color);
        painter.convex(flat(arrow.tail, 0), look->color);
    } else if (m == "sphere" || m == "cylinder") {
        // A cylinder standing up looks like a disc from above; lying down, like its bounding box.
        Vector3 axis = t.transformDirection({0, 1, 0});
        // The limit of 0.9 on a unit axis lets a cylinder lean about 26 degrees from the vertical
        // before it stops being drawn as a disc.
        Vector3 s = t.lossyScale();
        if (m == "sphere" || std::fabs(axis.y) > 0.9f) {
            // The mesh has a diameter of 1 before scaling, and the wider of x and z counts: scales
            // of 2 and 3 at 50 pixels per unit give a radius of 75 pixels.
            float r = 0.5f * std::max(std::fabs(s.x), std::fabs(s.z)) * view.pixelsPerUnit();
            painter.disc(view.toPixel(t.position()), r, look->color);
        } else {
            // The unscaled cylinder is 1 wide and 2 long along y, hence the box of 1, 2, 1.
            frame_.shapes.fillHull(boxPixels({1, 2, 1}), *look, Color::white());
        }
    }
}

// Relies on a sphere collider and a renderer both being present, which holds for balls queued by
// `WorldPass`: it adds one only when its renderer is visible.
void WorldPainter::ball(GameObject& g) {
    auto* sphere = g.getComponent<engine::SphereCollider>();
    auto* mr = g.getComponent<engine::MeshRenderer>();
    const Look look = looks_.ballLook(g);
    const ScreenMapping& view = frame_.view;
    const Vector2 c = view.toPixel(g.transform().transformPoint(sphere->center()));
    const float r = sphere->worldRadius() * view.pixelsPerUnit();
    const engine::Quaternion rot = g.transform().rotation();
    if (look.shape == Look::Shape::None) return;
    if (look.shape == Look::Shape::Outline) {
        // The stroke scales with the ball but never gets thinner than 1.5 pixels: a radius of 20
        // with thickness 0.05 would give 1, so 1.5 is used.
        frame_.painter.circleOutline(c, r, std::max(1.5f, r * look.thickness), tint(look.color, mr->color));
        return;
    }
    // The shadow has to come before the face, which then covers all but the part that sticks out.
    // At a radius of 50 it is shifted by 6 and 10 pixels and has a radius of 51.
    const Look& shadow = looks_.theme().widget("shadow");
    if (shadow.shape != Look::Shape::None && shadow.color.a > 0)
        frame_.painter.disc(c + Vector2{r * 0.12f, r * 0.2f}, r * 1.02f, shadow.color);
    frame_.shapes.drawBallFace(look, mr->color, c, r, rot.up(), rot.right());
}

void WorldPainter::hole(GameObject& g) {
    // A unit disc in the object's x-z plane, so its scale gives the hole's size.
    const Vector3 sc = g.transform().lossyScale();
    const float r = 0.5f * std::max(std::fabs(sc.x), std::fabs(sc.z));
    const Look& look = looks_.holeLook(g);
    if (look.shape == Look::Shape::None) return;
    const Vector2 p = frame_.view.toPixel(g.transform().position());
    const float rp = r * frame_.view.pixelsPerUnit();
    // The rim is a larger disc under the hole, not a stroke: with a radius of 50 it reaches 56,
    // and the hole drawn next leaves 6 pixels of it showing.
    if (look.outline.a > 0) frame_.painter.disc(p, rp * 1.12f, look.outline);
    frame_.painter.disc(p, rp, look.color);
}

void WorldPainter::line(GameObject& g) {
    auto* line = g.getComponent<engine::LineRenderer>();
    const ScreenMapping& view = frame_.view;
    Polygon pts;
    for (auto& p : line->positions())
        pts.push_back(view.toPixel(line->useWorldSpace ? p : g.transform().transformPoint(p)));
    // A closed line repeats its first point at the end. With two points that would only retrace
    // the same segment, so they stay open.
    if (line->loop && pts.size() > 2) pts.push_back(pts.front());
    const Look& look = looks_.theme().widget("line");
    const Color c0 = tint(tint(line->startColor, line->color), look.color);
    const Color c1 = tint(tint(line->endColor, line->color), look.color);
    // One width serves the whole line, the mean of both ends: 0.02 and 0.04 at 100 pixels per unit
    // give 3 pixels. The minimum of 1.5 keeps distant or thin lines visible.
    const float w = std::max(1.5f, 0.5f * (line->startWidth + line->endWidth) * view.pixelsPerUnit());
    frame_.painter.polyline(pts, w, c0, c1);
}

void WorldPainter::sprite(GameObject& g) {
    auto* sr = g.getComponent<engine::SpriteRenderer>();
    if (sr->spriteName.empty()) return;
    // This size of one unit each way stays in use when there is no current bundle or it does not
    // know the sprite; a known sprite of 256 by 128 pixels becomes 2.56 by 1.28.
    Vector2 size{1, 1};
    if (auto* bundle = engine::AssetBundle::current())
        if (const auto* s = bundle->sprite(sr->spriteName)) size = s->size / 100.0f; // 100 pixels per unit
    const engine::Transform& t = g.transform();
    const ScreenMapping& view = frame_.view;
    // Flipping negates the half extent, so opposite corners trade places in the quad and the shape
    // is mirrored without any change to the look. Unflipped, the corners run bottom-left,
    // top-left, top-right, bottom-right.
    float sx = sr->flipX ? -0.5f : 0.5f, sy = sr->flipY ? -0.5f : 0.5f;
    Quad q{view.toPixel(t.transformPoint({-sx * size.x, -sy * size.y, 0})),
           view.toPixel(t.transformPoint({-sx * size.x, sy * size.y, 0})),
           view.toPixel(t.transformPoint({sx * size.x, sy * size.y, 0})),
           view.toPixel(t.transformPoint({sx * size.x, -sy * size.y, 0}))};
    frame_.shapes.drawShape(looks_.lookForSprite(sr->spriteName), sr->color, q, nullptr);
}

} // namespace desktop
