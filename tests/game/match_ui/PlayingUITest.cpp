// The match HUD and the in-match menu on the real "Pool" scene: buttons pressed through their
// scene bindings, the switches read back from their sprites, the requests the backend would get.
#include "game/PoolSceneFixture.h"
#include "game/RecordingTransport.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/account/GS.h"
#include "game/account/LoadAssetBundle.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketHandler.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/match_ui/PlayingChat.h"
#include "game/match_ui/PlayingSetting.h"
#include "game/match_ui/PlayingUI.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/User.h"
#include "game/shot/ShotContext.h"
#include "game/shot/StickController.h"
#include "game/table/CueBall.h"
#include "platform/prefs/SettingsStore.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using platform::Json;

namespace {

using engine::GameObject;
using engine::Vector3;
using platform::Json;

using gametest::RecordingTransport;

/// Remembers which scene the leave action asked for.
struct RecordingLoader : game::LoadAssetBundle {
    // Static because the loader is created as a component; the fixture points it at its own list
    // for one test. While it is null, calls are simply dropped.
    static inline std::vector<std::string>* loads = nullptr;
    // Joins bundle and scene name with a slash and does not call the base class, so leaving a
    // match records "gameselection/GameSelection" without loading anything.
    void assetsLoadAfterBundle(const std::string& name, const std::string& scene) override {
        if (loads) loads->push_back(name + "/" + scene);
    }
};

// Fixture with the real Pool scene plus the managers in the persistent scene, in practice mode
// until enterCash is called. Requests to the backend and scene loads end up in sent_ and loads_,
// the settings in a temporary directory.
class PlayingHud : public pooltest::PoolSceneFixture {
  protected:
    // The order matters: settings, recorders and the transport factory are in place before the
    // components that use them are added, and the managers sit in the persistent scene before the
    // base set-up brings up the Pool scene.
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's settings;
        // the directory is emptied first so no stored switch survives from an earlier run.
        dir_ = std::filesystem::temp_directory_path() / ("tabrix-hud-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        platform::SettingsStore::openDefault(dir_ / "settings.json");
        RecordingTransport::sent = &sent_;
        RecordingLoader::loads = &loads_;
        game::SocketHandler::TransportFactory = [] { return std::make_unique<RecordingTransport>(); };
        engine::Scene& keep = app().scenes().persistentScene();
        managers_ = keep.createObject("Managers");
        tc_ = managers_->addComponent<game::TabrixController>();
        tc_->_gameMode = game::GameMode::Practice;
        audio_ = managers_->addComponent<game::AudioManager>();
        managers_->addComponent<game::SocketEventManager>();
        managers_->addComponent<game::SocketHandler>();
        managers_->addComponent<RecordingLoader>();
        PoolSceneFixture::SetUp();
    }
    // The base tear-down goes first, so whatever the scene still sends or loads while closing has
    // a valid list to go to. The static pointers are then cleared because they refer to members of
    // this fixture, which is about to be destroyed.
    void TearDown() override {
        PoolSceneFixture::TearDown();
        RecordingTransport::sent = nullptr;
        RecordingLoader::loads = nullptr;
        game::SocketHandler::TransportFactory = {};
        std::filesystem::remove_all(dir_);
    }

    /// A cash game where this client does or does not hold the turn.
    void enterCash(bool holdsTurn) {
        tc_->_gameMode = game::GameMode::Cash;
        // A test may call this more than once, for example to pass the turn; an existing room
        // manager is reused so that no second one is added.
        auto* rm = game::TabrixRoomManager::Inst ? game::TabrixRoomManager::Inst
                                                 : managers_->addComponent<game::TabrixRoomManager>();
        rm->isServer = holdsTurn;
    }

    /// Presses a scene button through its binding.
    void press(const std::string& name) {
        GameObject* g = find(name);
        // A failed assert leaves only this helper, not the calling test, which goes on with its
        // next check.
        ASSERT_NE(g, nullptr) << "no button " << name;
        auto* b = g->getComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << name << " is no button";
        b->click();
    }
    [[nodiscard]] std::string sprite(const std::string& name) const {
        GameObject* g = find(name);
        auto* img = g ? g->getComponent<engine::Image>() : nullptr;
        return img ? img->spriteName() : "<none>";
    }
    // Visibility is read from the object's own scale: zero means hidden. Parents are not looked
    // at, and an object that does not exist also counts as hidden.
    [[nodiscard]] bool shown(const std::string& name) const {
        GameObject* g = find(name);
        return g && !(g->transform().localScale() == Vector3::zero());
    }
    [[nodiscard]] std::string stored(const char* key) const {
        return platform::SettingsStore::instance().getString(key);
    }
    /// The "UGS" requests sent, as (sound, music, vibration).
    [[nodiscard]] std::vector<std::array<int, 3>> ugs() const {
        std::vector<std::array<int, 3>> out;
        for (const Json& e : sent_)
            if (e.value("en", "") == "UGS")
                out.push_back({e["data"]["enableSound"].get<int>(), e["data"]["enableMusic"].get<int>(),
                               e["data"]["enableVibration"].get<int>()});
        return out;
    }
    /// Settings as the login reply would have applied them.
    void applySettings(bool sound, bool music) {
        // The flags and the music follow only when SetSound reads the strings back, so it has to
        // come last. Vibration is stored as on each time, which is why the reports checked below
        // end in 1.
        auto& s = platform::SettingsStore::instance();
        s.setString("SoundOn", sound ? "True" : "False");
        s.setString("MusicOn", music ? "True" : "False");
        s.setString("VibrationOn", "True");
        audio_->SetSound();
    }
    [[nodiscard]] game::PlayingSetting& menu() const { return *game::PlayingSetting::Inst; }
    [[nodiscard]] game::PlayingUI& hud() const { return *game::PlayingUI::Inst; }

    std::filesystem::path dir_;
    std::vector<Json> sent_;
    std::vector<std::string> loads_;
    GameObject* managers_ = nullptr;
    game::TabrixController* tc_ = nullptr;
    game::AudioManager* audio_ = nullptr;
};

TEST_F(PlayingHud, SceneHoldsTheHudAndTheMenuHidden) {
    // These must stop the test when null, because hud() and menu() dereference the same pointers.
    ASSERT_NE(game::PlayingUI::Inst, nullptr);
    ASSERT_NE(game::PlayingSetting::Inst, nullptr);
    ASSERT_NE(game::ErrorPopUp::Inst, nullptr);
    EXPECT_NE(hud().stickSlider, nullptr) << "\"StickSlider\" found at creation";
    EXPECT_EQ(hud().User, find("User"));
    EXPECT_EQ(hud().Opponent, find("Opponent"));
    EXPECT_EQ(hud().Chips_Bg, find("Chips_Bg"));
    EXPECT_FALSE(shown("PlayingSetting"));
    EXPECT_FALSE(shown("ErrorPopUp"));
    EXPECT_FALSE(hud().IsCueAdjusterOpen());
}

TEST_F(PlayingHud, MoreOpensTheMenuWithTheCurrentSwitchesAndCloseHidesIt) {
    applySettings(/*sound*/ true, /*music*/ false);
    press("Btn_More");
    EXPECT_TRUE(menu().IsOpen);
    EXPECT_TRUE(shown("PlayingSetting"));
    EXPECT_EQ(sprite("Btn_SoundOn"), "on_selected");
    EXPECT_EQ(sprite("Btn_SoundOff"), "off_unselected");
    EXPECT_EQ(sprite("Btn_MusicOn"), "on_unselected");
    EXPECT_EQ(sprite("Btn_MusicOff"), "off_selected");
    press("Btn_Close");
    EXPECT_FALSE(menu().IsOpen);
    EXPECT_FALSE(shown("PlayingSetting"));

    // Changed elsewhere (the lobby's settings): the next opening shows it.
    audio_->SoundOn = false;
    // Only the flag was changed and the stored value is still "True", so the sprites must be
    // painted from the AudioManager on each opening, not from the settings.
    press("Btn_More");
    EXPECT_EQ(sprite("Btn_SoundOn"), "on_unselected");
    EXPECT_EQ(sprite("Btn_SoundOff"), "off_selected");
}

// Each row starts with exactly one of sound and music on and presses one switch. Turning one on
// forces the other off: with sound off and music on, Btn_SoundOn gives sound on, music off and no
// track. Turning one off does not bring the other back.
TEST_F(PlayingHud, SwitchesToggleWriteThroughAndNeverLeaveMusicAndSoundBothOn) {
    struct Case {
        const char* what;
        bool sound, music;  // before
        const char* button; // pressed
        bool soundAfter, musicAfter;
        const char* track; // music clip playing after, "" for none
    };
    const Case cases[] = {
        {"sound on while music plays stops the music", false, true, "Btn_SoundOn", true, false, ""},
        {"the Off button toggles too: sound off turns on", false, true, "Btn_SoundOff", true, false, ""},
        {"sound on pressed on its On button turns off", true, false, "Btn_SoundOn", false, false, ""},
        {"music on from its On button plays the match track", true, false, "Btn_MusicOn", false, true,
         "MatchMusicAlt"},
        {"music on from its Off button plays the lobby track", true, false, "Btn_MusicOff", false, true,
         "LobbyMusic"},
        {"music off stops it", false, true, "Btn_MusicOff", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are applied before the menu opens because opening paints the sprites, and
        // the press decides its direction from the sprite it finds.
        applySettings(c.sound, c.music);
        press("Btn_More");
        // Cleared after opening, so only requests caused by the press are looked at.
        sent_.clear();
        press(c.button);
        EXPECT_EQ(audio_->SoundOn, c.soundAfter);
        EXPECT_EQ(audio_->MusicOn, c.musicAfter);
        EXPECT_EQ(stored("SoundOn"), c.soundAfter ? "True" : "False");
        EXPECT_EQ(stored("MusicOn"), c.musicAfter ? "True" : "False");
        EXPECT_EQ(sprite("Btn_SoundOn"), c.soundAfter ? "on_selected" : "on_unselected");
        EXPECT_EQ(sprite("Btn_SoundOff"), c.soundAfter ? "off_unselected" : "off_selected");
        EXPECT_EQ(sprite("Btn_MusicOn"), c.musicAfter ? "on_selected" : "on_unselected");
        EXPECT_EQ(sprite("Btn_MusicOff"), c.musicAfter ? "off_unselected" : "off_selected");
        EXPECT_EQ(audio_->BGSound->isPlaying(), c.track[0] != '\0');
        if (c.track[0]) {
            EXPECT_EQ(audio_->BGSound->clip().name, c.track);
        }
        EXPECT_FALSE(menu().IsOpen) << "a switch closes the menu";
        const auto reports = ugs();
        // Guards back() against an empty list. Only the last report is compared, since it is the
        // one that must carry the final state.
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), (std::array<int, 3>{c.soundAfter ? 1 : 0, c.musicAfter ? 1 : 0, 1}));
    }
}

TEST_F(PlayingHud, ASwitchShowingNeitherStateOnlyClosesAndReports) {
    applySettings(true, false);
    press("Btn_More");
    // The switch reads its state from the sprite name. With a name that means neither on nor off
    // it flips nothing, yet still closes the menu and sends one report.
    find("Btn_MusicOn")->getComponent<engine::Image>()->setSprite("something_else");
    sent_.clear();
    press("Btn_MusicOn");
    EXPECT_FALSE(audio_->MusicOn);
    EXPECT_TRUE(audio_->SoundOn);
    EXPECT_FALSE(menu().IsOpen);
    EXPECT_EQ(ugs().size(), 1u);
}

TEST_F(PlayingHud, ATouchOutsideTheOpenMenuClosesItAndOneOnItDoesNot) {
    press("Btn_More");
    // Sets the pointer-on-menu state that the close request below respects. The matching exit call
    // is needed before the cloth press, or the menu would stay open again.
    menu().OnPointEnterOnPopup();
    game::shot::closeSettingsUnlessPointerOnIt();
    EXPECT_TRUE(menu().IsOpen) << "the finger is on the menu";
    menu().OnPointerExitOnPopUp();

    // A press on the cloth: the stick controller closes the menu.
    const Vector3 cloth{0, 6.0f, -1.0f};
    // The table point is projected through the camera, so the press lands on the cloth without
    // fixed screen coordinates.
    const engine::Vector3 s = engine::Camera::main()->worldToScreenPoint(cloth);
    app().input().pointerDown({s.x, s.y});
    frames(2);
    app().input().pointerUp({s.x, s.y});
    frames(1);
    EXPECT_FALSE(menu().IsOpen);
    EXPECT_FALSE(shown("PlayingSetting"));
}

TEST_F(PlayingHud, LeaveAsksFirstThenLeavesPracticeOrTellsTheBackend) {
    press("Btn_More");
    press("Btn_Leave");
    auto& popup = *game::ErrorPopUp::Inst;
    EXPECT_FALSE(menu().IsOpen);
    EXPECT_TRUE(shown("ErrorPopUp"));
    EXPECT_TRUE(shown("ErrorPanel")) << "the pop-up's parent shows with it";
    EXPECT_EQ(popup.Header->getComponent<engine::Text>()->text(), "ExitGame");
    EXPECT_EQ(popup.ErrorMsg->getComponent<engine::Text>()->text(),
              "Are you sure, you want to leave the game?");
    EXPECT_EQ(popup.PopUpType, "Exit");
    EXPECT_TRUE(shown("Btn_Ok"));
    EXPECT_TRUE(shown("Btn_Cancel"));
    EXPECT_EQ(popup.Btn_Ok->getComponent<engine::RectTransform>()->anchoredPosition().x, -60);
    EXPECT_EQ(popup.Btn_Cancel->getComponent<engine::RectTransform>()->anchoredPosition().x, 60);

    press("Btn_Cancel");
    EXPECT_FALSE(shown("ErrorPopUp"));
    EXPECT_TRUE(loads_.empty());

    // Practice: back to the game selection, and the next table is a cash one.
    press("Btn_More");
    press("Btn_Leave");
    press("Btn_Ok");
    EXPECT_EQ(loads_, std::vector<std::string>{"gameselection/GameSelection"});
    EXPECT_EQ(tc_->_gameMode, game::GameMode::Cash);
    EXPECT_FALSE(shown("ErrorPanel"));

    // Cash: the backend is told; it takes the player off the table itself.
    enterCash(true);
    // The list still holds the practice exit, so without clearing it the check that a cash game
    // loads nothing would fail.
    loads_.clear();
    sent_.clear();
    press("Btn_More");
    press("Btn_Leave");
    press("Btn_Ok");
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0]["en"], "POOLL");
    EXPECT_TRUE(loads_.empty());
}

TEST_F(PlayingHud, SharedPopUpKeepsItsLayoutAndTypeWhereItShould) {
    auto& popup = *game::ErrorPopUp::Inst;
    popup.ShowErrorMsg("Alert", "x");
    // Layout 1 shows Ok alone, 0 hides it, and 3 is no known layout, so the buttons stay as layout
    // 1 left them.
    popup.SetBtnPosition(1);
    EXPECT_TRUE(shown("Btn_Ok"));
    EXPECT_FALSE(shown("Btn_Cancel"));
    popup.SetBtnPosition(3);
    EXPECT_TRUE(shown("Btn_Ok")) << "an unknown layout changes nothing";
    EXPECT_FALSE(shown("Btn_Cancel"));
    popup.SetBtnPosition(0);
    EXPECT_FALSE(shown("Btn_Ok"));

    popup.PopUpType = "ExitGame";
    popup.SetBtnPosition(2);
    press("Btn_Cancel");
    EXPECT_FALSE(app().quitRequested());
    EXPECT_EQ(popup.PopUpType, "ExitGame") << "cancel keeps the type until a caller changes it";
}

TEST_F(PlayingHud, SpinButtonOpensThePanelCentredUnlessTheTurnOrChatForbidIt) {
    GameObject* marker = find("CueMarker");
    GameObject* dot = find("Btn_Marker");
    // Moved off centre by hand, so the zero positions checked after opening prove that opening
    // resets them.
    marker->transform().setLocalPosition({30, 20, 0});
    dot->transform().setLocalPosition({4, 4, 0});

    enterCash(/*holdsTurn*/ false);
    press("SpinButton");
    EXPECT_FALSE(hud().IsCueAdjusterOpen()) << "the opponent's turn";

    enterCash(true);
    // A newly added chat panel has a non-zero scale and so counts as open; scaling it to zero
    // below is what closes it.
    GameObject* chat = managers_->scene()->createObject("PlayingChat");
    auto* chatPanel = chat->addComponent<game::PlayingChat>();
    press("SpinButton");
    EXPECT_FALSE(hud().IsCueAdjusterOpen()) << "the chat panel is open";
    chatPanel->transform().setLocalScale(Vector3::zero());

    press("SpinButton");
    EXPECT_TRUE(hud().IsCueAdjusterOpen());
    EXPECT_EQ(marker->transform().localPosition(), Vector3::zero());
    EXPECT_EQ(dot->transform().localPosition(), Vector3::zero());

    // The close button: while the finger is on it the marker must not follow; a click closes.
    hud().SetPointerOnCueClose(true);
    EXPECT_TRUE(gpc().IsPointerOnCueClose);
    press("Btn_CueClose");
    EXPECT_FALSE(hud().IsCueAdjusterOpen());
    // The click has to clear the flag too, or the marker would still be held when the panel opens
    // next.
    EXPECT_FALSE(gpc().IsPointerOnCueClose);
}

TEST_F(PlayingHud, PowerSliderPullsTheStickAndReleasingStrikes) {
    engine::Slider* slider = hud().stickSlider;
    ASSERT_NE(slider, nullptr);
    auto* stick = game::StickController::Inst;
    frames(2);
    const Vector3 rest = stick->transform().position();
    // 0 starts the pull and 2 releases it; the slider changes in between move the stick.
    hud().GetValueFromSlider(0);
    EXPECT_TRUE(stick->IsStickPulling);
    slider->setValue(0.5f); // the scene binds the change to the HUD
    const float pulled = (stick->transform().position() - rest).length();
    // Half the slider range pulls the stick back by half of kPullLength, within 0.3.
    EXPECT_NEAR(pulled, 0.5f * game::StickController::kPullLength, 0.3f);
    hud().GetValueFromSlider(2);
    EXPECT_FALSE(stick->IsStickPulling);
    EXPECT_EQ(slider->value(), 0.0f) << "the slider returns to rest";
    frames(2);
    EXPECT_GT(cue().body->speed(), 1.0f) << "the release struck the cue ball";
}

TEST_F(PlayingHud, LayoutFollowsTheGameType) {
    hud().SetPlayingBasedOnGame();
    EXPECT_FALSE(shown("NineBallToShow"));
    EXPECT_TRUE(shown("UserPotedBalls_Bg"));
    EXPECT_TRUE(shown("OponentPotedBalls_Bg"));
    EXPECT_TRUE(shown("chipsIcon_8ball"));
    EXPECT_FALSE(shown("9BallChipBg"));
    EXPECT_EQ(find("chipsValue_8ball")->getComponent<engine::RectTransform>()->anchoredPosition().y, -12.5f);
    EXPECT_EQ(find("Chips_Bg")->getComponent<engine::RectTransform>()->anchoredPosition().y, 7.5f);
    EXPECT_EQ(find("Chips_Bg")->getComponent<engine::Image>()->color.a, 1.0f);

    // The same scene is laid out a second time, so objects the first pass showed, such as the 8
    // ball chip icon, must be hidden again.
    tc_->_tabrixSelectionType = game::TabrixSelectionType::NineBallPool;
    hud().SetPlayingBasedOnGame();
    EXPECT_TRUE(shown("NineBallToShow"));
    EXPECT_FALSE(shown("UserPotedBalls_Bg"));
    EXPECT_FALSE(shown("OponentPotedBalls_Bg"));
    EXPECT_TRUE(shown("9BallChipBg"));
    EXPECT_FALSE(shown("chipsIcon_8ball"));
    EXPECT_FALSE(shown("chipsValue_8ball"));
    // Checked through alpha, because shown() looks only at scale and cannot see a faded image.
    EXPECT_EQ(find("Chips_Bg")->getComponent<engine::Image>()->color.a, 0.0f);

    hud().SetHeaderForPracticeMode();
    // The header is found as the HUD object's first child, so this check depends on the child
    // order in the scene.
    EXPECT_EQ(hud().gameObject().child(0)->transform().localScale(), Vector3::zero()) << "the header hides";
    EXPECT_FALSE(shown("Btn_Chat"));
    EXPECT_TRUE(shown("Btn_More")) << "the menu stays reachable in practice";
}

// Uses a bare application instead of the fixture, so the store starts without keys. Keys are read
// in the order sound, music, vibration, and reading stops at the first value that is neither true
// nor false.
TEST(AudioManagerSettings, MissingKeysAreStoredOnAndABadValueStopsTheRest) {
    const auto dir = std::filesystem::temp_directory_path() / ("tabrix-audio-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    auto& store = platform::SettingsStore::openDefault(dir / "settings.json");
    engine::Application app;
    auto* audio =
        app.scenes().persistentScene().createObject("AudioManager")->addComponent<game::AudioManager>();
    audio->SetSound();
    // Defaults are written in lower case while the menu switches write "True"; both read back,
    // since letter case is ignored.
    EXPECT_EQ(store.getString("SoundOn"), "true");
    EXPECT_EQ(store.getString("MusicOn"), "true");
    EXPECT_EQ(store.getString("VibrationOn"), "true");
    EXPECT_TRUE(audio->SoundOn && audio->MusicOn && audio->VibrationOn);
    EXPECT_TRUE(audio->BGSound->isPlaying()) << "music on starts the music";

    store.setString("SoundOn", "FALSE");
    // "FALSE" before it is applied, "maybe" stops the reading, and so the "False" for vibration is
    // never reached and that flag stays on.
    store.setString("MusicOn", "maybe");
    store.setString("VibrationOn", "False");
    audio->SetSound();
    EXPECT_FALSE(audio->SoundOn) << "read before the bad key, in any letter case";
    EXPECT_TRUE(audio->MusicOn) << "the bad key keeps its flag";
    EXPECT_TRUE(audio->VibrationOn) << "and so do the keys after it";
    EXPECT_TRUE(audio->BGSound->isPlaying()) << "the music is left as it was";

    audio->SetBgVolume(1);
    EXPECT_FLOAT_EQ(audio->BGSound->volume(), 0.5f);
    audio->SetBgVolume(7);
    EXPECT_FLOAT_EQ(audio->BGSound->volume(), 0.5f);
    std::filesystem::remove_all(dir);
}

} // namespace

// The table controller's seat records fill the header: the local account's record the "User" seat,
// the other the "Opponent" seat, with the name and the seat index.
TEST_F(PlayingHud, SeatRecordsFillTheHeaderByAccount) {
    auto* gs = managers_->addComponent<game::GS>();
    gs->_userData.Id = "me-1";
    // The local account is listed second and has seat index 1, so filling the seats by list
    // position or by index would swap the names.
    tc_->_PoolUsersData = {{.UserName = "Ravi", .UserId = "opp-2", .Index = 0},
                           {.UserName = "Asha", .UserId = "me-1", .Index = 1}};
    hud().SetAndSitUserOnHeader();
    // Searches the seat's first child for the label path; a missing seat, child or label gives
    // "<no label>", which fails the comparison with a readable value.
    auto seatName = [](GameObject* seat) {
        GameObject* label =
            seat && seat->child(0) ? seat->child(0)->findChild("Username_Bg/UserName") : nullptr;
        return label ? label->getComponent<engine::Text>()->text() : std::string("<no label>");
    };
    ASSERT_NE(hud().User, nullptr);
    ASSERT_NE(hud().Opponent, nullptr);
    EXPECT_EQ(seatName(hud().User), "Asha");
    EXPECT_EQ(seatName(hud().Opponent), "Ravi");
    EXPECT_EQ(hud().User->getComponent<game::User>()->UserSeatIndex, 1);
    EXPECT_EQ(hud().Opponent->getComponent<game::User>()->UserSeatIndex, 0);
}
