#ifdef TABRIX_DESKTOP_TESTS
// The desktop program as the app: it opens at the splash, brings its own dev services with
// --dev-services and stops them when it ends.
#include "apps/desktop/AppSession.h"
#include "apps/desktop/DesktopApp.h"
#include "apps/desktop/DevServices.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace fetest {
namespace {

class AppStart : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "DEVSERVER_DB", "DEV_OTP", "TABRIX_DATA_DIR"}) {
            if (const char* s = std::getenv(v)) saved_.emplace_back(v, s);
            unsetenv(v);
        }
        dir_ = std::filesystem::temp_directory_path() / ("tabrix-app-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        // Nothing of a test run reaches the dev backend's real database.
        setenv("DEVSERVER_DB", ":memory:", 1);
    }
    void TearDown() override {
        unsetenv("DEVSERVER_DB");
        unsetenv("DEV_OTP");
        unsetenv("TABRIX_DATA_DIR");
        for (auto& [k, v] : saved_)
            setenv(k.c_str(), v.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }
    std::vector<std::pair<std::string, std::string>> saved_;
    std::filesystem::path dir_;
};

/// The colour at the middle of a PNG, or nothing when it does not open.
std::optional<std::array<int, 3>> middle(const std::string& file) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!px) return std::nullopt;
    const unsigned char* p = px + (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
    std::array<int, 3> c{p[0], p[1], p[2]};
    stbi_image_free(px);
    return c;
}

TEST_F(AppStart, TheAppOpensAtTheSplashAndAForcedUpdateCoversIt) {
    const std::string plain = (dir_ / "splash.png").string(), forced = (dir_ / "forced.png").string();
    const char* run1[] = {"tabrix", "--dev-services", "--screenshot", plain.c_str(), "--after", "2"};
    ASSERT_EQ(desktop::runDesktop(6, run1, desktop::appHooks()), desktop::kExitOk);
    const char* run2[] = {"tabrix", "--dev-services", "--dev-option", "--update", "--dev-option",
                          "forced", "--screenshot",   forced.c_str(), "--after",  "2"};
    ASSERT_EQ(desktop::runDesktop(10, run2, desktop::appHooks()), desktop::kExitOk);
    auto a = middle(plain), b = middle(forced);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b) << "the pop-up's panel lies over the middle of the splash";
}

TEST_F(AppStart, RunShsWalkReachesEveryScreenOnAFirstStartAndShootsEach) {
    // As scripts/run.sh runs it without a display: a fresh account, the code the script types.
    setenv("DEV_OTP", "246810", 1);
    setenv("TABRIX_DATA_DIR", (dir_ / "data").c_str(), 1);
    const std::string walk = std::string(TABRIX_ASSETS_DIR) + "/../scripts/walk.json", shots = dir_.string();
    const char* run[] = {"tabrix",     "--dev-services",   "--script",
                         walk.c_str(), "--screenshot-dir", shots.c_str()};
    ASSERT_EQ(desktop::runDesktop(6, run, desktop::appHooks()), desktop::kExitOk);
    for (const char* shot : {"01-splash", "02-login", "03-otp", "04-daily-bonus", "05-game-selection",
                             "06-dashboard", "07-settings", "08-back"})
        EXPECT_TRUE(middle((dir_ / (std::string(shot) + ".png")).string())) << shot;
    // The splash, the login and the lobby look different in the middle.
    EXPECT_NE(middle((dir_ / "01-splash.png").string()), middle((dir_ / "02-login.png").string()));
    EXPECT_NE(middle((dir_ / "02-login.png").string()), middle((dir_ / "05-game-selection.png").string()));
}

TEST_F(AppStart, DevServicesComeUpOnAPortAndEndWithTheirOwner) {
    desktop::DevServices services;
    std::string error;
    ASSERT_TRUE(services.start({"--quiet"}, error)) << error;
    EXPECT_GT(services.port(), 0);
    EXPECT_TRUE(services.running());
    std::string how;
    EXPECT_FALSE(services.endedOnItsOwn(how));
    services.stop();
    EXPECT_FALSE(services.running());

    // A crash of the services is seen and said.
    ASSERT_TRUE(services.start({"--quiet"}, error)) << error;
    ASSERT_GT(services.pid(), 0);
    kill(services.pid(), SIGKILL);
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
        ended = services.endedOnItsOwn(how);
        if (!ended) usleep(10'000);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(how, "signal 9");

    const char* badArgs[] = {"--no-such-flag"};
    EXPECT_FALSE(services.start({badArgs[0]}, error));
    EXPECT_NE(error.find("did not start"), std::string::npos) << error;
    EXPECT_FALSE(services.running());
}

} // namespace
} // namespace fetest
#endif
