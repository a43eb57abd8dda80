// The lobby's shared pieces in scene data: the message box placed from its built-in template, the
// cue screen, and the screen that lifts an edited field above the on-screen keyboard.
#include "game/lobby/LobbySceneFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/Cues.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/lobby/InputfieldSlideScreen.h"
#include "game/lobby/RectTransformExtension.h"
#include "platform/device/ScreenKeyboard.h"

namespace lobbytest {
namespace {

using engine::Vector2;
using engine::Vector3;

// Adds nothing to the lobby fixture; it only gives these tests a suite name of their own.
class LobbyPopUps : public LobbySceneFixture {};

// One box and one application serve the whole table, so the row that quits comes last: the rows
// before it expect that no quit has been requested. Moving it up would put their quit check at
// risk.
TEST_F(LobbyPopUps, TheMessageBoxShowsItsTextsAndButtonsAndOkDoesWhatItsTypeSays) {
    ASSERT_NE(game::ErrorPopUp::Inst, nullptr) << "the template brings the box";
    auto& popup = *game::ErrorPopUp::Inst;
    EXPECT_FALSE(shown("ErrorPanel"));
    auto text = [](engine::GameObject* g) { return g->getComponent<engine::Text>()->text(); };
    auto x = [](engine::GameObject* g) {
        return g->getComponent<engine::RectTransform>()->anchoredPosition().x;
    };

    struct Case {
        const char* type;
        int buttons;
        const char* pressed;
        bool quits;
    };
    const Case cases[] = {
        {"", 1, "Btn_Ok", false},
        {"ExitGame", 2, "Btn_Cancel", false},
        {"ExitGame", 2, "Btn_Ok", true},
    };
    // The type is set before the press because the OK button acts on the type it finds at that
    // moment. Both ExitGame rows show the same two buttons, so the pressed button alone decides
    // between closing and quitting.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.pressed);
        popup.ShowErrorMsg("Alert", std::string("message for ") + c.type);
        popup.SetBtnPosition(c.buttons);
        popup.PopUpType = c.type;
        EXPECT_TRUE(shown("ErrorPanel") && shown("ErrorPopUp"));
        EXPECT_EQ(text(popup.Header), "Alert");
        EXPECT_EQ(text(popup.ErrorMsg), std::string("message for ") + c.type);
        EXPECT_TRUE(shown("Btn_Ok"));
        EXPECT_EQ(shown("Btn_Cancel"), c.buttons == 2);
        // With two buttons OK moves 60 left of the middle and Cancel 60 right of it. A lone OK
        // returns to 0, which also matters for a box that showed two buttons before.
        EXPECT_EQ(x(popup.Btn_Ok), c.buttons == 2 ? -60.0f : 0.0f);
        if (c.buttons == 2) {
            EXPECT_EQ(x(popup.Btn_Cancel), 60.0f);
        }
        press(c.pressed);
        EXPECT_FALSE(shown("ErrorPanel"));
        EXPECT_EQ(app_.quitRequested(), c.quits);
        EXPECT_EQ(popup.PopUpType, c.type) << "the type stays until a caller sets another";
    }

    // With no button to press, only code can take this box away, hence the direct close below.
    popup.ShowErrorMsg("Alert", "Please wait");
    popup.SetBtnPosition(0);
    EXPECT_FALSE(shown("Btn_Ok") || shown("Btn_Cancel")) << "a box without buttons";
    popup.CloseErrorPopUp();
    EXPECT_FALSE(shown("ErrorPanel"));
}

TEST_F(LobbyPopUps, TheCueScreenOpensAtTheTopOfItsListAndClosesWithAClick) {
    ASSERT_NE(game::Cues::Inst, nullptr);
    EXPECT_FALSE(shown("Cues"));
    auto* content = find("Content_Cues")->getComponent<engine::RectTransform>();
    // Both coordinates start away from 0. An x of 0 would hide a reset that clears the across
    // position along with the height.
    content->setAnchoredPosition({7, 140});
    game::Cues::Inst->OpenCueScreen();
    EXPECT_EQ(content->anchoredPosition(), (Vector2{7, 0})) << "back to the top, across position kept";
    EXPECT_TRUE(shown("Cues"));
    // The panel is active at once but its popup starts flat, with a y scale of 0, and needs frames
    // to grow. Reading the full scale before the 20 frames would fail.
    EXPECT_EQ(find("Cues", "Popup")->transform().localScale().y, 0.0f);
    frames(20);
    EXPECT_EQ(find("Cues", "Popup")->transform().localScale(), Vector3::one());

    applySettings(true, false, false);
    // Silenced just before the press, so a sound left over from opening the screen can't pass for
    // the click.
    audio_->SFXSound->stop();
    press("Cues", "Popup/Btn_Close");
    EXPECT_FALSE(shown("Cues"));
    EXPECT_TRUE(clicked());
}

TEST_F(LobbyPopUps, ScreenRectanglesCountFromTheTopLeft) {
    auto& field = *find("Input_Low")->getComponent<engine::RectTransform>();
    const auto* canvas = engine::Canvas::of(*find("Input_Low"));
    const engine::Rect r = game::RectTransformExtension::GetScreenRect(field, canvas);
    // 400 x 50, centred across, its bottom edge 216 pixels above the bottom of a 720-pixel screen.
    EXPECT_FLOAT_EQ(r.x, 440);
    // The field's top edge is 216 + 50 = 266 above the bottom, so counted from the top it lies at
    // 720 - 266 = 454. The x of 440 is what a 400-wide field leaves on either side of a 1280-wide
    // screen.
    EXPECT_FLOAT_EQ(r.y, 720 - 216 - 50);
    EXPECT_FLOAT_EQ(r.width, 400);
    EXPECT_FLOAT_EQ(r.height, 50);
}

// The feedback screen rests at (0, 0) and rises, while its field is edited and the keyboard is up,
// by the share of its height the keyboard covers beyond the field, plus 4.
TEST_F(LobbyPopUps, TheEditedFieldRisesAboveTheKeyboardAndTheScreenSettlesWhenItGoes) {
    auto* screen = find("FeedBack_Bg")->getComponent<engine::RectTransform>();
    auto* slide = find("FeedBack_Bg")->getComponent<game::InputfieldSlideScreen>();
    ASSERT_TRUE(screen && slide);
    EXPECT_TRUE(platform::ScreenKeyboard::inputBoxHidden()) << "the field shows its own text";
    auto edit = [this](const char* name) {
        find(name)->getComponent<engine::InputField>()->activateInputField();
    };
    auto stop = [this](const char* name) {
        find(name)->getComponent<engine::InputField>()->deactivateInputField();
    };
    // The frame value is the keyboard's top edge counted from the top of the screen: 720 * 0.6 =
    // 432 leaves 288 pixels, or 40 %, covered. The source keeps its own copy of the value, since
    // it is still asked after this helper has returned.
    auto keyboard = [](bool up, std::optional<float> frame) {
        platform::ScreenKeyboard::setVisible(up);
        platform::ScreenKeyboard::setFrameSource([frame] { return frame; });
    };

    struct Case {
        const char* what;
        const char* field;
        bool up;
        std::optional<float> frame;
        float lift;
    };
    // For the low field 288 covered pixels less its 216 give 72, plus 4 makes 76. At 720 * 0.8
    // only 144 pixels are covered, less than 216, so the result is no lift rather than a negative
    // one.
    const Case cases[] = {
        // 40 % covered, the field 30 % up: 10 % of 720, plus 4.
        {"a low field clears a keyboard covering 40 %", "Input_Low", true, 720 * 0.6f, 76},
        {"a high field is clear already", "Input_High", true, 720 * 0.6f, 0},
        {"the keyboard hidden", "Input_Low", false, 720 * 0.6f, 0},
        {"the keyboard's height unknown", "Input_Low", true, std::nullopt, 0},
        {"a keyboard lower than the field", "Input_Low", true, 720 * 0.8f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keyboard(c.up, c.frame);
        edit(c.field);
        frames(2);
        EXPECT_TRUE(slide->InputFieldActive);
        EXPECT_EQ(slide->childRectTransform, find(c.field)->getComponent<engine::RectTransform>());
        EXPECT_NEAR(screen->anchoredPosition().y, c.lift, 1e-3);
        EXPECT_EQ(screen->anchoredPosition().x, 0.0f);
        // The flag drops at once, within the call, while the screen's position follows on the next
        // frame. That is why a frame runs between the two checks, and it leaves the screen at rest
        // for the next row.
        stop(c.field);
        EXPECT_FALSE(slide->InputFieldActive);
        EXPECT_FALSE(find(c.field)->getComponent<engine::InputField>()->isFocused());
        frames(1);
        EXPECT_EQ(screen->anchoredPosition(), (Vector2{0, 0})) << "at rest once the edit ends";
    }

    // Unlike in the table, the edit is still going on here when the keyboard disappears, so the
    // return to rest has to come from watching the keyboard and not from the end of the edit.
    keyboard(true, 720 * 0.6f);
    edit("Input_Low");
    frames(1);
    EXPECT_NEAR(screen->anchoredPosition().y, 76, 1e-3);
    platform::ScreenKeyboard::setVisible(false);
    frames(1);
    EXPECT_EQ(screen->anchoredPosition(), (Vector2{0, 0})) << "the keyboard gone, the next frame rests";
}

} // namespace
} // namespace lobbytest
