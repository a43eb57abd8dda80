// Table dressing on the real "Pool" scene: the tier look, ball shadows, the background mask, the
// spinner, the light-tuning panel and the swipe test object.
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/input/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/rules/GamePlayController.h"
#include "game/table/Ball.h"
#include "game/table/CueHideSetColor.h"
#include "game/table/FakeShadowController.h"
#include "game/table/LightHandler.h"
#include "game/table/Rotate.h"
#include "game/table/TableCustomization.h"
#include "game/table/TestScript.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using game::GameMode;
using game::TableCustomization;

namespace {

// One sixtieth of a second per step, so frames(60) plays one second of game time and a single
// frame turns the spinner by 100 / 60, about 1.67 degrees.
constexpr float kFrame = 1.0f / 60.0f;

// Loads the real scene for each test and keeps two separate error records: loadErrors from the
// asset log and errorLines from the platform log. Both sinks capture this, so they have to be
// detached in TearDown, before the vectors they write to are destroyed.
struct DressingTest : ::testing::Test {
    engine::Application app;
    engine::SceneLoader loader;
    // Borrowed from the application and refreshed by load(). Objects looked up before a reload
    // belong to the former scene and must be looked up again.
    engine::Scene* scene = nullptr;
    std::vector<std::string> loadErrors;
    std::vector<std::string> errorLines;

    // The sinks go in first so that messages from registration and loading are caught. Types are
    // registered and the loader is installed before load(), which then only has to name the scene.
    void SetUp() override {
        engine::AssetLog::setSink([this](const std::string& l) { loadErrors.push_back(l); });
        platform::Log::setStderrEnabled(false);
        platform::Log::setSink([this](platform::LogLevel level, const std::string& line) {
            // Lower levels are dropped here, so the exact error counts in the tests are not
            // disturbed by information or warning lines.
            if (level == platform::LogLevel::Error) errorLines.push_back(line);
        });
        engine::registerEngineTypes();
        game::registerGameTypes(engine::ComponentRegistry::instance());
        loader.install(app.scenes());
        load();
    }
    // The sinks, the stderr switch and the current bundle are process-wide, so each is put back
    // here; otherwise the next test would start with state from this one.
    void TearDown() override {
        platform::Log::setSink({});
        platform::Log::setStderrEnabled(true);
        engine::AssetLog::setSink({});
        engine::AssetBundle::setCurrent(nullptr);
    }

    // Also called from test bodies to replace the scene with a fresh one. If loading fails, the
    // first collected load error goes into the failure message.
    void load() {
        ASSERT_TRUE(app.scenes().loadSceneNow("Pool")) << (loadErrors.empty() ? "" : loadErrors.front());
        scene = app.scenes().activeScene();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app.advance(kFrame);
    }
    GameObject* find(const std::string& name) const { return scene->find(name); }
    // Throws instead of returning null, so callers can use the reference directly and a missing
    // object fails the test with its name. Use find() where absence is a valid case.
    GameObject& need(const std::string& name) const {
        GameObject* g = find(name);
        if (!g) throw std::runtime_error("scene has no " + name);
        return *g;
    }

    /// The scene's table dressing, or one added the way the scene data adds it.
    TableCustomization& dressing() {
        // Inst has to be set by the time addComponent returns, since it is dereferenced right
        // away, before any frame has run.
        if (!TableCustomization::Inst)
            scene->createObject("TableDressing")->addComponent<TableCustomization>();
        return *TableCustomization::Inst;
    }
    /// Gives every ball and the cue ball a shadow when the scene data does not, then lets them start.
    void withShadows() {
        // The bound is a fixed 15 rather than childCount(), because shadows are placed under
        // "Balls" behind the balls; counting them in would give shadows their own shadows. The
        // component check makes a second call on the same scene harmless.
        GameObject& balls = need("Balls");
        for (std::size_t i = 0; i < 15; ++i)
            if (!balls.child(i)->getComponent<game::FakeShadowController>())
                balls.child(i)->addComponent<game::FakeShadowController>();
        if (!need("CueBall").getComponent<game::FakeShadowController>())
            need("CueBall").addComponent<game::FakeShadowController>();
        // Shadow objects are there only after this frame, so shadow() is to be read after
        // withShadows() and not straight after adding the component.
        frames(1);
    }
    // A missing renderer yields a marker text, so the comparison fails with a readable value
    // instead of a null dereference.
    static std::string materialOf(GameObject& g) {
        auto* r = g.getComponent<engine::MeshRenderer>();
        return r ? r->materialName() : std::string("<no renderer>");
    }
    static std::string shaderOf(GameObject& g) {
        auto* r = g.getComponent<engine::MeshRenderer>();
        return r ? r->shaderName : std::string("<no renderer>");
    }
    // The named object must carry a Light. The reference lets tests seed an intensity as well as
    // read it.
    engine::Light& light(const std::string& name) const { return *need(name).getComponent<engine::Light>(); }
};

// One renderer of each dressed group: a bed slab, a cushion, a pocket wall, the frame, the cue.
struct Look {
    std::string bed, cushion, pocket, frame, stick;
};
// The names are copied into strings, so a Look taken before a call keeps its values and can be
// compared with one taken after it.
Look lookOf(const DressingTest& t) {
    return {DressingTest::materialOf(t.need("Bed_Middle")), DressingTest::materialOf(t.need("Cushion_Head")),
            DressingTest::materialOf(*t.need("Pocket_TopLeft").findChild("Wall_MinX")),
            DressingTest::materialOf(t.need("TableBaseBorder")),
            DressingTest::materialOf(t.need("TableStick"))};
}

// Each case runs on a reloaded scene: shader and light are first set to known values, then
// ApplyTableLook is called directly and the result is read back without a further frame. A value
// that should be left alone therefore has to equal its seed.
TEST_F(DressingTest, TierDecidesMaterialsShaderAndMainLight) {
    struct Case {
        GameMode mode;
        const char* tier;
        const char* look; // tier whose materials the table wears
        bool vertexLit;   // bed, pockets and frame get the vertex-lit shader
        float light;      // main light after dressing; < 0: unchanged
    };
    // The first two rows show that practice ignores the tier, even an empty one. The vertex-lit
    // shader goes with Golden alone, while the light falls into three groups: 1.3, 1.0 and
    // untouched.
    const Case cases[] = {
        {GameMode::Practice, "Crown", "Golden", true, 1.3f}, // practice is Golden whatever was chosen last
        {GameMode::Practice, "", "Golden", true, 1.3f},
        {GameMode::Cash, "Golden", "Golden", true, 1.3f},
        {GameMode::Cash, "Bronze", "Bronze", false, 1.3f},
        {GameMode::Cash, "Silver", "Silver", false, 1.3f},
        {GameMode::Cash, "Crown", "Crown", false, 1.0f},
        {GameMode::Cash, "Diamond", "Diamond", false, 1.0f},
        {GameMode::Cash, "Ruby", "Ruby", false, -1}, // known materials, unknown to the lighting
        {GameMode::Cash, "TwoXDiamond", "TwoXDiamond", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tier) + (c.mode == GameMode::Practice ? " practice" : " cash"));
        // Without the reload, materials left by the previous case could satisfy this one.
        load();
        frames(1);
        TableCustomization& tc = dressing();
        // "Standard" is also the expected result for tiers that are not vertex-lit, so for them
        // the check shows that the shader was not touched.
        for (const char* n : {"Bed_Middle", "TableBaseBorder"})
            need(n).getComponent<engine::MeshRenderer>()->shaderName = "Standard";
        // 0.7 differs from both 1.3 and 1.0, so a light that was changed can't be mistaken for one
        // left alone.
        light("MainDirectionalLight").intensity = 0.7f;

        tc.ApplyTableLook(c.mode, c.tier);

        // Material names are the tier plus a suffix: cash "Silver" gives "SilverBase",
        // "SilverBorder" and "SilverStick", while practice with "Crown" gives "GoldenBase".
        const std::string t = c.look;
        const Look got = lookOf(*this);
        EXPECT_EQ(got.bed, t + "Base");
        EXPECT_EQ(got.pocket, t + "Base");
        EXPECT_EQ(got.frame, t + "Base");
        EXPECT_EQ(got.cushion, t + "Border");
        EXPECT_EQ(got.stick, t + "Stick");
        const std::string shader = c.vertexLit ? "Mobile/VertexLit" : "Standard";
        EXPECT_EQ(shaderOf(need("Bed_Middle")), shader);
        EXPECT_EQ(shaderOf(need("TableBaseBorder")), shader);
        // A negative entry stands for the seed: "Ruby" has -1, so 0.7 is expected.
        EXPECT_FLOAT_EQ(light("MainDirectionalLight").intensity, c.light < 0 ? 0.7f : c.light);
        EXPECT_TRUE(errorLines.empty()) << errorLines.front();
    }
}

// Dresses the table in Bronze first, so there is a known look to lose. The unknown tier then lacks
// its Base, Border and Stick materials, which makes the three expected error lines.
TEST_F(DressingTest, UnknownTierKeepsTheTableAsItIsAndSaysSo) {
    frames(1);
    TableCustomization& tc = dressing();
    tc.ApplyTableLook(GameMode::Cash, "Bronze");
    const Look before = lookOf(*this);
    const float lightBefore = light("MainDirectionalLight").intensity;

    // The name ends in a line break, and the count of three errors has to hold with it too.
    tc.ApplyTableLook(GameMode::Cash, "Platinum\n");

    const Look after = lookOf(*this);
    EXPECT_EQ(after.bed, before.bed);
    EXPECT_EQ(after.cushion, before.cushion);
    EXPECT_EQ(after.stick, before.stick);
    EXPECT_FLOAT_EQ(light("MainDirectionalLight").intensity, lightBefore);
    // One line per missing material, not per object wearing it.
    ASSERT_EQ(errorLines.size(), 3u);
    EXPECT_NE(errorLines.front().find("no material"), std::string::npos) << errorLines.front();
}

TEST_F(DressingTest, WithoutTableControllerTheTableStartsAsPractice) {
    // The desktop practice table runs without the lobby's table controller: it must look Golden.
    ASSERT_EQ(TableCustomization::currentMode(), GameMode::Practice);
    // The dressing must exist before the first frame, because the look checked here comes from its
    // start and not from a direct ApplyTableLook call.
    dressing();
    // Dimmed before start runs, so 1.3 afterwards can only have been set during that frame.
    light("MainDirectionalLight").intensity = 0.5f;
    frames(1); // start
    EXPECT_EQ(lookOf(*this).bed, "GoldenBase");
    EXPECT_EQ(shaderOf(need("Bed_Middle")), "Mobile/VertexLit");
    EXPECT_FLOAT_EQ(light("MainDirectionalLight").intensity, 1.3f);
}

TEST_F(DressingTest, ShadowsFollowTheirBallsAndLeaveTheBallListsAlone) {
    withShadows();
    GameObject& balls = need("Balls");
    // Shadows must come after the balls: code that takes child(i) as a ball by index would
    // otherwise pick up a shadow.
    ASSERT_EQ(balls.childCount(), 15u + 16u); // fifteen balls, then a shadow for each ball and the cue ball
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_NE(balls.child(i)->getComponent<game::Ball>(), nullptr) << i;
    ASSERT_NE(game::GamePlayController::Inst, nullptr);
    // Fifteen balls and the cue ball; a shadow taken for a ball would raise the count.
    EXPECT_EQ(game::GamePlayController::Inst->AllBallList.size(), 16u);

    auto& five = *need("5").getComponent<game::FakeShadowController>();
    ASSERT_NE(five.shadow(), nullptr);
    // The shadow is a sibling of its ball, not a child, so it doesn't inherit the ball's movement
    // or rotation and has to be repositioned every frame.
    EXPECT_EQ(five.shadow()->parent(), &balls);
    EXPECT_NE(five.shadow()->getComponent<engine::SpriteRenderer>(), nullptr);

    // A rolling ball: the shadow is where the ball is at the end of every frame.
    auto* body = need("5").getComponent<engine::Rigidbody>();
    // At this speed the ball covers about 0.053 units per frame (the root of 10, divided by 60),
    // so a shadow lagging one frame behind would miss the 1e-4 limit by far.
    body->setVelocity({3, 0, 1});
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const Vector3 d =
            five.shadow()->transform().position() - (need("5").transform().position() + five.offset);
        ASSERT_LT(d.length(), 1e-4f) << "frame " << i;
    }

    // The cue ball's shadow follows it too, under "Balls" like the others.
    auto& cue = *need("CueBall").getComponent<game::FakeShadowController>();
    ASSERT_NE(cue.shadow(), nullptr);
    EXPECT_EQ(cue.shadow()->parent(), &balls);
}

TEST_F(DressingTest, ShadowHidesWithItsBallAndGoesWhenTheBallGoes) {
    withShadows();
    GameObject& twelve = need("12");
    GameObject* shadow = twelve.getComponent<game::FakeShadowController>()->shadow();
    ASSERT_NE(shadow, nullptr);

    // Nine-ball takes balls 10 to 15 off the table by deactivating them: no stray shadows.
    twelve.setActive(false);
    // Checked with no frame in between: hiding has to happen on deactivation itself and can't wait
    // for a per-frame update.
    EXPECT_FALSE(shadow->activeInHierarchy());
    // Moved while inactive, so the shadow has a stale position to catch up on once the ball
    // returns.
    twelve.transform().setPosition({1, 6, 1});
    twelve.setActive(true);
    EXPECT_TRUE(shadow->activeInHierarchy());
    frames(1);
    EXPECT_LT((shadow->transform().position() -
               (Vector3{1, 6, 1} + twelve.getComponent<game::FakeShadowController>()->offset))
                  .length(),
              1e-4f);

    const std::size_t before = need("Balls").childCount();
    GameObject::destroy(&twelve);
    frames(1);
    // Two fewer: the ball and its shadow, for instance 31 down to 29. As a sibling the shadow
    // isn't destroyed along with the ball's hierarchy, so the ball's component has to see to it.
    EXPECT_EQ(need("Balls").childCount(), before - 2);
}

TEST_F(DressingTest, LeavingTheSceneWithShadowsIsClean) {
    // The scene goes down with every ball and shadow: nothing may be left scheduled on freed objects.
    withShadows();
    load();
    // These frames give any callback left over from the old scene a chance to run and show itself.
    frames(3);
    withShadows();
    // 15 balls plus 16 shadows; a higher number would mean shadows were carried over or created
    // twice.
    EXPECT_EQ(need("Balls").childCount(), 31u);
}

TEST_F(DressingTest, MaskTakesTheCameraBackgroundFullyOpaque) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // Three different channels reveal a swap, and an alpha of 0.25 reveals a plain copy of the
    // whole colour.
    cam->backgroundColor = {0.2f, 0.3f, 0.4f, 0.25f};
    GameObject* mask = find("CueHideMask");
    if (!mask) {
        mask = scene->createObject("CueHideMask");
        mask->addComponent<engine::SpriteRenderer>()->spriteName = "CueHideMask";
        mask->addComponent<game::CueHideSetColor>();
    }
    frames(1);
    const engine::Color c = mask->getComponent<engine::SpriteRenderer>()->color;
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.3f);
    EXPECT_FLOAT_EQ(c.b, 0.4f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST_F(DressingTest, SpinnerTurnsAboutTheVerticalFromItsStartRotation) {
    GameObject* g = scene->createObject("TestSpinner");
    g->transform().setLocalEulerAngles({90, 0, 0}); // lying flat, as on the rail
    auto* spin = g->addComponent<game::Rotate>();
    frames(1); // start remembers the flat pose
    const Vector3 normalAtStart = g->transform().rotation() * Vector3{0, 0, 1};
    frames(60);
    // About 100 degrees per second of game time, the flat face still facing up.
    const float turned = spin->angle();
    // The tolerance is one frame's turn, about 1.67 degrees, so it doesn't matter whether the
    // start frame already counted.
    EXPECT_NEAR(turned, 100.0f, 100.0f * kFrame + 1e-3f);
    // Local z is the flat face's normal. Its height stays constant only if the turn is about the
    // world's vertical axis.
    const Vector3 normal = g->transform().rotation() * Vector3{0, 0, 1};
    EXPECT_NEAR(normal.y, normalAtStart.y, 1e-4f);
    // The yaw is applied on the left, after the start pose, which makes it a turn in world space.
    // In the reverse order the object would spin about its own y, which is horizontal once it lies
    // flat.
    const Vector3 expected =
        engine::Quaternion::euler(0, turned, 0) * engine::Quaternion::euler(90, 0, 0) * Vector3{1, 0, 0};
    EXPECT_LT((g->transform().rotation() * Vector3{1, 0, 0} - expected).length(), 1e-4f);
    // Hours later it still turns within one revolution.
    frames(60 * 4);
    // Five seconds at 100 degrees make about 500, so the angle must have wrapped, to about 140.
    EXPECT_GE(spin->angle(), 0.0f);
    EXPECT_LT(spin->angle(), 360.0f);
}

TEST_F(DressingTest, LightPanelSetsSpotLightsAndShowsTheirIntensity) {
    GameObject* panel = find("LightHandlerPanel");
    game::LightHandler* h = panel ? panel->getComponent<game::LightHandler>() : nullptr;
    if (!h) {
        panel = scene->createObject("LightHandlerPanel");
        // Zero scale is the closed state: the panel stays active and can still be found.
        panel->transform().setLocalScale({0, 0, 0});
        for (const char* n : {"CenterTxt", "LeftTxt", "RightTxt"})
            panel->createChild(n)->addComponent<engine::Text>();
        h = panel->addComponent<game::LightHandler>();
    }
    EXPECT_EQ(panel->transform().localScale(), Vector3::zero()) << "nothing opens the panel";
    panel->transform().setLocalScale({1, 1, 1});

    // Inputs are hundredths of the intensity: 0.015 * 100 gives 1.5. The label shows the scaled
    // value without trailing zeros, so 2.0 reads "2".
    h->OnCenterLightChange(0.015f);
    h->OnLeftLightChange(0.02f);
    h->OnRightLightChange(0.0075f);
    EXPECT_FLOAT_EQ(light("Center_SpotLight").intensity, 1.5f);
    EXPECT_FLOAT_EQ(light("Left_SpotLight").intensity, 2.0f);
    EXPECT_FLOAT_EQ(light("Right_SpotLight").intensity, 0.75f);
    EXPECT_EQ(panel->findDescendant("CenterTxt")->getComponent<engine::Text>()->text(), "Center : 1.5");
    EXPECT_EQ(panel->findDescendant("LeftTxt")->getComponent<engine::Text>()->text(), "Left : 2");
    EXPECT_EQ(panel->findDescendant("RightTxt")->getComponent<engine::Text>()->text(), "Right : 0.75");

    // Through the bound operation, as a slider's value text; junk changes nothing.
    const auto* op = engine::ComponentRegistry::instance().operation("LightHandler", "OnRightLightChange");
    ASSERT_NE(op, nullptr);
    (*op)(*h, "0.03");
    EXPECT_FLOAT_EQ(light("Right_SpotLight").intensity, 3.0f);
    // An empty text, a word, a NaN, an overflowing number and a number with a trailing letter:
    // each must be rejected whole, so "0.01x" may not pass as 0.01.
    for (const char* junk : {"", "abc", "nan", "1e999", "0.01x"}) {
        (*op)(*h, junk);
        EXPECT_FLOAT_EQ(light("Right_SpotLight").intensity, 3.0f) << junk;
    }
    // One error for each of the five rejected texts; the valid calls before them log nothing.
    EXPECT_EQ(errorLines.size(), 5u);

    (*engine::ComponentRegistry::instance().operation("LightHandler", "OnClickClose"))(*h, "");
    EXPECT_EQ(panel->transform().localScale(), Vector3::zero());
}

TEST_F(DressingTest, SwipeSpinsTheTestObjectAboutItsOwnZ) {
    GameObject* g = scene->createObject("SwipeTest");
    g->transform().setPosition({0, 30, 30});
    // Turning the object sets its own z apart from the world's z, so a spin about the wrong one of
    // the two would show in w.z instead of w.x.
    g->transform().setLocalEulerAngles({0, 90, 0}); // own z is world x
    g->addComponent<engine::SphereCollider>()->setRadius(0.5f);
    auto* body = g->addComponent<engine::Rigidbody>();
    // Keeps the body from falling during the frames, so the swipe is what sets it in motion.
    body->setUseGravity(false);
    auto* ts = g->addComponent<game::TestScript>();
    frames(2);
    EXPECT_LT(body->angularVelocity().length(), 1e-4f) << "no swipe, no spin";

    app.input().pointerDown({400, 300});
    frames(1);
    // A drag of 60 pixels to the right with the pointer held; the frame before it gives the script
    // a starting position to measure from.
    app.input().pointerMove({460, 300});
    frames(1);
    EXPECT_GT(ts->swipeSpeed(), 0.0f);
    frames(1); // the physics steps of the next frame apply it
    const Vector3 w = body->angularVelocity();
    EXPECT_GT(std::fabs(w.x), 1e-3f);
    EXPECT_LT(std::fabs(w.y) + std::fabs(w.z), std::fabs(w.x) * 1e-3f);
    app.input().pointerUp({460, 300});
    frames(1);
    // Exactly zero one frame after release: the speed is reset, not faded out.
    EXPECT_EQ(ts->swipeSpeed(), 0.0f);
}

// The other tests add absent components themselves. This one adds nothing, so it checks the scene
// data alone and is skipped when the data has no dressing.
TEST_F(DressingTest, SceneDataCarriesTheDressing) {
    if (!TableCustomization::Inst)
        GTEST_SKIP() << "the Pool scene is not generated with pool-scene-dressing.mjs yet";
    frames(1);
    for (int n = 1; n <= 15; ++n)
        EXPECT_NE(need(std::to_string(n)).getComponent<game::FakeShadowController>(), nullptr) << n;
    EXPECT_NE(need("CueBall").getComponent<game::FakeShadowController>(), nullptr);
    EXPECT_NE(need("CueHideMask").getComponent<game::CueHideSetColor>(), nullptr);
    EXPECT_NE(need("Spinner").getComponent<game::Rotate>(), nullptr);
    GameObject& panel = need("LightHandlerPanel");
    EXPECT_EQ(panel.transform().localScale(), Vector3::zero());
    ASSERT_NE(panel.getComponent<game::LightHandler>(), nullptr);

    // The panel's slider drives its light through the scene's binding.
    auto* slider = need("CenterSlider").getComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    // Slider and light must agree before the slider is touched, otherwise the first small drag
    // would make the light jump.
    EXPECT_NEAR(slider->value() * 100.0f, light("Center_SpotLight").intensity, 1e-4f);
    // Calls no handler directly: the light and the label can change only through the binding,
    // 0.025 * 100 giving 2.5.
    slider->setValue(0.025f);
    EXPECT_FLOAT_EQ(light("Center_SpotLight").intensity, 2.5f);
    EXPECT_EQ(need("CenterTxt").getComponent<engine::Text>()->text(), "Center : 2.5");
    // The practice table came up Golden and bright.
    EXPECT_EQ(lookOf(*this).bed, "GoldenBase");
    EXPECT_FLOAT_EQ(light("MainDirectionalLight").intensity, 1.3f);
    EXPECT_TRUE(loadErrors.empty()) << loadErrors.front();
}

} // namespace
