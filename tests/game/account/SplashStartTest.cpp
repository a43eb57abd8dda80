// The splash scene against the real dev backend: the server choice's answer decides between the
// socket, the optional and the mandatory update and the maintenance message.
#include "SplashSceneFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/account/LoadAssetBundle.h"
#include "game/account/Splash.h"
#include "game/backend/SocketHandler.h"
#include "platform/net/DevServerProcess.h"

namespace tabrix_test {
namespace {

using game::Splash;

// Runs the splash scene against a dev backend process whose launch arguments fix the answer to the
// server choice. A test calls start() first, which launches the server, redirects the Local tier
// to it and rebuilds the app. It then pumps frames at the clock's pace until the splash has
// reacted, and reads the outcome from the splash state, the scale of the pop-ups and the socket
// handler. Splash::Inst belongs to the app of the latest start(), so it is read after that call.
class SplashStartTest : public SplashSceneFixture {
  protected:
    // The base class destroys the app first, so its connections end while the server process is
    // still there.
    void TearDown() override {
        SplashSceneFixture::TearDown();
        server_.reset();
    }

    /// A dev backend started with `args`, the Local tier pointed at it, then the splash.
    void start(const std::vector<std::string>& args) {
        server_ = std::make_unique<tabrix::test::DevServerProcess>("src/main.js", args);
        // A failed assertion returns from start() alone; a caller that must stop as well has to
        // test HasFatalFailure().
        ASSERT_GT(server_->port(), 0) << server_->error();
        game::ServerSettings s = game::ServerSettings::current();
        s.serverType = game::ServerType::Local;
        s.baseUrls[static_cast<int>(game::ServerType::Local)] = server_->baseUrl() + "/api/";
        game::ServerSettings::setCurrent(s);
        // The fixture's SetUp switched the network off. It has to be on before loadSplash(), which
        // already runs the first frame.
        platform::Reachability::setOverride(platform::NetworkReachability::Lan);
        // The app made in SetUp, or by the previous case, is replaced so that the managers start
        // with the new address.
        freshApp();
        loadSplash();
    }
    bool connected() const { return game::SocketHandler::Inst && game::SocketHandler::Inst->IsConnected(); }
    // Invokes the button's event directly, without pointer input, so it tests the wiring of the
    // scene and not whether the button can be reached on screen.
    static void click(engine::GameObject* popup, const char* button) {
        engine::GameObject* g = popup ? popup->findDescendant(button) : nullptr;
        ASSERT_NE(g, nullptr) << button;
        g->getComponent<engine::Button>()->onClick.invoke();
    }

    std::unique_ptr<tabrix::test::DevServerProcess> server_;
};

TEST_F(SplashStartTest, TheAnswerDecidesBetweenTheSocketAndEachPopUp) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        Splash::State state;
        // A pointer to member, because the table is built before any case has its Splash; it is
        // applied to the instance of the running case.
        engine::GameObject* Splash::*popup; ///< the one shown, or null for none
    };
    const Case cases[] = {
        {"no update", {}, Splash::State::Connecting, nullptr},
        {"optional update", {"--update", "offered"}, Splash::State::UpdateOffered, &Splash::SimpleUpdate},
        {"mandatory update", {"--update", "forced"}, Splash::State::UpdateForced, &Splash::foceFullyUpdate},
        {"maintenance", {"--maintenance"}, Splash::State::Maintenance, &Splash::MaintainanceMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.args);
        if (HasFatalFailure()) return;
        Splash& splash = *Splash::Inst;
        ASSERT_TRUE(pump(10, [&] { return splash.state() != Splash::State::WaitingForAnswer; }))
            << log_.text();
        EXPECT_EQ(splash.state(), c.state);
        // All three pop-ups are checked in each case, so one that opens beside the expected one
        // fails too. With no expected pop-up, c.popup is null and equals none of the members.
        for (auto member : {&Splash::SimpleUpdate, &Splash::foceFullyUpdate, &Splash::MaintainanceMode}) {
            // The condition never holds, so the full 0.4 s pass: at most 40 frames of 0.02 s, or
            // 0.8 s of app time.
            pump(0.4, [] { return false; }); // the scale-in takes 0.2 s
            EXPECT_EQ(shown(splash.*member), member == c.popup) << (splash.*member)->name();
        }
        if (!c.popup) {
            EXPECT_TRUE(pump(10, [&] { return connected(); })) << "no pop-up: the socket is created at once";
        } else {
            EXPECT_FALSE(pump(4, [&] { return connected(); })) << "a pop-up holds the socket back";
        }
        // Ends this server before the next start(), whose assignment would otherwise launch the
        // new process while the old one still runs.
        server_.reset();
    }
}

TEST_F(SplashStartTest, LaterOnTheOptionalUpdateCreatesTheSocketAndUpdateDoesNot) {
    start({"--update", "offered"});
    Splash& splash = *Splash::Inst;
    ASSERT_TRUE(pump(10, [&] { return shown(splash.SimpleUpdate); })) << log_.text();
    click(splash.SimpleUpdate, "Btn_Update");
    EXPECT_FALSE(pump(3, [&] { return connected(); }))
        << "there is no store on a desktop; nothing else happens";
    EXPECT_TRUE(shown(splash.SimpleUpdate));
    click(splash.SimpleUpdate, "Btn_Later");
    // No frame runs between the click and this check, so the click itself has to take the pop-up
    // below full scale.
    EXPECT_FALSE(shown(splash.SimpleUpdate));
    EXPECT_TRUE(pump(10, [&] { return connected(); }));
    EXPECT_EQ(splash.state(), Splash::State::Connecting);
}

TEST_F(SplashStartTest, TheMaintenancePopUpShowsTheBackendsMessageAndStays) {
    start({"--maintenance"});
    Splash& splash = *Splash::Inst;
    ASSERT_TRUE(pump(10, [&] { return shown(splash.MaintainanceMode); })) << log_.text();
    auto* text = splash.MaintainanceMode->findDescendant("Txt_ErrorMsg")->getComponent<engine::Text>();
    EXPECT_EQ(text->text(), "Server under maintenance. Please try again later.");
    EXPECT_EQ(splash.MaintainanceMode->findDescendant("Btn_Later"), nullptr);
    // Three more seconds of frames show that nothing closes the pop-up or changes the scene by
    // itself.
    pump(3, [] { return false; });
    EXPECT_TRUE(shown(splash.MaintainanceMode));
    EXPECT_EQ(app_->scenes().activeSceneName(), "Splash");
}

TEST_F(SplashStartTest, AFirstStartLeavesTheSplashForTheLoginScene) {
    start({});
    ASSERT_TRUE(pump(10, [&] { return connected(); })) << log_.text();
    auto& loader = *game::LoadAssetBundle::Inst;
    // Any outcome ends the wait, a failed load included; the bundle and scene names below tell
    // what was asked for.
    const bool asked = pump(6, [&] { return loader.lastOutcome() != game::LoadAssetBundle::Outcome::None; });
    ASSERT_TRUE(asked) << "the automatic login asked for no scene\n" << log_.text();
    EXPECT_EQ(loader.lastBundle(), "login");
    EXPECT_EQ(loader.lastScene(), "Login");
    // The splash may already be gone with its scene, which is why a null Inst passes as well.
    EXPECT_TRUE(Splash::Inst == nullptr || Splash::Inst->check) << "the progress bar stops first";
}

} // namespace
} // namespace tabrix_test
