/*
 * Builds and plays back a depth-sorted draw list. `collect` walks the scene graph and appends an
 * entry with a depth and a kind for what each object shows; `draw` adjusts the depths of balls,
 * sorts the list and sends each entry to the `WorldPainter` method for its kind, or to the UI pass
 * for a world canvas. The order per frame is `clear`, `collect` for each root, then `draw`.
 * Entries hold plain object pointers, so the objects must outlive the `draw` call.
 */
#include "apps/desktop/WorldPass.h"

#include "apps/desktop/LookLibrary.h"
#include "apps/desktop/ScreenMapping.h"
#include "apps/desktop/UiPass.h"
#include "apps/desktop/WorldPainter.h"
#include "apps/desktop/shapes/MeshShapes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LineRenderer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace desktop {

using engine::GameObject;
using engine::Vector3;

namespace {

/// The built-in mesh a pocket hole is drawn with: a flat disc the size of the object's x-z scale.
bool isHoleMesh(const engine::MeshRenderer& mr) {
    const std::string& m = mr.meshName;
    // The length test must come first: `std::equal` reads as many characters of the literal as the
    // name has, and a longer name would run past its end. "Hole" and "HOLE" match as well.
    return m.size() == 4 && std::equal(m.begin(), m.end(), "hole", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

} // namespace

WorldPass::WorldPass(LookLibrary& looks) : looks_(looks) {}

// Needed before each new frame, since `collect` only appends and `draw` leaves the list as it is.
void WorldPass::clear() {
    items_.clear();
}

void WorldPass::collect(GameObject& g, const ScreenMapping& view,
                        std::vector<engine::Canvas*>& screenCanvases) {
    // Returning here hides the whole subtree, not just this object. A disabled canvas, by
    // contrast, falls through below and its children are visited like those of any other object.
    if (!g.activeSelf() || g.isDestroyed()) return;
    if (auto* canvas = g.getComponent<engine::Canvas>(); canvas && canvas->enabled()) {
        if (canvas->renderMode == engine::Canvas::RenderMode::WorldSpace) {
            if (view.camera())
                items_.push_back({view.depthOf(g.transform().position()), Kind::WorldCanvas, &g});
        } else {
            screenCanvases.push_back(canvas);
        }
        return; // the canvas draws its own subtree
    }
    // Without a camera nothing of the world is queued, yet the walk goes on so that screen
    // canvases further down are still found.
    if (view.camera()) collectOwn(g, view);
    for (std::size_t i = 0; i < g.childCount(); ++i)
        collect(*g.child(i), view, screenCanvases);
}

// One object may add several entries: a line, a sprite and one surface are checked independently.
// Among surfaces the first match wins, in the order hole, sphere, box, mesh collider, built-in
// mesh.
void WorldPass::collectOwn(GameObject& g, const ScreenMapping& view) {
    auto* mr = g.getComponent<engine::MeshRenderer>();
    const bool rendered = mr && mr->isVisible();
    auto add = [&](float depth, Kind k) { items_.push_back({depth, k, &g}); };
    // Nearest point decides the order of a surface.
    auto nearestOf = [&](auto&& localPoints) {
        float nearest = 1e30f;
        for (const Vector3& p : localPoints)
            nearest = std::min(nearest, view.depthOf(g.transform().transformPoint(p)));
        return nearest;
    };
    if (auto* line = g.getComponent<engine::LineRenderer>();
        line && line->isVisible() && line->positionCount() >= 2) {
        // A line is sorted by the mean depth of its points: points at 2 and 4 place it at 3.
        float d = 0;
        for (auto& p : line->positions())
            d += view.depthOf(line->useWorldSpace ? p : g.transform().transformPoint(p));
        add(d / static_cast<float>(line->positionCount()), Kind::Line);
    }
    if (auto* sr = g.getComponent<engine::SpriteRenderer>(); sr && sr->isVisible())
        add(view.depthOf(g.transform().position()), Kind::Sprite);

    if (rendered && isHoleMesh(*mr)) {
        add(view.depthOf(g.transform().position()), Kind::Hole);
        // Leaving here keeps a hole that also has a collider from being queued a second time as a
        // ball or surface.
        return;
    }
    auto* sphere = g.getComponent<engine::SphereCollider>();
    auto* box = g.getComponent<engine::BoxCollider>();
    auto* mesh = g.getComponent<engine::MeshCollider>();
    if (sphere) {
        // A sphere without a visible renderer adds nothing, and it does not fall back to a box or
        // mesh collider on the same object.
        if (rendered) add(view.depthOf(g.transform().transformPoint(sphere->center())), Kind::Ball);
    } else if (box || mesh) {
        // Colliders without a renderer are drawn when solid (a bare table) and the theme has a look.
        engine::Collider* col = box ? static_cast<engine::Collider*>(box) : mesh;
        // An object whose renderer is present but hidden stays undrawn; only a missing renderer
        // lets a solid collider stand in.
        if ((rendered || (!mr && !col->isTrigger())) && looks_.surfaceLook(g, rendered)) {
            if (box)
                add(nearestOf(shapes::boxCorners(box->center(), box->size() * 0.5f)), Kind::Box);
            else
                add(nearestOf(mesh->vertices()), Kind::Mesh);
        }
    } else if (rendered && !mr->meshName.empty()) {
        add(nearestOf(shapes::boxCorners({}, {0.5f, 0.5f, 0.5f})), Kind::BuiltinMesh);
    }
}

std::size_t WorldPass::draw(const Frame& frame, UiPass& ui) {
    // Balls are capped just in front of the nearest hole: with that hole at 10, a ball at 10.3
    // moves to 9.9999 and one at 9.5 keeps its depth. With no hole the start value remains and
    // balls are left alone.
    float holes = 1e30f;
    for (const Item& it : items_)
        if (it.kind == Kind::Hole) holes = std::min(holes, it.depth);
    if (holes < 1e30f)
        for (Item& it : items_)
            if (it.kind == Kind::Ball) it.depth = std::min(it.depth, holes - 1e-4f);
    // Larger depth comes first, so nearer things paint over farther ones. The sort is stable
    // because capped balls can share one depth; they then keep the order in which they were
    // collected.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });

    WorldPainter paint(frame, looks_);
    for (const Item& it : items_) {
        GameObject& g = *it.object;
        switch (it.kind) {
        case Kind::Box:
            paint.box(g);
            break;
        case Kind::Mesh:
            paint.colliderMesh(g);
            break;
        case Kind::Ball:
            paint.ball(g);
            break;
        case Kind::Hole:
            paint.hole(g);
            break;
        case Kind::BuiltinMesh:
            paint.builtinMesh(g);
            break;
        case Kind::Line:
            paint.line(g);
            break;
        case Kind::Sprite:
            paint.sprite(g);
            break;
        case Kind::WorldCanvas:
            ui.drawCanvas(*g.getComponent<engine::Canvas>());
            break;
        }
    }
    return items_.size();
}

} // namespace desktop
