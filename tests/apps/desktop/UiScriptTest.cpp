/*
 * Runs the desktop program from scripts of clicks, keys, waits and shots, and checks what comes
 * out. The fixture's run writes the JSON to a file, calls runDesktop on it and keeps the step
 * lines it prints, so a test can read the exit code, those lines and the PNG files left in the
 * shots folder. Some tests reach into the running app through FrontEndHooks: setUpMatch adds
 * objects to the scene, and beforeFrame acts or measures as frames go by. What the hooks report
 * lands in variables of the test body, which have to outlive the run.
 */
#ifdef TABRIX_DESKTOP_TESTS
// `tabrix --script` on the practice table with no display: steps through the real event queue.
#include "apps/desktop/UiScript.h"
#include "NoDisplay.h"
#include "apps/desktop/DesktopApp.h"
#include "apps/desktop/PracticeSession.h"
#include "engine/app/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fetest {
namespace {

class UiScriptRun : public NoDisplay {
  protected:
    /// Writes `json` as the script and runs the program on it; keeps the JSON lines it printed.
    int run(const std::string& json, desktop::FrontEndHooks hooks = desktop::practiceHooks()) {
        // This path and shots are named strings because argv holds only their c_str pointers,
        // which must stay valid until runDesktop returns.
        const std::string script = (dir_ / "script.json").string();
        // The stream is a temporary, closed and so flushed at the end of this statement; left
        // open, it could leave the program a partial file to read.
        std::ofstream(script) << json;
        const std::string shots = (dir_ / "shots").string();
        const char* argv[] = {"tabrix",      "--script", script.c_str(), "--screenshot-dir",
                              shots.c_str(), "--width",  "480",          "--height",
                              "270"};
        testing::internal::CaptureStdout();
        // The 9 is the number of entries in argv and has to change with them.
        const int code = desktop::runDesktop(9, argv, hooks);
        std::stringstream out(testing::internal::GetCapturedStdout());
        // A test may call run more than once, so the lines of the run before are dropped first.
        lines.clear();
        // Other output of the program is passed over: only lines that start with {"step" are kept,
        // in the order printed.
        for (std::string l; std::getline(out, l);)
            if (l.rfind("{\"step\"", 0) == 0) lines.push_back(l);
        return code;
    }
    std::vector<std::string> lines;
};

/// The practice table with a phone-number form on a canvas of its own over it.
desktop::FrontEndHooks withForm(std::string& submitted) {
    desktop::FrontEndHooks hooks = desktop::practiceHooks();
    // The earlier hook is copied before setUpMatch is overwritten, and captured by value because
    // this function has returned by the time the hook runs. submitted is captured by reference and
    // belongs to the test.
    auto inner = hooks.setUpMatch;
    hooks.setUpMatch = [inner, &submitted](engine::Application& app, const desktop::Options& o,
                                           std::string& e) {
        // The table is set up first; if that fails, this hook fails too and adds no form.
        if (inner && !inner(app, o, e)) return false;
        auto* canvasObj = app.scenes().activeScene()->createObject("Form");
        canvasObj->addComponent<engine::Canvas>()->sortingOrder = 50;
        auto* fieldObj = canvasObj->createChild("Phone");
        fieldObj->addComponent<engine::RectTransform>()->setSize({200, 40});
        fieldObj->addComponent<engine::Image>();
        auto* field = fieldObj->addComponent<engine::InputField>();
        field->contentType = engine::InputField::ContentType::IntegerNumber;
        field->characterLimit = 10;
        auto* labelObj = fieldObj->createChild("Text");
        labelObj->addComponent<engine::RectTransform>()->setSize({200, 40});
        field->textComponent = labelObj->addComponent<engine::Text>();
        // Text already in the field lets a test tell typing that replaces from typing that
        // appends.
        field->setText("555");
        field->onSubmit.addListener([&submitted](const std::string& t) { submitted = t; });
        return true;
    };
    return hooks;
}

TEST_F(UiScriptRun, ClicksWaitsAndShotsOnThePracticeTable) {
    const int code = run(R"([
        {"wait": {"scene": "Pool"}},
        {"click": "Btn_More"},
        {"wait": {"object": "PlayingCanvas/PlayingSetting", "shown": true}},
        {"wait": {"text": "Leave Game"}},
        {"shot": "menu.png"},
        {"click": "PlayingCanvas/PlayingSetting/Btn_Close"},
        {"wait": {"object": "PlayingSetting", "shown": false}},
        {"seconds": 0.25}
    ])");
    EXPECT_EQ(code, desktop::kExitOk);
    // A wait or a delay prints a line just as a click does, so eight steps make eight lines,
    // numbered from 1.
    ASSERT_EQ(lines.size(), 8u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], "{\"step\":" + std::to_string(i + 1) + ",\"ok\":true}");
    int w = 0, h = 0, n = 0;
    // The 4 asks for four channels per pixel. stbi_load returns null when it cannot read the file,
    // and its buffer has to be given back through stbi_image_free.
    unsigned char* px = stbi_load((dir_ / "shots" / "menu.png").string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "the shot is a readable PNG";
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 270);
    stbi_image_free(px);
}

TEST_F(UiScriptRun, TypingAndKeysGoThroughTheKeyboardToTheFocusedField) {
    // A start value that no digits could produce, so a submit that never came shows up in the
    // comparison.
    std::string submitted = "(none)";
    const int code = run(R"([
        {"type": ["Form/Phone", "98765abc432109"]},
        {"key": "Home"},
        {"key": "Shift+Right"},
        {"key": "Delete"},
        {"key": "Enter"}
    ])",
                         withForm(submitted));
    EXPECT_EQ(code, desktop::kExitOk);
    EXPECT_EQ(lines.size(), 5u);
    // Without its letters the typed text is 98765432109, eleven digits, and the limit of 10 leaves
    // 9876543210. Home puts the caret in front, Shift+Right selects the 9 and Delete removes it,
    // which leaves 876543210 for Enter to submit.
    EXPECT_EQ(submitted, "876543210") << "what was there went, letters and the eleventh digit dropped, "
                                         "then the first digit deleted";
}

TEST_F(UiScriptRun, AStepThatCannotBeDoneFailsTheRunAndStopsIt) {
    struct Case {
        const char* script;
        const char* error; // part of the failing line
        // Steps that pass before the failing one. The failing step prints a line as well, so a run
        // leaves okBefore + 1 lines.
        std::size_t okBefore;
    };
    const Case cases[] = {
        {R"([{"click": "Btn_More"}, {"wait": {"object": "NoSuchPanel"}}, {"click": "Btn_More"}])",
         R"("error":"not done within 10 s of game time: \"NoSuchPanel\" is not there")", 1},
        // The open menu panel lies over the chat button: the driver does not click through it.
        {R"([{"click": "Btn_More"}, {"wait": {"object": "PlayingSetting"}}, {"click": "Btn_Light"}])",
         R"(is covered by)", 2},
        {R"([{"type": ["Btn_More", "x"]}])", R"("error":"\"Btn_More\" has no input field")", 0},
        // A wait of its own length: 2.5 s here, not 10.
        {R"([{"wait": {"object": "NoSuchPanel", "within": 2.5}}])",
         R"("error":"not done within 2.5 s of game time: \"NoSuchPanel\" is not there")", 0},
        // The practice table has no backend or room service.
        {R"([{"seconds": 0.1}, {"drop": "room"}])", R"("error":"this app has no connections to drop")", 1},
        // The practice table just opened: nobody has won.
        {R"([{"wait": {"scene": "Pool"}}, {"wait": {"state": "match-over", "within": 1}}])",
         R"(the match is not in the state \"match-over\")", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(run(c.script), 1);
        ASSERT_EQ(lines.size(), c.okBefore + 1) << "no step runs after the failing one";
        // In the first case okBefore is 1, so the last line has to report step 2 as not ok, and
        // the click in step 3 leaves no line.
        EXPECT_NE(lines.back().find("{\"step\":" + std::to_string(c.okBefore + 1) + ",\"ok\":false"),
                  std::string::npos)
            << lines.back();
        EXPECT_NE(lines.back().find(c.error), std::string::npos) << lines.back();
    }
}

/// Hears the app go to the background and come back, with the game time of each.
class PauseProbe : public engine::Behaviour {
  public:
    // Points at a vector in the test body. withPauseProbe sets it in the statement that adds the
    // component, and onApplicationPause relies on it being set.
    std::vector<std::pair<bool, double>>* heard = nullptr;
    void onApplicationPause(bool paused) override {
        heard->emplace_back(paused, engine::Application::currentOrNull()->time().time());
    }
};

/// The practice table with a probe of the app's pauses on it.
desktop::FrontEndHooks withPauseProbe(std::vector<std::pair<bool, double>>& heard) {
    desktop::FrontEndHooks hooks = desktop::practiceHooks();
    auto inner = hooks.setUpMatch;
    hooks.setUpMatch = [inner, &heard](engine::Application& app, const desktop::Options& o, std::string& e) {
        if (inner && !inner(app, o, e)) return false;
        app.scenes().activeScene()->createObject("PauseProbe")->addComponent<PauseProbe>()->heard = &heard;
        return true;
    };
    return hooks;
}

TEST_F(UiScriptRun, APauseSendsTheAppToTheBackgroundAndBackWithNoGameTimeBetween) {
    std::vector<std::pair<bool, double>> heard;
    desktop::FrontEndHooks hooks = withPauseProbe(heard);
    ASSERT_EQ(run(R"([{"seconds": 0.2}, {"pause": 0.3}, {"seconds": 0.2}])", hooks), 0);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(heard.size(), 2u) << "once into the background, once back";
    EXPECT_TRUE(heard[0].first);
    EXPECT_FALSE(heard[1].first);
    // A game clock that ran on during the pause would put these two times about 0.3 apart.
    EXPECT_DOUBLE_EQ(heard[0].second, heard[1].second) << "nothing of the game ran in the background";
    // The pause is the second step, so 0.2 s of game time has gone by; the small slack is for
    // rounding in the sum of frame times.
    EXPECT_GE(heard[0].second, 0.2 - 1e-6);
}

// Has the signature of an SDL timer callback, so it can be called directly or handed to
// SDL_AddTimer; the window event id travels inside the pointer value. SDL runs timer callbacks on
// another thread, from which SDL_PushEvent may be called, and the push copies the event, so the
// local e may go away.
Uint32 pushWindowEvent(Uint32, void* event) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(reinterpret_cast<std::uintptr_t>(event));
    SDL_PushEvent(&e);
    return 0; // once
}

TEST_F(UiScriptRun, AMinimisedWindowPausesTheAppUntilItIsRestored) {
    std::vector<std::pair<bool, double>> heard;
    desktop::FrontEndHooks hooks = withPauseProbe(heard);
    bool minimised = false;
    hooks.beforeFrame = [&minimised](engine::Application& app) {
        // The hook runs again on later frames, so the flag keeps it to one minimise; the 0.1 s
        // lets some game time pass first.
        if (minimised || app.time().time() < 0.1) return;
        minimised = true;
        // The minimise is queued at once and the restore after 100 ms of real time. Waiting for a
        // moment in game time would never end, as game time stands still while minimised.
        pushWindowEvent(0, reinterpret_cast<void*>(std::uintptr_t{SDL_WINDOWEVENT_MINIMIZED}));
        // The window comes back a little later, from outside the game's loop.
        SDL_AddTimer(100, pushWindowEvent, reinterpret_cast<void*>(std::uintptr_t{SDL_WINDOWEVENT_RESTORED}));
    };
    ASSERT_EQ(run(R"([{"seconds": 1}])", hooks), 0);
    ASSERT_EQ(heard.size(), 2u) << "once into the background, once back";
    EXPECT_TRUE(heard[0].first);
    EXPECT_FALSE(heard[1].first);
    EXPECT_DOUBLE_EQ(heard[0].second, heard[1].second) << "nothing of the game ran while minimised";
}

TEST_F(UiScriptRun, ACatchTakesItsShotWhenTheMomentComesDuringLaterSteps) {
    // The menu opens during the click and the wait after the catches; the opponent never aims
    // on the practice table, which is a note at the end and no failure.
    const int code = run(R"([
        {"wait": {"scene": "Pool"}},
        {"catch": {"object": "PlayingSetting", "shown": true, "for": 0.2, "shot": "menu.png"}},
        {"catch": {"state": "opponent-aim", "shot": "never.png"}},
        {"click": "Btn_More"},
        {"wait": {"object": "PlayingSetting", "shown": true}},
        {"seconds": 0.5}
    ])");
    EXPECT_EQ(code, desktop::kExitOk);
    // Searches the lines because the caught line falls somewhere among the step lines, depending
    // on the frame in which the menu has been open for 0.2 s.
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has(R"({"step":2,"catch":"menu.png","ok":true,"note":"caught"})"));
    // A catch prints an ok line when its step is passed, and a line with "catch" when it is caught
    // or the script ends. This one is still waiting at the end, so its line comes last.
    EXPECT_EQ(lines.back(), R"({"step":3,"catch":"never.png","ok":true,"note":"the moment did not come"})");
    for (int step = 1; step <= 6; ++step)
        EXPECT_TRUE(has("{\"step\":" + std::to_string(step) + ",\"ok\":true}")) << step;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load((dir_ / "shots" / "menu.png").string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "the caught shot is a readable PNG";
    stbi_image_free(px);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "shots" / "never.png"));
}

TEST_F(UiScriptRun, AWindowResizedWhileRunningIsFollowedByTheScreenAndItsCanvases) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "SDL's offscreen windows load system drivers that the leak checker reports";
#endif
    // A window of SDL's offscreen driver, which resizes like a desktop window does.
    setenv("DISPLAY", ":tabrix-test", 1);
    // SDL reads these variables when it starts its video and creates a renderer, so they have to
    // be set before run.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Drawn in software: no GL driver loaded for a window nobody sees.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    desktop::FrontEndHooks hooks = desktop::practiceHooks();
    int frames = 0;
    float width = 0, moreRight = 0;
    hooks.beforeFrame = [&](engine::Application& app) {
        // The test does not know the window's id, so it tries 1 to 999; SDL_GetWindowFromID
        // returns null for an id not in use. Frame 20 has to fall after before.png is taken and
        // before the click, and the waits of 0.2 s and 0.5 s leave room for that.
        if (++frames == 20)
            for (Uint32 id = 1; id < 1000; ++id)
                if (SDL_Window* w = SDL_GetWindowFromID(id)) SDL_SetWindowSize(w, 800, 600);
        // Overwritten on later frames, so after the run the two variables hold the last values
        // measured, from after the resize.
        width = app.input().screenWidth();
        if (auto* more = app.find("Btn_More"))
            moreRight = more->getComponent<engine::RectTransform>()->worldCorners()[2].x;
    };
    const int code =
        run(R"([{"seconds": 0.2}, {"shot": "before.png"}, {"seconds": 0.5}, {"click": "Btn_More"},
                             {"wait": {"object": "PlayingSetting"}}, {"shot": "after.png"}])",
            hooks);
    // Removed again so that later tests in the same process do not pick up these drivers.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    EXPECT_EQ(code, desktop::kExitOk);
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_FLOAT_EQ(width, 800) << "the engine's screen follows the window";
    // This comes to 800 - 1.25 = 798.75, give or take half a pixel. A button still laid out for
    // the 480 wide window would be far to the left of that.
    EXPECT_NEAR(moreRight, 800 - 2 * 0.625f, 0.5f) << "the corner button stays in the corner, scaled";
    for (auto [file, w, h] : {std::tuple{"before.png", 480, 270}, std::tuple{"after.png", 800, 600}}) {
        int pw = 0, ph = 0, n = 0;
        unsigned char* px = stbi_load((dir_ / "shots" / file).string().c_str(), &pw, &ph, &n, 4);
        ASSERT_NE(px, nullptr) << file;
        EXPECT_EQ(pw, w) << file;
        EXPECT_EQ(ph, h) << file;
        stbi_image_free(px);
    }
}

TEST(UiScriptFile, BadScriptsGiveOneClearLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages count steps from 1, so a bad second step after a good first one is reported as
    // "step 2". Many entries stop after "takes", which leaves the rest of the wording free to
    // change.
    const Case cases[] = {
        {"[{\"click\": \"A\"}", "not JSON"},
        {"{\"click\": \"A\"}", "a script is an array of steps"},
        {"[]", "the script has no steps"},
        {"[{\"tap\": \"A\"}]", "step 1: unknown step \"tap\""},
        {"[{\"click\": \"A\", \"wait\": {}}]", "step 1: a step is an object with one key"},
        {"[{\"click\": \"\"}]", "step 1: \"click\" takes an object path"},
        {"[{\"click\": \"A\"}, {\"type\": \"A\"}]", "step 2: \"type\" takes"},
        {"[{\"key\": \"F13\"}]", "step 1: \"key\" takes a key"},
        {"[{\"wait\": {\"object\": \"A\", \"shown\": \"yes\"}}]", "step 1: \"wait\" takes"},
        {"[{\"wait\": {\"colour\": \"red\"}}]", "step 1: \"wait\" takes"},
        {"[{\"seconds\": -1}]", "step 1: \"seconds\" takes"},
        {"[{\"wait\": {\"scene\": \"Pool\", \"within\": 0}}]", "step 1: \"within\" takes"},
        {"[{\"wait\": {\"scene\": \"Pool\", \"within\": \"long\"}}]", "step 1: \"within\" takes"},
        {"[{\"wait\": {\"within\": 30}}]", "step 1: \"wait\" takes"},
        {"[{\"shot\": \"../up.png\"}]",
         "step 1: \"shot\" takes a file name ending in .png, without a folder"},
        {"[{\"shot\": \"frame.jpg\"}]", "step 1: \"shot\" takes"},
        {"[{\"drop\": \"wifi\"}]", "step 1: \"drop\" takes \"room\""},
        {"[{\"drop\": 1}]", "step 1: \"drop\" takes"},
        {"[{\"pause\": 0}]", "step 1: \"pause\" takes seconds"},
        {"[{\"pause\": 601}]", "step 1: \"pause\" takes seconds"},
        {R"([{"wait": {"state": "sleeping"}}])",
         R"(step 1: unknown state "sleeping" (there are "ball-in-hand")"},
        {R"([{"catch": {"state": "match-over"}}])", R"(step 1: "catch" takes a condition)"},
        {R"([{"catch": {"state": "match-over", "shot": "up/end.png"}}])",
         R"(step 1: "catch" takes a condition)"},
        {R"([{"catch": {"state": "match-over", "shot": "end.png", "for": -1}}])", R"(step 1: "for" takes)"},
        {R"([{"catch": {"shot": "end.png"}}])", R"(step 1: "catch" takes {"scene")"},
        {R"([{"catch": {"scene": "Pool", "shot": "end.png", "within": 5}}])",
         R"(step 1: "catch" takes {"scene")"},
    };
    for (const Case& c : cases) {
        desktop::UiScript s;
        std::string error;
        EXPECT_FALSE(desktop::UiScript::parse(c.text, s, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    desktop::UiScript s;
    std::string error;
    // Besides a bare array, an object with the array under "steps" is accepted; the object
    // {"click": "A"} in the table above has no such key and is refused.
    ASSERT_TRUE(
        desktop::UiScript::parse(R"({"steps": [{"key": "Ctrl+Shift+Left"}, {"seconds": 1.5}]})", s, error))
        << error;
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_TRUE(s.steps[0].ctrl && s.steps[0].shift);
    EXPECT_EQ(s.steps[0].key, engine::Key::Left);
    // s still holds the two steps of the parse before, so finding the catch at index 0 shows that
    // parse replaces the steps and does not append to them.
    ASSERT_TRUE(desktop::UiScript::parse(
        R"([{"catch": {"object": "Winning", "shown": false, "for": 1.5, "shot": "gone.png"}}])", s, error))
        << error;
    EXPECT_EQ(s.steps[0].kind, desktop::UiScriptStep::Kind::Catch);
    // A catch carries two kinds: kind marks it as a catch, and on tells which condition it
    // watches, here the one that a wait for an object uses.
    EXPECT_EQ(s.steps[0].on, desktop::UiScriptStep::Kind::WaitObject);
    EXPECT_EQ(s.steps[0].path, "Winning");
    EXPECT_FALSE(s.steps[0].shown);
    EXPECT_EQ(s.steps[0].holdFor, 1.5);
    EXPECT_EQ(s.steps[0].shotFile, "gone.png");
}

TEST_F(UiScriptRun, ABadOrMissingFileExitsWithTheUsageCodeBeforeAnyWindow) {
    const std::string missing = (dir_ / "nope.json").string();
    const char* argv[] = {"tabrix", "--script", missing.c_str()};
    testing::internal::CaptureStderr();
    EXPECT_EQ(desktop::runDesktop(3, argv), desktop::kExitUsage);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("tabrix: script " + missing), std::string::npos) << err;
    // Exactly one newline means the message is a single finished line with no second one after it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    // A number where a path belongs is found while parsing, so the program gives the usage code
    // and not the 1 of a step that fails during the run.
    EXPECT_EQ(run("[{\"click\": 3}]"), desktop::kExitUsage);
    EXPECT_TRUE(lines.empty()) << "nothing ran";
    // A folder for shots is refused as a usage error when there is no --script to go with it.
    const char* dirWithoutScript[] = {"tabrix", "--screenshot-dir", "x"};
    EXPECT_EQ(desktop::runDesktop(3, dirWithoutScript), desktop::kExitUsage);
}

} // namespace
} // namespace fetest
#endif
