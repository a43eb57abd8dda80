#ifdef TABRIX_DESKTOP_TESTS
// Pixels of the real Pool scene where the scene graph says things are.
#include "FrontEndFixture.h"

#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>

namespace fetest {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kBallY = 6.0f;

bool whitish(Rgba p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}

float ballRadiusPx(FrontEndFixture& f, engine::GameObject& ball) {
    return ball.getComponent<engine::SphereCollider>()->worldRadius() * f.pixelsPerUnit();
}

class PoolFrame : public FrontEndFixture {};

TEST_F(PoolFrame, CueBallIsWhiteWhereTheCameraProjectsIt) {
    // Away from the ghost ball, ring and stick, which start on the cue ball.
    const Vector3 spot{-2.0f, kBallY, 1.5f};
    moveTo("CueBall", spot);
    moveTo("CueBallMoveHandler", spot); // the ball-in-hand marker rides on the cue ball
    render();
    const Vector2 c = pixelOf(spot);
    const float r = ballRadiusPx(*this, object("CueBall"));
    ASSERT_GT(r, 8) << "balls too small on a 1280x720 frame to test";
    for (Vector2 d :
         {Vector2{0, 0}, Vector2{0.6f, 0}, Vector2{-0.6f, 0}, Vector2{0, 0.6f}, Vector2{0, -0.6f}})
        EXPECT_TRUE(whitish(at(c + d * r)))
            << "offset " << d.x << "," << d.y << ": " << describe(at(c + d * r));
    // Just outside the ball the cloth shows again (the shadow falls down-right, so look up-left).
    EXPECT_FALSE(whitish(at(c + Vector2{-1.5f, -1.5f} * r))) << describe(at(c + Vector2{-1.5f, -1.5f} * r));
    // And the old place of the cue ball holds no white ball any more (only the ghost's outline).
    EXPECT_FALSE(whitish(at(pixelOf({-5.2f, kBallY, -1.0f}) + Vector2{0.5f, 0.5f} * r)));
}

TEST_F(PoolFrame, ObjectBallsShowTheirThemeColourAndStripes) {
    render();
    struct Case {
        const char* ball;
        Vector2 offset;        // in ball radii, y down
        bool expectBallColour; // false: the white of a stripe ball
    };
    // Solids are coloured off their number spot; stripes carry the colour in a band across the middle.
    const Case cases[] = {
        {"1", {0.75f, 0}, true},  {"3", {-0.75f, 0}, true}, {"8", {0.75f, 0}, true},
        {"9", {0.75f, 0}, true},  {"9", {0, -0.8f}, false}, {"14", {-0.75f, 0}, true},
        {"14", {0, 0.8f}, false},
    };
    for (const Case& k : cases) {
        engine::GameObject& ball = object(k.ball);
        const Vector2 c = pixelOf(ball.transform().position());
        const Rgba p = at(c + k.offset * ballRadiusPx(*this, ball));
        const engine::Color want = k.expectBallColour ? theme_.ball(k.ball)->color : engine::Color::white();
        EXPECT_TRUE(near(p, want)) << "ball " << k.ball << " at " << k.offset.x << "," << k.offset.y << ": "
                                   << describe(p);
    }
}

TEST_F(PoolFrame, PocketHolesShowWhereTheSceneHasThemAndDroppingBallsShowOverThem) {
    engine::GameObject* hole = object("Pocket_TopLeft").findChild("Hole");
    ASSERT_NE(hole, nullptr);
    const Vector3 centre = hole->transform().position();
    render();
    EXPECT_TRUE(near(at(pixelOf(centre)), theme_.widget("pocket").color)) << describe(at(pixelOf(centre)));
    // Half way down the pocket, well below the cloth: still drawn over the hole.
    engine::GameObject& ball = object("3");
    const Vector3 inPocket{centre.x, 5.0f, centre.z};
    moveTo("3", inPocket);
    render();
    const Vector2 side = pixelOf(inPocket) + Vector2{0.75f, 0} * ballRadiusPx(*this, ball);
    EXPECT_TRUE(near(at(side), theme_.ball("3")->color)) << describe(at(side));
}

TEST_F(PoolFrame, LineRendererPointsAreDrawnAsALine) {
    auto* line = object("DummyCueBall").getComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    // A bent guide like the aim line's three points, over open cloth.
    const float h = 7.08f, z0 = 2.0f;
    line->setPositions({{-6, h, z0}, {-2, h, z0}, {-2, h, z0 - 2}});
    render();
    const Vector2 mid1 = pixelOf({-4, h, z0}), mid2 = pixelOf({-2, h, z0 - 1});
    // A thin line may fall on the pixel beside the projected point: look one pixel across it too.
    auto lineAt = [&](Vector2 p, Vector2 across) {
        return whitish(at(p)) || whitish(at(p + across)) || whitish(at(p - across));
    };
    EXPECT_TRUE(lineAt(mid1, {0, 1})) << describe(at(mid1));
    EXPECT_TRUE(lineAt(mid2, {1, 0})) << describe(at(mid2));
    EXPECT_FALSE(whitish(at(mid1 + Vector2{0, 6}))) << "the line is thin";
    EXPECT_FALSE(whitish(at(mid2 + Vector2{6, 0})));

    line->setPositionCount(0);
    render();
    EXPECT_FALSE(whitish(at(mid1))) << "a line without points is not drawn";
}

TEST_F(PoolFrame, RadialFillShowsThatShareOfTheRing) {
    engine::GameObject& canvas = object("Ring_Canvas");
    const Vector3 spot{-2.0f, 6.02f, 1.5f};
    canvas.transform().setPosition(spot);
    auto* ring = canvas.child(0)->getComponent<engine::Image>();
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->spriteName(), "white_ring");
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->fillOrigin = 0; // from the bottom, clockwise: the left half fills first
    ring->fillClockwise = true;

    const auto corners = canvas.child(0)->getComponent<engine::RectTransform>()->worldCorners();
    const float outer = 0.5f * (pixelOf(corners[3]).x - pixelOf(corners[0]).x);
    const float mid = outer * (1 - 0.5f * theme_.sprite("white_ring")->thickness);
    const Vector2 c = pixelOf(spot);
    for (float fill : {0.0f, 0.25f, 0.5f, 1.0f}) {
        ring->setFillAmount(fill);
        render();
        int lit = 0;
        const int n = 720;
        for (int i = 0; i < n; ++i) {
            float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / n;
            lit += whitish(at(c + Vector2{std::cos(a), std::sin(a)} * mid));
        }
        EXPECT_NEAR(static_cast<float>(lit) / n, fill, 0.04f) << "fill " << fill;
        if (fill == 0.5f) {
            EXPECT_TRUE(whitish(at(c + Vector2{-mid, 0}))) << "left half filled";
            EXPECT_FALSE(whitish(at(c + Vector2{mid, 0}))) << "right half empty";
        }
    }
}

} // namespace
} // namespace fetest
#endif
