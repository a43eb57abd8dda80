#ifdef TABRIX_DESKTOP_TESTS
// `tabrix --online --bot --dev-services` in the app: a new player signs in, takes the lobby's tier
// button, meets the run's house player on the matchmaking screen and reaches the match scene.
#include "apps/desktop/DesktopApp.h"
#include "apps/desktop/OnlineSession.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fetest {
namespace {

class OnlineWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* v :
             {"DISPLAY", "WAYLAND_DISPLAY", "DEVSERVER_DB", "TABRIX_SIM", "DEV_OTP", "TMPDIR"}) {
            if (const char* s = std::getenv(v)) saved_.emplace_back(v, s);
            unsetenv(v);
        }
        dir_ = std::filesystem::temp_directory_path() / ("tabrix-online-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        setenv("DEVSERVER_DB", ":memory:", 1);
        // The player's data folder and the house player's lines go with the test's folder.
        setenv("TMPDIR", dir_.c_str(), 1);
        // The test program is not next to the headless client; the build says where it is.
        setenv("TABRIX_SIM", TABRIX_SIM_PROGRAM, 1);
    }
    void TearDown() override {
        for (const char* v : {"DEVSERVER_DB", "TABRIX_SIM", "TMPDIR"})
            unsetenv(v);
        for (auto& [k, v] : saved_)
            setenv(k.c_str(), v.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }
    std::vector<std::pair<std::string, std::string>> saved_;
    std::filesystem::path dir_;
};

bool isPicture(const std::filesystem::path& file, int width, int height) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!px) return false;
    stbi_image_free(px);
    return w == width && h == height;
}

TEST_F(OnlineWindow, ANewPlayerMeetsTheHousePlayerOnTheMatchmakingScreenAndReachesTheTable) {
    const std::string script = std::string(TABRIX_TEST_SCRIPTS) + "/online_matchmaking.json";
    const std::string shots = dir_.string();
    const char* argv[] = {"tabrix",       "--online",         "--bot",      "--dev-services", "--script",
                          script.c_str(), "--screenshot-dir", shots.c_str()};
    testing::internal::CaptureStdout();
    const int code = desktop::runDesktop(8, argv, desktop::onlineHooks());
    const std::string steps = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, desktop::kExitOk) << steps;
    EXPECT_TRUE(isPicture(dir_ / "matchmaking.png", 1280, 720)) << "both seats on the matchmaking screen";
    EXPECT_TRUE(isPicture(dir_ / "pool.png", 1280, 720)) << "the match scene";
}

} // namespace
} // namespace fetest
#endif
