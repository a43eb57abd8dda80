#include "apps/desktop/SceneRenderer.h"

#include "apps/desktop/Painter.h"
#include "apps/desktop/Theme.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/input/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace desktop {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Poly = std::vector<Vector2>;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

float signedArea(const Poly& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        a += cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

/// Sutherland-Hodgman: the part of convex `subject` inside convex `clip` (either winding).
Poly clipConvex(const Poly& subject, const Poly& clip) {
    Poly out = subject;
    const float orient = signedArea(clip) >= 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < clip.size() && !out.empty(); ++i) {
        Vector2 a = clip[i], b = clip[(i + 1) % clip.size()];
        auto inside = [&](Vector2 p) { return orient * cross(b - a, p - a) >= -1e-6f; };
        Poly in = std::move(out);
        out.clear();
        for (std::size_t k = 0; k < in.size(); ++k) {
            Vector2 p = in[k], q = in[(k + 1) % in.size()];
            bool pin = inside(p), qin = inside(q);
            if (pin) out.push_back(p);
            if (pin != qin) {
                float dp = cross(b - a, p - a), dq = cross(b - a, q - a);
                float t = dp / (dp - dq);
                out.push_back(p + (q - p) * t);
            }
        }
    }
    return out.size() >= 3 ? out : Poly{};
}

Poly circle(Vector2 c, float rx, float ry, int n) {
    Poly p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        p[static_cast<std::size_t>(i)] = {c.x + std::cos(a) * rx, c.y + std::sin(a) * ry};
    }
    return p;
}

Vector2 dir(float a) {
    return {std::cos(a), std::sin(a)};
}

/// Wedges (each at most 45 degrees, so a triangle covers it inside the unit square) from `pivot`,
/// starting at angle a0 and sweeping `sweep` radians (negative = clockwise).
std::vector<Poly> wedges(Vector2 pivot, float a0, float sweep) {
    std::vector<Poly> out;
    if (std::fabs(sweep) < 1e-5f) return out;
    int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 4))));
    for (int i = 0; i < n; ++i) {
        float s0 = a0 + sweep * static_cast<float>(i) / static_cast<float>(n);
        float s1 = a0 + sweep * static_cast<float>(i + 1) / static_cast<float>(n);
        out.push_back({pivot, pivot + dir(s0) * 3.0f, pivot + dir(s1) * 3.0f});
    }
    return out;
}

/// The visible part of a filled image as convex regions of its unit square. Empty optional: the
/// image is not a filled one (draw it whole). Empty list: nothing shows.
std::optional<std::vector<Poly>> fillRegions(const engine::Image& img) {
    using engine::Image;
    if (img.type != Image::Type::Filled) return std::nullopt;
    const float f = img.fillAmount();
    std::vector<Poly> out;
    if (f <= 0) return out;
    if (f >= 1) return std::nullopt;
    auto box = [](float u0, float v0, float u1, float v1) {
        return Poly{{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    };
    const int origin = img.fillOrigin;
    const float cw = img.fillClockwise ? -1.0f : 1.0f; // unit square has v up: clockwise is negative
    switch (img.fillMethod) {
    case Image::FillMethod::Horizontal:
        out.push_back(origin == 1 ? box(1 - f, 0, 1, 1) : box(0, 0, f, 1));
        break;
    case Image::FillMethod::Vertical:
        out.push_back(origin == 1 ? box(0, 1 - f, 1, 1) : box(0, 0, 1, f));
        break;
    case Image::FillMethod::Radial360: {
        // Origins: bottom, right, top, left.
        static constexpr float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
        out = wedges({0.5f, 0.5f}, starts[std::clamp(origin, 0, 3)], cw * 2 * kPi * f);
        break;
    }
    case Image::FillMethod::Radial180: {
        // Pivot on the middle of an edge (bottom, left, top, right); the sweep starts along the edge.
        static constexpr Vector2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float inward[4] = {kPi / 2, 0, -kPi / 2, kPi};
        int o = std::clamp(origin, 0, 3);
        out = wedges(pivots[o], inward[o] - cw * kPi / 2, cw * kPi * f);
        break;
    }
    case Image::FillMethod::Radial90: {
        // Pivot on a corner (bottom-left, top-left, top-right, bottom-right).
        static constexpr Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float inward[4] = {kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
        int o = std::clamp(origin, 0, 3);
        out = wedges(pivots[o], inward[o] - cw * kPi / 4, cw * kPi / 2 * f);
        break;
    }
    }
    for (auto& w : out)
        w = clipConvex(w, box(0, 0, 1, 1));
    std::erase_if(out, [](const Poly& p) { return p.empty(); });
    return out;
}

/// 2D convex hull (monotone chain).
Poly hull(Poly pts) {
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return {};
    Poly h(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    h.resize(k - 1);
    return h.size() >= 3 ? h : Poly{};
}

bool zeroScale(const GameObject& g) {
    Vector3 s = g.transform().localScale();
    return s.x == 0 || s.y == 0;
}

engine::MeshRenderer* meshRendererOf(const GameObject& g) {
    return g.getComponent<engine::MeshRenderer>();
}

bool graphicShows(const engine::Graphic& gr) {
    return gr.enabled() && gr.color.a > 0;
}

} // namespace

SceneRenderer::SceneRenderer(const Theme& theme) : theme_(theme) {}

std::optional<Vector2> SceneRenderer::worldToPixel(Vector3 world, const Painter& painter) {
    auto* app = engine::Application::currentOrNull();
    const engine::Camera* cam = engine::Camera::main();
    if (!app || !cam) return std::nullopt;
    const float w = app->input().screenWidth(), h = app->input().screenHeight();
    Vector3 s = cam->worldToScreenPoint(world);
    return Vector2{s.x * static_cast<float>(painter.width()) / w,
                   (h - s.y) * static_cast<float>(painter.height()) / h};
}

Vector2 SceneRenderer::toPixel(Vector3 world) const {
    Vector3 s = camera_->worldToScreenPoint(world);
    return {s.x * scaleX_, (inputHeight_ - s.y) * scaleY_};
}

Vector2 SceneRenderer::canvasToPixel(const engine::Camera* cam, Vector3 world) const {
    Vector2 s = engine::RectTransform::worldToScreenPoint(cam, world);
    return {s.x * scaleX_, (inputHeight_ - s.y) * scaleY_};
}

float SceneRenderer::depthOf(Vector3 world) const {
    return camera_->worldToScreenPoint(world).z;
}

float SceneRenderer::pixelsPerUnit() const {
    return inputHeight_ / (2.0f * camera_->orthographicSize) * scaleY_;
}

void SceneRenderer::draw(Painter& painter, engine::SceneManager& scenes) {
    painter_ = &painter;
    painter.beginFrame();
    stats_ = {};
    auto* app = engine::Application::currentOrNull();
    const float inW = app ? app->input().screenWidth() : static_cast<float>(painter.width());
    inputHeight_ = app ? app->input().screenHeight() : static_cast<float>(painter.height());
    scaleX_ = inW > 0 ? static_cast<float>(painter.width()) / inW : 1;
    scaleY_ = inputHeight_ > 0 ? static_cast<float>(painter.height()) / inputHeight_ : 1;
    camera_ = engine::Camera::main();
    painter.clear(camera_ ? camera_->backgroundColor : Color{0.08f, 0.08f, 0.1f, 1});

    items_.clear();
    screenCanvases_.clear();
    auto walk = [&](engine::Scene* s) {
        if (!s) return;
        for (std::size_t i = 0; i < s->rootCount(); ++i)
            collect(*s->root(i));
    };
    walk(&scenes.persistentScene());
    walk(scenes.activeScene());

    // The cloth: the nearest top among the bed's surfaces.
    float cloth = 1e30f;
    for (const Item& it : items_)
        if ((it.kind == Kind::Box || it.kind == Kind::Mesh) && it.object->tagContains("base"))
            cloth = std::min(cloth, it.depth);
    if (cloth < 1e30f)
        for (Item& it : items_) {
            if (it.kind == Kind::Pocket) it.depth = cloth - 1e-4f;
            if (it.kind == Kind::Ball) it.depth = std::min(it.depth, cloth - 2e-4f);
        }
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    for (const Item& it : items_)
        drawItem(it);
    stats_.worldItems = items_.size();

    // Camera canvases under overlays; each group by sorting order, ties in scene order.
    std::stable_sort(screenCanvases_.begin(), screenCanvases_.end(),
                     [](engine::Canvas* a, engine::Canvas* b) {
                         if (a->isOverlay() != b->isOverlay()) return !a->isOverlay();
                         return a->sortingOrder < b->sortingOrder;
                     });
    for (engine::Canvas* c : screenCanvases_)
        drawCanvas(*c);
    painter.flush();
}

void SceneRenderer::collect(GameObject& g) {
    if (!g.activeSelf() || g.isDestroyed()) return;
    if (auto* canvas = g.getComponent<engine::Canvas>(); canvas && canvas->enabled()) {
        if (canvas->renderMode == engine::Canvas::RenderMode::WorldSpace) {
            if (camera_) items_.push_back({depthOf(g.transform().position()), Kind::WorldCanvas, &g});
        } else {
            screenCanvases_.push_back(canvas);
        }
        return; // the canvas draws its own subtree
    }
    if (camera_) {
        auto* mr = meshRendererOf(g);
        const bool rendered = mr && mr->isVisible();
        auto add = [&](float depth, Kind k) { items_.push_back({depth, k, &g}); };
        if (auto* line = g.getComponent<engine::LineRenderer>();
            line && line->isVisible() && line->positionCount() >= 2) {
            float d = 0;
            for (auto& p : line->positions())
                d += depthOf(line->useWorldSpace ? p : g.transform().transformPoint(p));
            add(d / static_cast<float>(line->positionCount()), Kind::Line);
        }
        if (auto* sr = g.getComponent<engine::SpriteRenderer>(); sr && sr->isVisible())
            add(depthOf(g.transform().position()), Kind::Sprite);

        auto* sphere = g.getComponent<engine::SphereCollider>();
        auto* box = g.getComponent<engine::BoxCollider>();
        auto* mesh = g.getComponent<engine::MeshCollider>();
        const bool pocket = g.name().find("Goal") != std::string::npos;
        if (sphere) {
            Vector3 c = g.transform().transformPoint(sphere->center());
            if (rendered)
                add(depthOf(c), Kind::Ball);
            else if (pocket && sphere->isTrigger())
                add(depthOf(c), Kind::Pocket);
        } else if (box || mesh) {
            engine::Collider* col = box ? static_cast<engine::Collider*>(box) : mesh;
            if (pocket && col->isTrigger() && !mr) {
                add(depthOf(g.transform().position()), Kind::Pocket);
            } else if ((rendered || (!mr && !col->isTrigger())) && surfaceLook(g, rendered)) {
                // Nearest point decides the order: a cushion's top lies above the bed's.
                float nearest = 1e30f;
                if (box) {
                    Vector3 h = box->size() * 0.5f, c = box->center();
                    for (int i = 0; i < 8; ++i) {
                        Vector3 p{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y),
                                  c.z + ((i & 4) ? h.z : -h.z)};
                        nearest = std::min(nearest, depthOf(g.transform().transformPoint(p)));
                    }
                } else {
                    for (auto& v : mesh->vertices())
                        nearest = std::min(nearest, depthOf(g.transform().transformPoint(v)));
                }
                add(nearest, box ? Kind::Box : Kind::Mesh);
            }
        } else if (rendered && !mr->meshName.empty()) {
            // Nearest corner of the unit box, as for collider surfaces.
            float nearest = 1e30f;
            for (int i = 0; i < 8; ++i)
                nearest = std::min(nearest,
                                   depthOf(g.transform().transformPoint(
                                       {i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f})));
            add(nearest, Kind::BuiltinMesh);
        }
    }
    for (std::size_t i = 0; i < g.childCount(); ++i)
        collect(*g.child(i));
}

void SceneRenderer::drawItem(const Item& item) {
    GameObject& g = *item.object;
    switch (item.kind) {
    case Kind::Box:
        drawBox(g);
        break;
    case Kind::Mesh:
        drawMesh(g);
        break;
    case Kind::Ball:
        drawBall(g);
        break;
    case Kind::Pocket:
        drawPocket(g);
        break;
    case Kind::BuiltinMesh:
        drawBuiltinMesh(g);
        break;
    case Kind::Line:
        drawLine(g);
        break;
    case Kind::Sprite:
        drawSprite(g);
        break;
    case Kind::WorldCanvas:
        drawCanvas(*g.getComponent<engine::Canvas>());
        break;
    }
}

Look SceneRenderer::materialLook(const std::string& material) const {
    if (const Look* l = theme_.material(material)) return *l;
    Look look = theme_.widget("material");
    if (auto* bundle = engine::AssetBundle::current())
        if (const auto* m = bundle->material(material)) look.color = m->color;
    return look;
}

std::optional<Look> SceneRenderer::surfaceLook(GameObject& g, bool hasRenderer) const {
    if (const Look* l = theme_.object(g.name())) return *l;
    if (const Look* l = theme_.tagOverMaterial(g.tag())) return *l;
    if (hasRenderer) {
        auto* mr = meshRendererOf(g);
        Look look = mr->materialName().empty() ? theme_.widget("material") : materialLook(mr->materialName());
        look.color = tint(look.color, mr->color);
        return look;
    }
    if (const Look* l = theme_.tag(g.tag())) return *l;
    return std::nullopt;
}

void SceneRenderer::fillHull(Poly pts, const Look& look, Color tintColor) {
    if (look.shape == Look::Shape::None) return;
    Poly h = hull(std::move(pts));
    if (h.empty()) return;
    // Half a pixel outwards: neighbouring boxes (the bed's pieces) would otherwise show hairline seams.
    Vector2 centre{};
    for (auto& p : h)
        centre += p;
    centre = centre / static_cast<float>(h.size());
    for (auto& p : h)
        p += (p - centre).normalized() * 0.5f;
    painter_->convex(h, tint(look.color, tintColor));
    if (look.outline.a > 0) {
        h.push_back(h.front());
        painter_->polyline(h, 1.5f, look.outline, look.outline);
    }
}

void SceneRenderer::drawBox(GameObject& g) {
    auto* box = g.getComponent<engine::BoxCollider>();
    auto look = surfaceLook(g, meshRendererOf(g) != nullptr);
    if (!look) return;
    Vector3 h = box->size() * 0.5f, c = box->center();
    Poly pts;
    for (int i = 0; i < 8; ++i) {
        Vector3 p{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)};
        pts.push_back(toPixel(g.transform().transformPoint(p)));
    }
    fillHull(std::move(pts), *look, Color::white());
}

void SceneRenderer::drawMesh(GameObject& g) {
    auto* mesh = g.getComponent<engine::MeshCollider>();
    auto look = surfaceLook(g, meshRendererOf(g) != nullptr);
    if (!look || look->shape == Look::Shape::None) return;
    const auto& v = mesh->vertices();
    const auto& idx = mesh->triangles();
    if (mesh->convex()) {
        Poly pts;
        for (auto& p : v)
            pts.push_back(toPixel(g.transform().transformPoint(p)));
        fillHull(std::move(pts), *look, Color::white());
        return;
    }
    Poly px;
    for (auto& p : v)
        px.push_back(toPixel(g.transform().transformPoint(p)));
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        auto at = [&](std::size_t k) -> std::optional<Vector2> {
            int n = idx[i + k];
            if (n < 0 || static_cast<std::size_t>(n) >= px.size()) return std::nullopt;
            return px[static_cast<std::size_t>(n)];
        };
        auto a = at(0), b = at(1), c = at(2);
        if (a && b && c) painter_->triangle(*a, *b, *c, look->color, look->color, look->color);
    }
}

void SceneRenderer::drawPocket(GameObject& g) {
    float r = 0.35f;
    if (auto* s = g.getComponent<engine::SphereCollider>()) {
        r = s->worldRadius();
    } else if (auto* b = g.getComponent<engine::BoxCollider>()) {
        Vector3 sc = g.transform().lossyScale();
        r = 0.5f * std::max(std::fabs(b->size().x * sc.x), std::fabs(b->size().z * sc.z));
    }
    Vector3 centre = g.transform().position();
    if (auto* c = g.getComponent<engine::Collider>()) centre = g.transform().transformPoint(c->center());
    const Look* named = theme_.object(g.name());
    const Look& look = named ? *named : theme_.widget("pocket");
    if (look.shape == Look::Shape::None) return;
    Vector2 p = toPixel(centre);
    const float rp = r * pixelsPerUnit();
    if (look.outline.a > 0) painter_->disc(p, rp * 1.12f, look.outline);
    painter_->disc(p, rp, look.color);
}

void SceneRenderer::drawBall(GameObject& g) {
    auto* sphere = g.getComponent<engine::SphereCollider>();
    auto* mr = meshRendererOf(g);
    const Look look = ballLook(g);
    const Vector2 c = toPixel(g.transform().transformPoint(sphere->center()));
    const float r = sphere->worldRadius() * pixelsPerUnit();
    const engine::Quaternion rot = g.transform().rotation();
    if (look.shape == Look::Shape::None) return;
    if (look.shape == Look::Shape::Outline) {
        painter_->circleOutline(c, r, std::max(1.5f, r * look.thickness), tint(look.color, mr->color));
        return;
    }
    const Look& shadow = theme_.widget("shadow");
    if (shadow.shape != Look::Shape::None && shadow.color.a > 0)
        painter_->disc(c + Vector2{r * 0.12f, r * 0.2f}, r * 1.02f, shadow.color);
    drawBallFace(look, mr->color, c, r, rot.up(), rot.right());
}

Look SceneRenderer::ballLook(GameObject& g) const {
    // Object name, then the material's look, then the ball's name, then the bundle's material.
    if (const Look* l = theme_.object(g.name())) return *l;
    auto* mr = meshRendererOf(g);
    const std::string material = mr->materialName();
    if (const Look* l = theme_.material(material)) return *l;
    if (const Look* b = theme_.ball(g.name())) return *b;
    Look look = theme_.widget("ball");
    if (auto* bundle = engine::AssetBundle::current())
        if (const auto* m = bundle->material(material)) {
            look.color = m->color;
            auto stripe = m->params.find("stripe");
            look.shape = Look::Shape::Ball;
            look.stripe = stripe != m->params.end() && stripe->second > 0.5f;
            bool numeric = !g.name().empty() && g.name().find_first_not_of("0123456789") == std::string::npos;
            if (numeric) look.number = g.name();
        }
    return look;
}

void SceneRenderer::drawBallFace(const Look& look, Color tintColor, Vector2 c, float r, Vector3 up,
                                 Vector3 right) {
    const Color base = tint(look.color, tintColor);
    if (look.shape != Look::Shape::Ball) {
        painter_->disc(c, r, base);
        return;
    }
    const Color white = tint(Color::white(), Color{1, 1, 1, base.a});
    painter_->disc(c, r, look.stripe ? white : base);
    if (look.stripe) {
        // Band of half-height 0.55 r, turned with the ball so rolling shows.
        float theta = std::atan2(-right.z, right.x);
        if (std::fabs(right.x) + std::fabs(right.z) < 1e-3f) theta = 0;
        const float a = std::asin(0.55f);
        const int n = std::max(4, Painter::segmentsFor(r) / 6);
        Poly band;
        for (int side = 0; side < 2; ++side) {
            float mid = side == 0 ? 0.0f : kPi;
            for (int i = 0; i <= n; ++i) {
                float t = mid - a + 2 * a * static_cast<float>(i) / static_cast<float>(n);
                band.push_back(c + dir(t + theta) * r);
            }
        }
        painter_->convexSoft(band, base);
    }
    if (!look.number.empty() && up.y > 0.15f) {
        // The number spot sits on the ball's pole and slides off as the ball turns.
        Vector2 spot = c + Vector2{up.x, -up.z} * (r * 0.55f);
        float sr = r * 0.42f * (0.55f + 0.45f * up.y);
        painter_->disc(spot, sr, white);
        const float px = sr * 1.35f;
        Vector2 size = painter_->measureText(look.number, px);
        if (size.x > 0) painter_->text(look.number, spot - size * 0.5f, px, look.labelColor);
    }
}

void SceneRenderer::drawBuiltinMesh(GameObject& g) {
    auto* mr = meshRendererOf(g);
    auto look = surfaceLook(g, true);
    if (!look || look->shape == Look::Shape::None) return;
    const engine::Transform& t = g.transform();
    std::string m = mr->meshName;
    std::transform(m.begin(), m.end(), m.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    auto boxCorners = [&](Vector3 size) {
        Poly pts;
        for (int i = 0; i < 8; ++i)
            pts.push_back(
                toPixel(t.transformPoint({(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                                          (i & 4 ? 0.5f : -0.5f) * size.z})));
        return pts;
    };
    if (m == "cube") {
        fillHull(boxCorners({1, 1, 1}), *look, Color::white());
    } else if (m == "quad") {
        fillHull(boxCorners({1, 1, 0}), *look, Color::white());
    } else if (m == "plane") {
        fillHull(boxCorners({10, 0, 10}), *look, Color::white());
    } else if (m == "cue") {
        // A cue along local z, tip at +z: tapered shaft, darker butt, light ferrule.
        auto at = [&](float x, float z) { return toPixel(t.transformPoint({x, 0.5f, z})); };
        const Color shaft = look->color, butt = darken(look->color, 0.45f),
                    ferrule{0.95f, 0.93f, 0.88f, look->color.a};
        Poly butt4{at(-0.5f, -0.5f), at(0.5f, -0.5f), at(0.42f, -0.15f), at(-0.42f, -0.15f)};
        Poly shaft4{at(-0.42f, -0.15f), at(0.42f, -0.15f), at(0.25f, 0.485f), at(-0.25f, 0.485f)};
        Poly tip4{at(-0.25f, 0.485f), at(0.25f, 0.485f), at(0.25f, 0.5f), at(-0.25f, 0.5f)};
        painter_->convex(butt4, butt);
        painter_->convex(shaft4, shaft);
        painter_->convex(tip4, ferrule);
    } else if (m == "arrow") {
        // Direction marker pointing along local +z.
        auto at = [&](float x, float z) { return toPixel(t.transformPoint({x, 0, z})); };
        painter_->convex(Poly{at(0, 0.5f), at(0.35f, 0), at(-0.35f, 0)}, look->color);
        painter_->convex(Poly{at(-0.12f, 0), at(0.12f, 0), at(0.12f, -0.5f), at(-0.12f, -0.5f)}, look->color);
    } else if (m == "sphere" || m == "cylinder") {
        // A cylinder standing up looks like a disc from above; lying down, like its bounding box.
        Vector3 axis = t.transformDirection({0, 1, 0});
        Vector3 s = t.lossyScale();
        if (m == "sphere" || std::fabs(axis.y) > 0.9f) {
            float r = 0.5f * std::max(std::fabs(s.x), std::fabs(s.z)) * pixelsPerUnit();
            painter_->disc(toPixel(t.position()), r, look->color);
        } else {
            fillHull(boxCorners({1, 2, 1}), *look, Color::white());
        }
    }
}

void SceneRenderer::drawLine(GameObject& g) {
    auto* line = g.getComponent<engine::LineRenderer>();
    Poly pts;
    for (auto& p : line->positions())
        pts.push_back(toPixel(line->useWorldSpace ? p : g.transform().transformPoint(p)));
    if (line->loop && pts.size() > 2) pts.push_back(pts.front());
    const Look& look = theme_.widget("line");
    const Color c0 = tint(tint(line->startColor, line->color), look.color);
    const Color c1 = tint(tint(line->endColor, line->color), look.color);
    const float w = std::max(1.5f, 0.5f * (line->startWidth + line->endWidth) * pixelsPerUnit());
    painter_->polyline(pts, w, c0, c1);
}

void SceneRenderer::drawSprite(GameObject& g) {
    auto* sr = g.getComponent<engine::SpriteRenderer>();
    if (sr->spriteName.empty()) return;
    Vector2 size{1, 1};
    if (auto* bundle = engine::AssetBundle::current())
        if (const auto* s = bundle->sprite(sr->spriteName)) size = s->size / 100.0f; // 100 pixels per unit
    const engine::Transform& t = g.transform();
    float sx = sr->flipX ? -0.5f : 0.5f, sy = sr->flipY ? -0.5f : 0.5f;
    Quad q{toPixel(t.transformPoint({-sx * size.x, -sy * size.y, 0})),
           toPixel(t.transformPoint({-sx * size.x, sy * size.y, 0})),
           toPixel(t.transformPoint({sx * size.x, sy * size.y, 0})),
           toPixel(t.transformPoint({sx * size.x, -sy * size.y, 0}))};
    drawShape(lookForSprite(sr->spriteName), sr->color, q, nullptr);
}

Look SceneRenderer::lookForSprite(const std::string& sprite) {
    if (const Look* l = theme_.sprite(sprite)) return *l;
    Look look;
    if (auto* bundle = engine::AssetBundle::current())
        if (const auto* s = bundle->sprite(sprite)) {
            look.color = s->color;
            return look;
        }
    if (unthemed_.insert(sprite).second)
        std::fprintf(stderr, "tabrix: the theme has no look for sprite \"%s\"; drawing a plain rectangle\n",
                     sprite.c_str());
    return look;
}

void SceneRenderer::drawCanvas(engine::Canvas& canvas) {
    const engine::Camera* cam = canvas.rootCanvas()->eventCamera();
    if (!canvas.isOverlay() && !cam) return;
    drawUiObject(canvas.gameObject(), cam);
}

void SceneRenderer::drawUiObject(GameObject& g, const engine::Camera* cam) {
    if (!g.activeSelf() || g.isDestroyed() || zeroScale(g)) return; // hidden by scale 0, with its subtree
    // Animations are not played here; a state named "Hidden" stands for one that shows nothing.
    if (auto* anim = g.getComponent<engine::Animator>();
        anim && anim->enabled() && anim->currentState() == "Hidden")
        return;
    if (auto* rt = g.getComponent<engine::RectTransform>()) {
        auto wc = rt->worldCorners();
        Quad q{canvasToPixel(cam, wc[0]), canvasToPixel(cam, wc[1]), canvasToPixel(cam, wc[2]),
               canvasToPixel(cam, wc[3])};
        bool drew = false;
        if (auto* img = g.getComponent<engine::Image>(); img && graphicShows(*img)) {
            drawImage(*img, q);
            drew = true;
        }
        if (auto* txt = g.getComponent<engine::Text>(); txt && graphicShows(*txt)) {
            drawText(g, q);
            drew = true;
        }
        if (!drew)
            drawGeneratedWidgets(g, q);
        else if (g.getComponent<engine::Slider>())
            drawGeneratedWidgets(g, q);
        ++stats_.uiElements;
    }
    for (std::size_t i = 0; i < g.childCount(); ++i)
        drawUiObject(*g.child(i), cam);
}

void SceneRenderer::drawImage(engine::Image& img, const Quad& q) {
    Color c = img.color;
    if (auto* sel = img.gameObject().getComponent<engine::Selectable>()) {
        // Colour-tint feedback for widgets that have no sprite swap of their own.
        if (!sel->interactable())
            c = tint(c, Color{0.78f, 0.78f, 0.78f, 0.5f});
        else if (sel->isPressed() && sel->pressedSpriteName.empty())
            c = tint(c, Color{0.78f, 0.78f, 0.78f, 1});
    }
    const std::string& sprite = img.activeSpriteName();
    Look look = sprite.empty() ? Look{} : lookForSprite(sprite);
    auto regions = fillRegions(img);
    if (regions && regions->empty()) return;
    drawShape(look, c, q, regions ? &*regions : nullptr);
}

void SceneRenderer::drawShape(const Look& look, Color tintColor, const Quad& q,
                              const std::vector<Poly>* fill) {
    if (look.shape == Look::Shape::None) return;
    const Color col = tint(look.color, tintColor);
    if (col.a <= 0) return;
    // Unit square (u right, v up) to pixels through the quad's corners.
    const Vector2 o = q[0], du = q[3] - q[0], dv = q[1] - q[0];
    auto map = [&](Vector2 p) { return o + du * p.x + dv * p.y; };
    const float lenU = du.length(), lenV = dv.length();
    if (lenU < 0.5f || lenV < 0.5f) return;
    const float rPix = 0.5f * std::max(lenU, lenV);
    const int n = Painter::segmentsFor(rPix);

    std::vector<std::pair<Poly, Color>> parts;
    const Poly square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    switch (look.shape) {
    case Look::Shape::Rect:
        parts.push_back({square, col});
        break;
    case Look::Shape::RoundRect: {
        const float side = std::min(lenU, lenV);
        const float ru = look.corner * side / lenU, rv = look.corner * side / lenV;
        Poly p;
        const Vector2 centres[4] = {{1 - ru, rv}, {1 - ru, 1 - rv}, {ru, 1 - rv}, {ru, rv}};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= 4; ++i) {
                float a = -kPi / 2 + kPi / 2 * static_cast<float>(k) + kPi / 2 * static_cast<float>(i) / 4;
                p.push_back(centres[k] + Vector2{std::cos(a) * ru, std::sin(a) * rv});
            }
        parts.push_back({p, col});
        break;
    }
    case Look::Shape::Circle:
    case Look::Shape::Hole:
        parts.push_back({circle({0.5f, 0.5f}, 0.5f, 0.5f, n), col});
        break;
    case Look::Shape::Ring:
    case Look::Shape::Outline: {
        const float inner = 0.5f * (1 - std::clamp(look.thickness, 0.01f, 1.0f));
        for (int i = 0; i < n; ++i) {
            float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
            float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
            Vector2 c{0.5f, 0.5f};
            parts.push_back(
                {{c + dir(a0) * inner, c + dir(a0) * 0.5f, c + dir(a1) * 0.5f, c + dir(a1) * inner}, col});
        }
        break;
    }
    case Look::Shape::Ball: {
        if (!fill) {
            // Unclipped: the same face as a ball on the table (soft edges).
            Vector2 centre = map({0.5f, 0.5f});
            drawBallFace(look, tintColor, centre, 0.5f * std::min(lenU, lenV), {0, 1, 0}, {1, 0, 0});
            return;
        }
        const Color white{1, 1, 1, col.a};
        parts.push_back({circle({0.5f, 0.5f}, 0.5f, 0.5f, n), look.stripe ? white : col});
        if (look.stripe)
            parts.push_back({clipConvex(circle({0.5f, 0.5f}, 0.5f, 0.5f, n),
                                        {{0, 0.225f}, {1, 0.225f}, {1, 0.775f}, {0, 0.775f}}),
                             col});
        break;
    }
    case Look::Shape::Hand: {
        // Index finger up, three folded fingers, the thumb out to the left; a drop shadow in the
        // outline colour keeps it readable on any cloth.
        std::vector<Poly> hand{
            circle({0.46f, 0.86f}, 0.085f, 0.085f, n),
            {{0.375f, 0.45f}, {0.545f, 0.45f}, {0.545f, 0.86f}, {0.375f, 0.86f}},
            {{0.34f, 0.06f}, {0.74f, 0.06f}, {0.81f, 0.2f}, {0.83f, 0.5f}, {0.3f, 0.52f}, {0.27f, 0.2f}},
            circle({0.6f, 0.5f}, 0.07f, 0.07f, n),
            circle({0.7f, 0.48f}, 0.065f, 0.065f, n),
            circle({0.78f, 0.44f}, 0.06f, 0.06f, n),
            {{0.31f, 0.28f}, {0.33f, 0.47f}, {0.19f, 0.63f}, {0.11f, 0.57f}},
        };
        if (look.outline.a > 0)
            for (const Poly& p : hand) {
                Poly shadow;
                for (Vector2 v : p)
                    shadow.push_back(v + Vector2{0.035f, -0.035f});
                parts.push_back({shadow, tint(look.outline, tintColor)});
            }
        for (Poly& p : hand)
            parts.push_back({std::move(p), col});
        break;
    }
    case Look::Shape::None:
        return;
    }

    Poly px;
    for (auto& [poly, colour] : parts) {
        if (poly.empty()) continue;
        if (!fill) {
            px.clear();
            for (auto& p : poly)
                px.push_back(map(p));
            painter_->convex(px, colour);
            continue;
        }
        for (const Poly& region : *fill) {
            Poly clipped = clipConvex(poly, region);
            if (clipped.empty()) continue;
            px.clear();
            for (auto& p : clipped)
                px.push_back(map(p));
            painter_->convex(px, colour);
        }
    }
    if (look.outline.a > 0 && !fill && look.shape != Look::Shape::Ring && look.shape != Look::Shape::Hand) {
        px.clear();
        if (look.shape == Look::Shape::Rect)
            for (auto& p : square)
                px.push_back(map(p));
        else
            for (auto& p : parts.front().first)
                px.push_back(map(p));
        px.push_back(px.front());
        painter_->polyline(px, 1.5f, look.outline, look.outline);
    }
    if (!look.text.empty() && !fill) {
        // Centred across the middle, shrunk to fit the width.
        float pxSize = 0.42f * lenV;
        Vector2 size = painter_->measureText(look.text, pxSize);
        if (size.x > 0.88f * lenU && size.x > 0) {
            pxSize *= 0.88f * lenU / size.x;
            size = painter_->measureText(look.text, pxSize);
        }
        if (pxSize >= 2 && size.x > 0)
            painter_->text(look.text, map({0.5f, 0.5f}) - size * 0.5f, pxSize,
                           tint(look.labelColor, {1, 1, 1, col.a}));
    }
}

void SceneRenderer::drawText(GameObject& g, const Quad& q) {
    auto* txt = g.getComponent<engine::Text>();
    auto* rt = g.getComponent<engine::RectTransform>();
    if (txt->text().empty()) return;
    const float lenU = (q[3] - q[0]).length();
    const float units = rt->rect().width;
    const float scale = units > 0 ? lenU / units : 1;
    const float px = static_cast<float>(txt->fontSize) * scale;
    if (px < 2) return;
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (auto& p : q) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    std::vector<std::string> lines;
    std::stringstream ss(txt->text());
    for (std::string l; std::getline(ss, l);)
        lines.push_back(l);
    const float lineH = px * engine::Text::kLineHeight * txt->lineSpacing;
    const float blockH = lineH * static_cast<float>(lines.size());
    const float fh = engine::horizontalFactor(txt->alignment), fv = engine::verticalFactor(txt->alignment);
    float y = minY + (maxY - minY - blockH) * fv;
    for (const std::string& l : lines) {
        Vector2 size = painter_->measureText(l, px);
        float x = minX + (maxX - minX - size.x) * fh;
        painter_->text(l, {x, y + (lineH - size.y) * 0.5f}, px, txt->color);
        y += lineH;
    }
}

void SceneRenderer::drawGeneratedWidgets(GameObject& g, const Quad& q) {
    if (auto* slider = g.getComponent<engine::Slider>()) {
        // Sliders draw from their state; art children, when the scene has them, draw on top.
        using D = engine::Slider::Direction;
        const bool vertical = slider->direction == D::BottomToTop || slider->direction == D::TopToBottom;
        const bool reversed = slider->direction == D::RightToLeft || slider->direction == D::TopToBottom;
        const float t = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        auto sub = [&](float u0, float v0, float u1, float v1) {
            const Vector2 o = q[0], du = q[3] - q[0], dv = q[1] - q[0];
            auto m = [&](float u, float v) { return o + du * u + dv * v; };
            return Quad{m(u0, v0), m(u0, v1), m(u1, v1), m(u1, v0)};
        };
        Quad track = vertical ? sub(0.35f, 0, 0.65f, 1) : sub(0, 0.35f, 1, 0.65f);
        drawShape(theme_.widget("sliderTrack"), Color::white(), track, nullptr);
        float a = reversed ? 1 - t : 0, b = reversed ? 1 : t;
        if (b - a > 1e-4f) {
            Quad fillQ = vertical ? sub(0.35f, a, 0.65f, b) : sub(a, 0.35f, b, 0.65f);
            drawShape(theme_.widget("sliderFill"), Color::white(), fillQ, nullptr);
        }
        const float at = reversed ? 1 - t : t;
        const float lenU = (q[3] - q[0]).length(), lenV = (q[1] - q[0]).length();
        // Handle: a square as tall (or wide) as the slider, centred on the value.
        if (vertical) {
            float h = lenU / std::max(lenV, 1.0f);
            drawShape(theme_.widget("sliderHandle"), Color::white(), sub(0, at - h / 2, 1, at + h / 2),
                      nullptr);
        } else {
            float w = lenV / std::max(lenU, 1.0f);
            drawShape(theme_.widget("sliderHandle"), Color::white(), sub(at - w / 2, 0, at + w / 2, 1),
                      nullptr);
        }
        return;
    }
    if (auto* button = g.getComponent<engine::Button>()) {
        Color c = Color::white();
        if (!button->interactable())
            c = Color{0.78f, 0.78f, 0.78f, 0.5f};
        else if (button->isPressed())
            c = Color{0.78f, 0.78f, 0.78f, 1};
        drawShape(theme_.widget("button"), c, q, nullptr);
        return;
    }
    if (auto* field = g.getComponent<engine::InputField>(); field && !field->textComponent) {
        drawShape(theme_.widget("inputField"), Color::white(), q, nullptr);
    }
}

} // namespace desktop
