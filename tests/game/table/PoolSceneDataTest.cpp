/*
 * Loads the real "Pool" scene and checks the geometry, names, tags and child order that the game
 * code relies on, without advancing a single frame. A shared fixture registers the types, loads
 * the scene and collects asset errors; each test then reads positions and collider boxes from the
 * freshly loaded objects. The numbers are tied together by a ball radius of 0.25 and a resting
 * centre height of 6, so a change to either affects the checks on rack, cushions, pockets, rail
 * and camera alike. Box checks go through boundsOf, which works from position and collider size
 * only.
 */
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/input/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The real bundle, loaded as the game loads it.
struct PoolScene : ::testing::Test {
    std::vector<std::string> errors;
    // The sink that was active before the test, handed back by setSink and reinstalled in
    // TearDown.
    AssetLog::Sink oldSink;
    Application app;
    SceneLoader loader;
    Scene* scene = nullptr;

    // The sink is replaced before anything is registered or loaded, so that errors from those
    // steps land in errors and the first one can be shown if loading fails.
    void SetUp() override {
        oldSink = AssetLog::setSink([this](const std::string& l) { errors.push_back(l); });
        registerEngineTypes();
        game::registerGameTypes(ComponentRegistry::instance());
        loader.install(app.scenes());
        ASSERT_TRUE(app.scenes().loadSceneNow("Pool")) << (errors.empty() ? "" : errors.front());
        scene = app.scenes().activeScene();
    }
    // The installed sink captures this, so it has to go before the fixture is destroyed. The
    // current bundle is process-wide and is cleared so that the next test starts without one.
    void TearDown() override {
        AssetLog::setSink(std::move(oldSink));
        AssetBundle::setCurrent(nullptr);
    }
    // Records a failure but still returns, null included, so a loop over names reports each
    // missing object instead of stopping at the first.
    GameObject* need(const std::string& name) {
        GameObject* g = scene->find(name);
        EXPECT_NE(g, nullptr) << name;
        return g;
    }
};

/// World-space bounds of a box collider on an unrotated (or yaw-only, approximated) object.
struct Aabb {
    Vector3 min, max;
};
// Takes the object's position as the centre and half the collider's size to each side: a size of 2
// at height 3 spans 2 to 4. Scale and collider offset don't enter into it. Without a box collider
// the result shrinks to a point.
Aabb boundsOf(GameObject& g) {
    auto* b = g.getComponent<BoxCollider>();
    Vector3 c = g.transform().position();
    Vector3 h = b ? b->size() * 0.5f : Vector3{};
    return {c - h, c + h};
}

TEST_F(PoolScene, LoadsWithoutErrorsIntoTheCurrentBundle) {
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(scene->name(), "Pool");
    ASSERT_NE(AssetBundle::current(), nullptr);
    EXPECT_EQ(AssetBundle::current()->name(), "pool");
    // A sample across several tiers and kinds rather than the full list; each lookup by name must
    // give an asset.
    for (const char* m :
         {"GoldenBase", "GoldenBorder", "GoldenStick", "BronzeBase", "GodStick", "TwoXDiamondBorder"})
        EXPECT_NE(AssetBundle::current()->material(m), nullptr) << m;
    for (const char* s :
         {"1", "15", "white_ring", "red_ring", "solid_msg", "stripes_msg", "Emoji5", "off_unselected"})
        EXPECT_NE(AssetBundle::current()->sprite(s), nullptr) << s;
    for (const char* t : {"Ring_Canvas", "PreMsg", "ImojiIcon"})
        EXPECT_NE(AssetBundle::current()->getTemplate(t), nullptr) << t;
}

TEST_F(PoolScene, EveryNamedObjectExists) {
    for (const char* n : {"Balls",
                          "CueBall",
                          "DummyCueBall",
                          "CueBallTargetObj1",
                          "CueBallTargetObj2",
                          "AfterCueBallHitTarget1DirObj",
                          "Ring_Canvas",
                          "NewCueBall",
                          "NewEightBall",
                          "StickTrans",
                          "GrillStartPoint",
                          "GrillTurnPoint",
                          "GrillEndPoint",
                          "GrillCounter",
                          "HighlightBallParent",
                          "TableBaseBorder",
                          "TableBorder",
                          "TableHole",
                          "TableBase",
                          "TableStick",
                          "Center_SpotLight",
                          "Left_SpotLight",
                          "Right_SpotLight",
                          "MainDirectionalLight"})
        need(n);
    auto* ring = need("Ring_Canvas");
    // Fatal, because the next line takes child 0.
    ASSERT_GT(ring->childCount(), 0u);
    EXPECT_NE(ring->child(0)->components().size(), 0u) << "first child carries the ring image";
    auto* stick = need("StickTrans");
    ASSERT_EQ(stick->childCount(), 1u);
    ASSERT_GT(stick->child(0)->childCount(), 0u) << "the stick's first child is its model";
    for (const char* n : {"DummyCueBall", "CueBallTargetObj1"}) {
        auto* g = need(n);
        ASSERT_NE(g->getComponent<SphereCollider>(), nullptr);
        EXPECT_FLOAT_EQ(g->getComponent<SphereCollider>()->radius(), 0.25f);
        EXPECT_TRUE(g->getComponent<SphereCollider>()->isTrigger()) << n << " must not push balls";
        EXPECT_NE(g->getComponent<Rigidbody>(), nullptr);
    }
    auto cams = scene->findWithTag("MainCamera");
    // Exactly one, so a lookup of the main camera by tag can't be ambiguous.
    ASSERT_EQ(cams.size(), 1u);
    EXPECT_NE(cams[0]->getComponent<Camera>(), nullptr);
}

// Recovers each ball's row and place from its position and requires both to be whole numbers, so
// the rack may be ordered in different ways as long as the grid, the 8 and the back corners are
// right.
TEST_F(PoolScene, RackHasFifteenBallsInOrderThatDoNotTouch) {
    GameObject* balls = need("Balls");
    ASSERT_EQ(balls->childCount(), 15u);
    EXPECT_EQ(balls->transform().position(), Vector3::zero());
    std::vector<Vector3> pos;
    int solidsAtCorners = 0, stripesAtCorners = 0;
    for (std::size_t i = 0; i < 15; ++i) {
        GameObject* b = balls->child(i);
        // Child order equals ball number: index 0 is "1" and index 14 is "15".
        EXPECT_EQ(b->name(), std::to_string(i + 1));
        EXPECT_EQ(b->tag(), "ball");
        ASSERT_NE(b->getComponent<SphereCollider>(), nullptr);
        EXPECT_FLOAT_EQ(b->getComponent<SphereCollider>()->radius(), 0.25f);
        ASSERT_NE(b->getComponent<Rigidbody>(), nullptr);
        // Constraints are a bit mask, so only this flag is tested and others may be set beside it.
        EXPECT_TRUE(b->getComponent<Rigidbody>()->constraints() & kFreezePositionY);
        pos.push_back(b->transform().position());
        EXPECT_NEAR(pos.back().y, 6.0f, 1e-4);
        // Rack rows: x = 4.85 + 0.525k, z = -1 + 0.6(j - k/2).
        float k = (pos.back().x - 4.85f) / 0.525f;
        EXPECT_NEAR(k, std::round(k), 1e-3) << b->name();
        // Solves the z formula for the place within the row. For the 8 at x 5.9 and z -1, k is
        // 1.05 / 0.525 = 2 and j is 0 + 2 / 2 = 1, the middle of three.
        float j = (pos.back().z + 1.0f) / 0.6f + std::round(k) / 2;
        EXPECT_NEAR(j, std::round(j), 1e-3) << b->name();
        // Row 4 is the last and holds five balls, so places 0 and 4 are its corners. Numbers up to
        // 7 count as solids.
        if (std::round(k) == 4 && (std::round(j) == 0 || std::round(j) == 4))
            (i + 1 <= 7 ? solidsAtCorners : stripesAtCorners)++;
    }
    EXPECT_NEAR(pos[7].x, 5.9f, 1e-4) << "the 8 in the middle of the rack";
    EXPECT_NEAR(pos[7].z, -1.0f, 1e-4);
    EXPECT_EQ(solidsAtCorners, 1) << "one solid and one stripe in the back corners";
    EXPECT_EQ(stripesAtCorners, 1);
    // Compares each pair once. Neighbours in a row are 0.6 apart and those in adjacent rows about
    // 0.605, against a diameter of 0.5; touching balls would already be in contact before the
    // break.
    for (std::size_t a = 0; a < pos.size(); ++a)
        for (std::size_t b = a + 1; b < pos.size(); ++b)
            EXPECT_GT(Vector3::distance(pos[a], pos[b]), 0.5f + 1e-3) << a + 1 << " touches " << b + 1;
}

TEST_F(PoolScene, CueBallBehindTheHeadStringUnderItsRespotParent) {
    GameObject* cue = need("CueBall");
    EXPECT_EQ(cue->tag(), "cueball");
    EXPECT_EQ(cue->childCount(), 1u);
    EXPECT_EQ(cue->getComponents<Component>().size() >= 7, true);
    Vector3 p = cue->transform().position();
    EXPECT_LE(p.x, -4.15f);
    EXPECT_NEAR(p.y, 6.0f, 1e-4);
    ASSERT_NE(cue->parent(), nullptr);
    // Putting the cue ball back sets its local position to zero, so the parent's origin itself has
    // to be a valid resting place.
    EXPECT_NEAR(cue->parent()->transform().position().y, 6.0f, 1e-4) << "parent origin at ball height";
    EXPECT_NEAR(cue->transform().localPosition().y, 0.0f, 1e-4);
    ASSERT_NE(cue->getComponent<Rigidbody>(), nullptr);
    // Probes: above every ball, below the lifted cue ball (parent-local y 15), at the re-spot x/z.
    Vector3 nc = need("NewCueBall")->transform().position();
    Vector3 parent = cue->parent()->transform().position();
    EXPECT_NEAR(nc.x, parent.x, 1e-4);
    EXPECT_NEAR(nc.z, parent.z, 1e-4);
    // 6.25 is the top of a resting ball and 0.25 the probe's own radius, so the probe clears the
    // balls from 6.5 upwards.
    EXPECT_GT(nc.y, 6.25f + 0.25f);
    // The lifted cue ball is at 6 + 15 = 21; taking off two radii leaves 20.5 as the upper limit
    // for the probe's centre.
    EXPECT_LT(nc.y, parent.y + 15 - 0.5f);
    // Disabled, so the hovering probe can't collide with anything itself.
    EXPECT_FALSE(need("NewCueBall")->getComponent<SphereCollider>()->enabled());
    Vector3 ne = need("NewEightBall")->transform().position();
    // The same x and z as the 8 in the rack, so the probe hangs over the spot where that ball
    // belongs.
    EXPECT_NEAR(ne.x, 5.9f, 1e-4);
    EXPECT_NEAR(ne.z, -1.0f, 1e-4);
    EXPECT_GT(ne.y, 6.5f);
    EXPECT_LT(ne.y, 15.0f);
    EXPECT_LE(ne.y - 15, 5.75f) << "a sweep of 15 reaches the bed";
}

TEST_F(PoolScene, CushionFacesBoundTheBallCentres) {
    auto cushions = scene->findWithTag("border");
    ASSERT_EQ(cushions.size(), 6u);
    // Extreme start values: if no cushion qualifies for a side, the value stays at 1e9 and the
    // comparison below fails.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (auto* c : cushions) {
        Aabb b = boundsOf(*c);
        // Inner faces: the side that faces the playing area.
        if (b.max.x <= -8.6f) minX = std::min(minX, b.max.x);
        if (b.min.x >= 9.3f) maxX = std::max(maxX, b.min.x);
        if (b.max.z <= -5.5f) minZ = std::min(minZ, b.max.z);
        if (b.min.z >= 3.5f) maxZ = std::max(maxZ, b.min.z);
    }
    // A ball's centre stops one radius short of the cushion face: a face at -8.68 gives the limit
    // -8.43. The same holds for the other three sides.
    EXPECT_NEAR(minX + 0.25f, -8.43f, 1e-3);
    EXPECT_NEAR(maxX - 0.25f, 9.1f, 1e-3);
    EXPECT_NEAR(minZ + 0.25f, -5.3f, 1e-3);
    EXPECT_NEAR(maxZ - 0.25f, 3.3f, 1e-3);
    // The bed's top at 5.74 lies 0.01 below the underside of a ball resting at height 6, so the
    // balls don't scrape along it.
    for (auto* b : scene->findWithTag("base"))
        EXPECT_NEAR(boundsOf(*b).max.y, 5.74f, 1e-3) << b->name();
}

TEST_F(PoolScene, SixPocketsWithMarkersLeadingDown) {
    std::vector<GameObject*> goals;
    for (std::size_t i = 0; i < scene->rootCount(); ++i) {
        // Walks each root's hierarchy with an explicit stack and matches by name. The match is
        // case-sensitive, so "Goal" must be spelled with a capital; the order of the results plays
        // no part.
        std::vector<GameObject*> stack{scene->root(i)};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (g->name().find("Goal") != std::string::npos) goals.push_back(g);
            for (std::size_t c = 0; c < g->childCount(); ++c)
                stack.push_back(g->child(c));
        }
    }
    ASSERT_EQ(goals.size(), 6u);
    int corners = 0, sides = 0;
    const float floorTop = 4.0f;
    for (auto* g : goals) {
        SCOPED_TRACE(g->name());
        auto* trig = g->getComponent<Collider>();
        ASSERT_NE(trig, nullptr);
        EXPECT_TRUE(trig->isTrigger());
        ASSERT_GT(g->childCount(), 0u);
        GameObject* first = g->child(0);
        // The first child is the marker a slow cue ball is drawn towards, so it must not be the
        // target below the floor.
        EXPECT_NE(first->name(), "Target1");
        GameObject* target = g->findChild("Target1");
        ASSERT_NE(target, nullptr);
        float prevY = 1e9f;
        for (int k = 1; k <= 9; ++k) {
            GameObject* pt = g->findChild("pt" + std::to_string(k));
            ASSERT_NE(pt, nullptr) << k;
            float y = pt->transform().position().y;
            // Level neighbours are allowed, but a marker higher than the one before it would make
            // the ball climb on its way down.
            EXPECT_LE(y, prevY + 1e-4) << "pt" << k << " leads down";
            prevY = y;
        }
        // A ball lying on the floor has its centre at 4.0 + 0.25 = 4.25; a last marker below that
        // could not be reached.
        EXPECT_GT(g->findChild("pt9")->transform().position().y, floorTop + 0.25f - 1e-3)
            << "pt9 above the floor";
        // The pocket's floor lies above Target1, so a ball falling towards it lands on the floor.
        GameObject* pocket = g->parent();
        GameObject* floor = nullptr;
        int walls = 0, jaws = 0;
        // Floor, walls and jaws are siblings of the goal under the same pocket, told apart by tag
        // alone.
        for (std::size_t c = 0; c < pocket->childCount(); ++c) {
            auto* o = pocket->child(c);
            if (o->tag() == "goalbottom") floor = o;
            if (o->tag() == "goal") ++walls;
            if (o->tag() == "Corner") ++jaws;
        }
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(walls, 4);
        EXPECT_EQ(jaws, 2);
        EXPECT_LE(target->transform().position().y, boundsOf(*floor).max.y);
        Vector3 p = g->transform().position();
        Aabb f = boundsOf(*floor);
        // Compares x and z only: the hole's centre must lie strictly inside the floor's outline,
        // or a ball could drop past it.
        EXPECT_TRUE(p.x > f.min.x && p.x < f.max.x && p.z > f.min.z && p.z < f.max.z)
            << "floor under the hole";
        // Corners at the four corners, sides in the middle of the long sides.
        if (std::fabs(p.x - 0.335f) < 0.01f)
            ++sides;
        else if ((p.x < -8.6f || p.x > 9.3f) && (p.z < -5.5f || p.z > 3.5f))
            ++corners;
    }
    // A goal that fits neither position is counted in neither group, so a misplaced pocket shows
    // up as a wrong total here. The sides are expected at x 0.335, halfway between the ball limits
    // -8.43 and 9.1.
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(sides, 2);
}

TEST_F(PoolScene, RailStopsAreMetBeforeTheirPoints) {
    Vector3 start = need("GrillStartPoint")->transform().position();
    Vector3 turn = need("GrillTurnPoint")->transform().position();
    Vector3 end = need("GrillEndPoint")->transform().position();
    auto bends = scene->findWithTag("grillturn");
    auto stops = scene->findWithTag("grillend");
    ASSERT_EQ(bends.size(), 1u);
    ASSERT_EQ(stops.size(), 1u);
    // Walk a ball of radius 0.25 from point to point; it must touch the collider before arriving.
    auto touchesBefore = [](Vector3 from, Vector3 to, const Aabb& box) {
        for (int i = 0; i <= 1000; ++i) {
            Vector3 c = Vector3::lerp(from, to, i / 1000.0f);
            // Clamping the centre to the box gives the box's nearest point, so the distance to it
            // tells whether the ball touches.
            Vector3 q{std::clamp(c.x, box.min.x, box.max.x), std::clamp(c.y, box.min.y, box.max.y),
                      std::clamp(c.z, box.min.z, box.max.z)};
            // Step 1000 is the arrival itself; a first touch there is too late and counts as a
            // miss, as does no touch at all.
            if (Vector3::distance(c, q) <= 0.25f) return i < 1000;
        }
        return false;
    };
    EXPECT_TRUE(touchesBefore(start, turn, boundsOf(*bends[0])));
    EXPECT_TRUE(touchesBefore(turn, end, boundsOf(*stops[0])));
    // Fifteen balls and the cue ball at 0.5 each need 8 units.
    EXPECT_GE(Vector3::distance(turn, end), 16 * 0.5f) << "room for every ball in the queue";
    GameObject* counter = need("GrillCounter");
    ASSERT_NE(counter->getComponent<Collider>(), nullptr);
    EXPECT_TRUE(counter->getComponent<Collider>()->isTrigger());
    Vector3 c = counter->transform().position();
    // The rail runs towards smaller z, so between means below the bend and above the stop.
    EXPECT_TRUE(c.z < turn.z && c.z > end.z) << "the counter sits between the bend and the stop";
}

TEST_F(PoolScene, MainCameraSeesTableAndRailOnALandscapeScreen) {
    GameObject* camObj = scene->findWithTag("MainCamera").at(0);
    auto* cam = camObj->getComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    Vector3 e = camObj->transform().eulerAngles();
    // Looking straight down makes the screen's width run along world x and its height along z,
    // which is what visible() below assumes.
    EXPECT_NEAR(e.x, 90, 1e-3);
    Vector3 p = camObj->transform().position();
    EXPECT_GT(p.y - 5, 6.25f) << "depth 5 lies above the ball tops";
    EXPECT_LT(p.y - 5, 7.0f);
    // orthographicSize is half the view's height; a 16:9 screen widens it, so a size of 9 would
    // show 16 units to each side.
    const float halfH = cam->orthographicSize, halfW = halfH * 16 / 9;
    auto visible = [&](Vector3 w) { return std::fabs(w.x - p.x) <= halfW && std::fabs(w.z - p.z) <= halfH; };
    for (const char* n : {"GrillStartPoint", "GrillTurnPoint", "GrillEndPoint"})
        EXPECT_TRUE(visible(need(n)->transform().position())) << n;
    for (auto* b : scene->findWithTag("base")) {
        Aabb a = boundsOf(*b);
        // Two opposite corners are enough, since both the slab and the view are rectangles along
        // the same axes.
        EXPECT_TRUE(visible(a.min) && visible(a.max)) << b->name();
    }
}

} // namespace
