// The splash scene's data, the progress bar, the bundle-and-scene loader and the two overlays,
// headless on the real "Splash" and "Pool" bundles.
#include "SplashSceneFixture.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/GS.h"
#include "game/account/LoadAssetBundle.h"
#include "game/account/LoadingScreen.h"
#include "game/account/LoginProcess.h"
#include "game/account/Preloader.h"
#include "game/account/SetAnimator.h"
#include "game/account/SetAssets.h"
#include "game/account/Splash.h"
#include "game/backend/GamesConfig.h"
#include "game/backend/SocketHandler.h"

#include <cmath>

namespace tabrix_test {
namespace {

using game::LoadAssetBundle;

// Drives the splash scene frame by frame and checks the state that its components, its bundles and
// the log show afterwards. SetUp loads the scene, so each test starts from it and reaches the
// singletons through their static Inst pointers. Tests move game time with run, whose argument is
// in seconds, and then assert on what should have happened by that moment. Scene changes go
// through load, after which the outcome, the active scene and the current bundle are read. The
// current bundle is shared state: every sprite, material, prefab and animator lookup answers from
// it.
class SceneLoadingTest : public SplashSceneFixture {
  protected:
    void SetUp() override {
        SplashSceneFixture::SetUp();
        loadSplash();
    }
    LoadAssetBundle& loader() { return *LoadAssetBundle::Inst; }
    /// Asks for a scene and runs the frames the load takes.
    void load(const std::string& bundle, const std::string& scene) {
        // The request does not finish inside this call, so the outcome may be read only after the
        // frames below. At 60 frames a second, 3.0 / 60 is three frames.
        loader().assetsLoadAfterBundle(bundle, scene);
        run(3.0 / 60);
    }
    // Tests compare this count before and after a step, because the log keeps growing through a
    // test.
    int errorLines() const { return log_.errors(); }
};

// Checks that names and references in the scene data arrive in the components. Pointers that later
// lines dereference use ASSERT, so a missing object ends the test there instead of crashing it.
TEST_F(SceneLoadingTest, TheSplashSceneHoldsTheScreenThePopUpsTheManagersAndTheOverlays) {
    auto* splash = game::Splash::Inst;
    ASSERT_NE(splash, nullptr);
    EXPECT_FLOAT_EQ(splash->FillSpeed, 0.5f);
    for (auto* popup :
         {splash->logo, splash->foceFullyUpdate, splash->SimpleUpdate, splash->MaintainanceMode}) {
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(shown(popup)) << popup->name() << " starts hidden";
    }
    ASSERT_NE(splash->MaintainanceMode->findDescendant("Txt_ErrorMsg"), nullptr);
    ASSERT_NE(splash->LoadingFilledImg, nullptr);
    EXPECT_EQ(splash->LoadingFilledImg->gameObject().name(), "Bg_fill_Loader");
    EXPECT_NE(splash->SimpleUpdate->findDescendant("Btn_Later"), nullptr);
    EXPECT_NE(splash->SimpleUpdate->findDescendant("Btn_Update"), nullptr);
    EXPECT_NE(splash->foceFullyUpdate->findDescendant("Btn_Update"), nullptr);
    EXPECT_EQ(splash->foceFullyUpdate->findDescendant("Btn_Later"), nullptr)
        << "a forced update has no way round";

    EXPECT_NE(game::GS::Inst, nullptr);
    EXPECT_NE(game::GamesConfig::Inst, nullptr);
    EXPECT_NE(game::SocketHandler::Inst, nullptr);
    EXPECT_NE(game::LoginProcess::Inst, nullptr);
    ASSERT_NE(game::Preloader::Inst, nullptr);
    ASSERT_NE(game::LoadingScreen::Inst, nullptr);
    EXPECT_NE(find("Img_Preloader"), nullptr);
    EXPECT_NE(find("Txt_Preloader"), nullptr);
    EXPECT_FALSE(game::Preloader::Inst->IsShown());
    EXPECT_FALSE(game::LoadingScreen::Inst->IsShown());
    // The app-wide roots left the splash scene on its first frame.
    auto& persistent = app_->scenes().persistentScene();
    EXPECT_NE(persistent.find("AppManagers"), nullptr);
    EXPECT_NE(persistent.find("AppOverlays"), nullptr);
    // Absence here, together with presence in the persistent scene, shows that the root was moved
    // and not copied.
    EXPECT_EQ(app_->scenes().activeScene()->find("AppManagers"), nullptr);
}

TEST_F(SceneLoadingTest, TheProgressBarFillsAtItsSpeedAndTheLogoScalesInAfterASecond) {
    auto* splash = game::Splash::Inst;
    EXPECT_NEAR(splash->targetProgress, 1.0f, 1e-6f) << "the empty bar aims at full";
    // At FillSpeed 0.5 the bar gains half its length a second, so 0.9 s gives 0.45. The tolerance
    // of 0.02 allows for about two frames of 0.0083 each.
    run(0.9);
    EXPECT_FALSE(shown(splash->logo));
    EXPECT_NEAR(splash->LoadingFilledImg->fillAmount(), 0.45f, 0.02f);
    // Now 1.4 s in: the logo's one second and its 0.2 s of scaling are over, but the bar is only
    // near 0.7, so check must still be false.
    run(0.5);
    EXPECT_TRUE(shown(splash->logo)) << "scaled in over 0.2 s, one second after the first frame";
    EXPECT_FALSE(splash->check);
    // Now 2.1 s in. A full bar needs 1 / 0.5 = 2 s, so it has just reached the end and set check.
    run(0.7);
    EXPECT_TRUE(splash->check);
    EXPECT_FLOAT_EQ(splash->LoadingFilledImg->fillAmount(), 1.0f);

    // A stopped bar stays where it is.
    splash->LoadingFilledImg->setFillAmount(0.3f);
    // If the bar were still filling, half a second would add 0.25 and leave it at 0.55.
    run(0.5);
    EXPECT_FLOAT_EQ(splash->LoadingFilledImg->fillAmount(), 0.3f);
}

TEST_F(SceneLoadingTest, AScenesLoadsThroughItsBundleAndTheManagersAndOverlaysStay) {
    // Both addresses are kept from before the load, so equality afterwards proves that the same
    // objects survived and were not built again by the new scene.
    auto* gs = game::GS::Inst;
    auto* preloader = game::Preloader::Inst;
    ASSERT_EQ(LoadAssetBundle::bundle()->name(), "splash");
    EXPECT_NE(loader().SetBackUISprite("SplashLogo"), nullptr);
    EXPECT_NE(loader().ReturnAnimator("Preloader"), nullptr);

    load(loader().pool, "Pool");
    EXPECT_EQ(loader().lastOutcome(), LoadAssetBundle::Outcome::Loaded);
    EXPECT_EQ(app_->scenes().activeSceneName(), "Pool");
    EXPECT_EQ(game::Splash::Inst, nullptr) << "the splash went with its scene";
    EXPECT_EQ(game::GS::Inst, gs);
    EXPECT_EQ(game::Preloader::Inst, preloader);
    // Exactly one bundle is current: lookups now answer from the pool's.
    EXPECT_EQ(LoadAssetBundle::bundle()->name(), "pool");
    EXPECT_NE(loader().ReturnMaterial("Ball1"), nullptr);
    EXPECT_NE(loader().Returnprefab("PreMsg"), nullptr);
    EXPECT_NE(loader().SetBackUISprite("1"), nullptr);
    // The same lookup succeeded before the load, so null here shows that the earlier bundle is no
    // longer searched.
    EXPECT_EQ(loader().SetBackUISprite("SplashLogo"), nullptr);
    EXPECT_EQ(log_.text().find("not loaded"), std::string::npos) << log_.text();
}

TEST_F(SceneLoadingTest, AnUnknownBundleOrSceneGivesOneClearLineAndTheCurrentSceneStays) {
    struct Case {
        const char* bundle;
        const char* scene;
        LoadAssetBundle::Outcome outcome;
        const char* lineMentions;
    };
    using O = LoadAssetBundle::Outcome;
    // The first three cases fail at the bundle and the last two at the scene. In the final case
    // "Pool" does exist, but in another bundle: a scene is looked for only in the bundle that was
    // named.
    const Case cases[] = {
        {"gamesselection", "GameSelection", O::BundleMissing,
         "bundle \"gamesselection\" could not be loaded"},
        {"../pool", "Pool", O::BundleMissing, "not a bundle name"},
        {"", "Pool", O::BundleMissing, "could not be loaded"},
        {"pool", "Login", O::SceneMissing, "bundle \"pool\" has no such scene"},
        {"splash", "Pool", O::SceneMissing, "has no such scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bundle) + "/" + c.scene);
        // Taken anew for each case, since lines from earlier cases stay in the log and only the
        // increase of one counts.
        const int before = errorLines();
        load(c.bundle, c.scene);
        EXPECT_EQ(loader().lastOutcome(), c.outcome);
        EXPECT_EQ(errorLines(), before + 1) << log_.text();
        // The splash goes on while the load fails (its automatic login may log too): take the
        // last line about a load.
        std::string last;
        for (const std::string& l : log_.lines())
            if (l.find("staying in") != std::string::npos) last = l;
        EXPECT_NE(last.find(c.lineMentions), std::string::npos) << last;
        EXPECT_NE(last.find("staying in \"Splash\""), std::string::npos) << last;
        EXPECT_EQ(app_->scenes().activeSceneName(), "Splash");
        EXPECT_NE(game::Splash::Inst, nullptr);
        // The case with bundle "pool" and scene "Login" matters most here: that bundle can be
        // opened, yet it must not become current when the scene is missing from it.
        EXPECT_EQ(LoadAssetBundle::bundle()->name(), "splash") << "the current bundle stays too";
    }
}

TEST_F(SceneLoadingTest, LookupsAndBindingsFindNothingWithoutABundle) {
    engine::GameObject* root = app_->scenes().activeScene()->createObject("Bound");
    auto* image = root->addComponent<engine::Image>();
    // The placeholder name lets the check tell a sprite that was replaced from one that was never
    // touched.
    image->setSprite("Old");
    // The name is set after the component is added, so the binding has to read it later; the frame
    // run next gives it that chance.
    root->addComponent<game::SetAssets>()->oname = "SplashLogo";
    run(1.0 / 60);
    EXPECT_EQ(image->spriteName(), "SplashLogo") << "bound from the current bundle";

    // From here no bundle is current, and each kind of lookup must answer null.
    engine::AssetBundle::setCurrent(nullptr);
    EXPECT_EQ(loader().SetBackUISprite("SplashLogo"), nullptr);
    EXPECT_EQ(loader().Returnprefab("PreMsg"), nullptr);
    EXPECT_EQ(loader().ReturnMaterial("Ball1"), nullptr);
    EXPECT_EQ(loader().ReturnAnimator("Preloader"), nullptr);
    EXPECT_EQ(loader().ReturnAnimation("Preloader"), nullptr);
    // A new object is used because the first one has already been bound.
    engine::GameObject* other = app_->scenes().activeScene()->createObject("Unbound");
    auto* empty = other->addComponent<engine::Image>();
    empty->setSprite("Old");
    other->addComponent<game::SetAssets>()->oname = "SplashLogo";
    run(1.0 / 60);
    EXPECT_EQ(empty->spriteName(), "") << "no bundle leaves the image empty";
}

TEST_F(SceneLoadingTest, SetAnimatorTakesTheBundlesControllerAndClipsItHas) {
    engine::GameObject* g = app_->scenes().activeScene()->createObject("Animated");
    auto* animator = g->addComponent<engine::Animator>();
    auto* set = g->addComponent<game::SetAnimator>();
    set->AnimatorName = "Preloader";
    set->ClipName = "Preloader";
    set->AnimationClipList = {"Missing"};
    // Called directly once the names are filled in, so the result can be checked without running a
    // frame.
    set->awake();
    EXPECT_EQ(animator->controllerName, "Preloader");
    // ClipName and AnimationClipList both lead to overrides, but only a clip found in the bundle
    // gets an entry.
    EXPECT_EQ(animator->clipOverrides.count("Preloader"), 1u);
    EXPECT_EQ(animator->clipOverrides.count("Missing"), 0u) << "a clip the bundle lacks stays as it was";
}

TEST_F(SceneLoadingTest, ALoadingTextStopsThePreloaderTenSecondsAfterTheLastOne) {
    auto& p = *game::Preloader::Inst;
    auto* animator = find("Img_Preloader")->getComponent<engine::Animator>();
    p.StartPreLoader();
    EXPECT_TRUE(p.IsShown());
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animator->currentState(), "Preloader");

    p.SetPreLoaderText("Loading...");
    EXPECT_EQ(find("Txt_Preloader")->getComponent<engine::Text>()->text(), "Loading...");
    run(6);
    p.SetPreLoaderText("Loading table...");
    // This is 15.8 s after the first text, well past its ten seconds, but only 9.8 s after the
    // second. The next 0.4 s brings it to 10.2 s and the stop falls due.
    run(9.8);
    EXPECT_TRUE(p.IsShown()) << "the second text re-armed the stop";
    run(0.4);
    EXPECT_FALSE(p.IsShown());
    EXPECT_FALSE(animator->enabled());

    // Any other text leaves it up for as long as the caller wants.
    p.StartPreLoader();
    p.SetPreLoaderText("Rejoining");
    // Twelve seconds is longer than the ten-second stop, so a timer armed by this text or left
    // from before would show.
    run(12);
    EXPECT_TRUE(p.IsShown());
    p.stopPreLoader();
    EXPECT_FALSE(p.IsShown());
}

TEST_F(SceneLoadingTest, TheLoadingScreenSpinsOpensOnceAndChangesOnlyItsText) {
    auto& screen = *game::LoadingScreen::Inst;
    // The text is found by position, so it must remain the second child of the screen in the scene
    // data.
    auto* text = screen.gameObject().child(1)->getComponent<engine::Text>();
    // The flag is a request: the next frame opens the screen with the default text and clears the
    // flag, so setting it once opens the screen once.
    screen.OpenScreenFromDashboard = true;
    run(1.0 / 60);
    EXPECT_TRUE(screen.IsShown());
    EXPECT_FALSE(screen.OpenScreenFromDashboard);
    EXPECT_EQ(text->text(), "Please wait..");
    screen.OpenLoadingScreen("Almost there");
    EXPECT_EQ(text->text(), "Almost there");
    EXPECT_TRUE(screen.IsShown());

    const float before = screen.spinner()->transform().localEulerAngles().z;
    run(3.0 / 60);
    // The remainder brings the difference into -180 to 180, so passing zero does no harm: going
    // from 5 to 335 gives 330, which becomes -30.
    const float turned = std::remainder(screen.spinner()->transform().localEulerAngles().z - before, 360.0f);
    EXPECT_NEAR(turned, -30.0f, 0.1f) << "ten degrees back per frame";
    screen.CloseLoadingScreen();
    EXPECT_FALSE(screen.IsShown());
}

} // namespace
} // namespace tabrix_test
