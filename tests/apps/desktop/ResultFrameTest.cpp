#ifdef TABRIX_DESKTOP_TESTS
// Pixels of a match's result as the backend announces it: the win banner over the table, then the
// result screen with the crown on the winner's side only.
#include "FrontEndFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/account/GS.h"
#include "game/match_ui/Winning.h"

#include <cstdio>
#include <filesystem>

namespace fetest {
namespace {

using engine::Vector2;

class ResultFrame : public FrontEndFixture {
  protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app_.advance(1.0f / 60.0f);
    }
    /// Frame pixel (y down) at the middle of a UI object.
    Vector2 middleOf(engine::GameObject& g) const {
        const auto corners = g.getComponent<engine::RectTransform>()->worldCorners();
        const Vector2 a = engine::RectTransform::worldToScreenPoint(nullptr, corners[0]);
        const Vector2 b = engine::RectTransform::worldToScreenPoint(nullptr, corners[2]);
        const Vector2 m = (a + b) * 0.5f;
        return {m.x, static_cast<float>(kHeight) - m.y};
    }
};

TEST_F(ResultFrame, AWinNoticeShowsTheBannerThenTheResultScreenWithTheCrownOnTheWinnersSide) {
    app_.scenes().persistentScene().createObject("Account")->addComponent<game::GS>()->_userData.Id = "me";
    frames(1);
    ASSERT_NE(game::Winning::Inst, nullptr);
    const platform::Json players =
        platform::Json::array({platform::Json{{"uid", "me"}, {"name", "Kiran"}, {"chips", 5000}},
                               platform::Json{{"uid", "opp"}, {"name", "Ravi"}, {"chips", 4900}}});
    game::Winning::Inst->OnReceiveWinningData(platform::Json{
        {"uid", "me"}, {"chips", 180}, {"totalChips", 5180}, {"isLeft", false}, {"players", players}});
    frames(1);
    render();
    // The banner's edge, clear of its text.
    const Vector2 banner = middleOf(object("YouWin")) + Vector2{-290, 0};
    EXPECT_TRUE(near(at(banner), theme_.sprite("YouWinBanner")->color, 30)) << describe(at(banner));

    frames(60 * 7); // banner 2 s, crown 1.5 s, chips 1.5 s, the new total 1.3 s later
    render();
    const engine::Color gold = theme_.sprite("WinningCrown")->color;
    engine::GameObject* mine = object("Winning_User").findChild("WinnigCrownAnim");
    engine::GameObject* theirs = object("Winning_Opponent").findChild("WinnigCrownAnim");
    ASSERT_TRUE(mine && theirs);
    EXPECT_TRUE(near(at(middleOf(*mine)), gold, 30)) << describe(at(middleOf(*mine)));
    EXPECT_TRUE(near(at(middleOf(*theirs)), theme_.sprite("PopupBg")->color, 30))
        << describe(at(middleOf(*theirs)));
    const Vector2 panel = middleOf(object("Winning")) + Vector2{0, 150};
    EXPECT_TRUE(near(at(panel), theme_.sprite("PopupBg")->color, 30)) << describe(at(panel));
    std::string error;
    const auto file = std::filesystem::temp_directory_path() / "tabrix-result-won.png";
    if (surface_->savePng(file.string(), error)) std::printf("the result screen: %s\n", file.c_str());
}

} // namespace
} // namespace fetest
#endif
