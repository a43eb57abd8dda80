/*
 * Calls the desktop program's entry point in-process with hand-built argument lists, then judges
 * the run by its exit code, by what the hooks recorded and by the file it wrote. The hooks are how
 * a test gets inside a run: one counts frames, one accepts or refuses the match setup, and the
 * practice hooks bring a complete game. The argument count is passed by hand, so it has to change
 * together with its array. The font test bypasses the entry point and drives surface, text cache
 * and painter directly.
 */
#ifdef TABRIX_DESKTOP_TESTS
// The whole program without a display: screenshots, and the clear exits when it cannot go on.
#include "NoDisplay.h"
#include "apps/desktop/DesktopApp.h"
#include "apps/desktop/Painter.h"
#include "apps/desktop/PracticeSession.h"
#include "apps/desktop/RenderSurface.h"
#include "apps/desktop/TextCache.h"
#include "engine/app/Application.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fetest {
namespace {

TEST_F(NoDisplay, ScreenshotRunsGameTimeAndWritesThePng) {
    const std::string file = (dir_ / "table.png").string();
    const std::string after = "1.5";
    const char* argv[] = {"tabrix",  "--screenshot", file.c_str(), "--after", after.c_str(),
                          "--width", "640",          "--height",   "360"};
    // The hooks write to frames and setUp by reference, so both have to outlive the runDesktop
    // call.
    int frames = 0;
    desktop::FrontEndHooks hooks;
    hooks.beforeFrame = [&](engine::Application&) { ++frames; };
    bool setUp = false;
    hooks.setUpMatch = [&](engine::Application&, const desktop::Options& o, std::string&) {
        // The command line has no --game, so this also pins eight-ball as the default.
        setUp = o.game == desktop::GameKind::EightBall;
        return true;
    };
    ASSERT_EQ(desktop::runDesktop(9, argv, hooks), desktop::kExitOk);
    EXPECT_TRUE(setUp) << "the match hook runs before the first frame";
    EXPECT_EQ(frames, 90) << "1.5 s of game time in 1/60 s frames";
    int w = 0, h = 0, n = 0;
    // The last argument forces four channels whatever the PNG holds, which the 4-byte step in
    // pixel() relies on; n receives the file's own channel count.
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "not a readable PNG";
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    // The table is there: the centre is cloth, not the background of the corners.
    auto pixel = [&](int x, int y) { return px + (static_cast<std::size_t>(y) * w + x) * 4; };
    EXPECT_NE(pixel(320, 180)[1], pixel(2, 2)[1]);
    stbi_image_free(px);
}

TEST_F(NoDisplay, ClearExitsInsteadOfCrashes) {
    const char* window[] = {"tabrix"};
    EXPECT_EQ(desktop::runDesktop(1, window), desktop::kExitNoDisplay) << "a window needs a display";
    const char* bad[] = {"tabrix", "--game", "snooker"};
    EXPECT_EQ(desktop::runDesktop(3, bad), desktop::kExitUsage);
    // The folder is never created, so the PNG cannot be opened for writing.
    const std::string unwritable = (dir_ / "missing-folder" / "x.png").string();
    const char* shot[] = {"tabrix", "--screenshot", unwritable.c_str()};
    EXPECT_EQ(desktop::runDesktop(3, shot), desktop::kExitWrite);
    desktop::FrontEndHooks failing;
    failing.setUpMatch = [](engine::Application&, const desktop::Options&, std::string& error) {
        error = "no practice mode";
        return false;
    };
    // This path can be written, so the refused match setup is what decides the exit code here.
    const std::string ok = (dir_ / "y.png").string();
    const char* shot2[] = {"tabrix", "--screenshot", ok.c_str()};
    EXPECT_EQ(desktop::runDesktop(3, shot2, failing), desktop::kExitLoad);
}

TEST_F(NoDisplay, TheBotPlaysAPracticeGameToItsEndWithThePointerAloneAndTheFinalTableIsWritten) {
    for (const char* game : {"8ball", "9ball"}) {
        SCOPED_TRACE(game);
        const std::string file = (dir_ / (std::string(game) + ".png")).string();
        // "--after end" takes the place of a number of seconds: the frame waits for the match to
        // finish, however long the bot needs.
        const char* argv[] = {"tabrix", "--game",       game,         "--bot",   "--seed",
                              "5",      "--screenshot", file.c_str(), "--after", "end"};
        desktop::FrontEndHooks hooks = desktop::practiceHooks();
        ASSERT_EQ(desktop::runDesktop(10, argv, hooks), desktop::kExitOk);
        EXPECT_TRUE(hooks.matchOver()) << "the game ended before the frame was taken";
        EXPECT_TRUE(std::filesystem::exists(file));
    }
}

TEST(Fonts, AMissingFontFallsBackToTheStrokeFontAndStillDrawsText) {
    std::string error;
    auto surface = desktop::RenderSurface::offscreen(200, 60, error);
    ASSERT_TRUE(surface) << error;
    desktop::TextCache text(surface->renderer(), {"/nonexistent/font.ttf"});
    EXPECT_TRUE(text.usingFallback());
    EXPECT_NE(text.problem().find("/nonexistent/font.ttf"), std::string::npos) << text.problem();
    desktop::Painter painter(surface->renderer(), text);
    painter.clear({0, 0, 0, 1});
    EXPECT_GT(painter.measureText("Break!", 24).x, 20);
    painter.text("Break!", {10, 10}, 24, {1, 1, 1, 1});
    painter.endFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(surface->readPixels(rgba, w, h, error)) << error;
    int lit = 0;
    // Four bytes a pixel; red alone is enough because the text is white on black. Values up to 128
    // are not counted, which leaves out faint edge pixels.
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        lit += rgba[i] > 128;
    EXPECT_GT(lit, 30) << "the stroke font draws something";
}

} // namespace
} // namespace fetest
#endif
