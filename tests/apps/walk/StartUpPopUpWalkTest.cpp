// What the server choice can say before any login: maintenance, an update offered, an update
// required. Only the offered one lets the player go on.
#include "AppRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace walk {
namespace {

using nlohmann::json;

struct PopUpCase {
    const char* name;
    std::vector<std::string> devOptions;
    const char* steps; // after the splash
};

// Named in ctest's list and gtest's messages by its name, not its bytes.
void PrintTo(const PopUpCase& c, std::ostream* os) {
    *os << c.name;
}

class StartUpPopUpWalk : public testing::TestWithParam<PopUpCase> {};

// The splash stays: no login scene comes within a few seconds more.
constexpr const char* kStaysOnSplash = R"({"seconds": 3}, {"wait": {"scene": "Splash"}})";

const PopUpCase kPopUps[] = {
    {"Maintenance",
     {"--maintenance"},
     R"([{"wait": {"object": "SplashCanvas/MaintainanceMode", "shown": true}},
         {"wait": {"text": "Server under maintenance. Please try again later."}},
         {"wait": {"object": "SplashCanvas/SimpleUpdate", "shown": false}},
         {"shot": "maintenance.png"}, %s])"},
    {"UpdateOffered",
     {"--update", "offered"},
     R"([{"wait": {"object": "SplashCanvas/SimpleUpdate", "shown": true}},
         {"wait": {"text": "A new version of the game is available."}},
         {"shot": "update-offered.png"},
         {"click": "SplashCanvas/SimpleUpdate/SimpleUpdate_Panel/Btn_Later"},
         {"wait": {"scene": "Login"}}])"},
    {"UpdateForced",
     {"--update", "forced"},
     R"([{"wait": {"object": "SplashCanvas/foceFullyUpdate", "shown": true}},
         {"wait": {"object": "SplashCanvas/foceFullyUpdate/foceFullyUpdate_Panel/Btn_Update", "shown": true}},
         {"wait": {"object": "SplashCanvas/SimpleUpdate", "shown": false}},
         {"shot": "update-forced.png"}, %s])"},
};

TEST_P(StartUpPopUpWalk, ShowsItsPopUpOverTheSplash) {
    const PopUpCase& c = GetParam();
    AppRun app(std::string("popup-") + c.name);
    std::string steps = c.steps;
    if (const auto at = steps.find("%s"); at != std::string::npos) steps.replace(at, 2, kStaysOnSplash);
    const RunResult r =
        app.run(AppRun::joined(AppRun::script({"splash.json"}), json::parse(steps)), c.devOptions);
    EXPECT_TRUE(r.ok()) << r.why();
    EXPECT_FALSE(app.settings().contains("ULT")) << "nobody signed in";
}

INSTANTIATE_TEST_SUITE_P(ServerChoice, StartUpPopUpWalk, testing::ValuesIn(kPopUps),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace walk
