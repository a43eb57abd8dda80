// The lobby settings screen over the sound manager: switches read back from their sprites, the
// volume bar, what is stored and sent, a new launch, and the match menu sharing the same state.
#include "game/lobby/LobbySceneFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/Settings.h"
#include "game/match_ui/PlayingSetting.h"
#include "platform/log/Log.h"
#include "platform/prefs/SettingsStore.h"

#include <filesystem>
#include <fstream>

namespace lobbytest {
namespace {

using engine::Vector3;

const std::vector<std::string> kFull(4, "fill_seekbar");

class LobbySettings : public LobbySceneFixture {
  protected:
    game::Settings& settings() const { return *game::Settings::Inst; }
    /// Sprites of a pair as (On button, Off button).
    std::pair<std::string, std::string> pair(const std::string& group) const {
        return {sprite(group, "Btn_ON"), sprite(group, "Btn_Off")};
    }
    static std::pair<std::string, std::string> showing(bool on) {
        return on ? std::pair<std::string, std::string>{"on_selected", "off_unselected"}
                  : std::pair<std::string, std::string>{"on_unselected", "off_selected"};
    }
};

TEST_F(LobbySettings, TheScreenIsHiddenUntilOpenedAndThenShowsTheAppliedSettings) {
    ASSERT_NE(game::Settings::Inst, nullptr);
    EXPECT_FALSE(shown("Settings"));
    EXPECT_EQ(bar().size(), 4u) << "one segment per volume step";
    EXPECT_EQ(settings().incrimentalValue, 1);

    struct Case {
        bool sound, music, vibration;
    };
    for (const Case c : {Case{true, false, true}, Case{false, true, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "sound " << c.sound << " music " << c.music << " vibration " << c.vibration);
        applySettings(c.sound, c.music, c.vibration);
        settings().OpenSettingsScreen();
        EXPECT_TRUE(shown("Settings"));
        EXPECT_EQ(find("Settings", "Popup")->transform().localScale().y, 0.0f) << "the panel starts squashed";
        frames(20);
        EXPECT_EQ(find("Settings", "Popup")->transform().localScale(), Vector3::one()) << "and scales in";
        EXPECT_EQ(pair("SoundBtns"), showing(c.sound));
        EXPECT_EQ(pair("MusicBtns"), showing(c.music));
        EXPECT_EQ(pair("Vibrationbtns"), showing(c.vibration));
        EXPECT_EQ(bar(), kFull) << "volume 3 fills the bar";
        press("Settings", "Popup/Btn_Close");
        EXPECT_FALSE(shown("Settings"));
    }
}

// Each button toggles by the sprite it shows (pressing "ON" while on turns off), stores the text,
// reports the three stored switches, and clicks by the new sound state.
TEST_F(LobbySettings, EitherButtonOfAPairTogglesStoresAndReports) {
    struct Case {
        const char* what;
        bool sound, music, vibration; // before
        const char* group;
        const char* button;
        const char* key;
        bool after;
        bool clicks;
    };
    const Case cases[] = {
        {"sound on, its ON pressed: off, silently", true, true, true, "SoundBtns", "Btn_ON", "SoundOn", false,
         false},
        {"sound off, its ON pressed: on, with a click", false, true, true, "SoundBtns", "Btn_ON", "SoundOn",
         true, true},
        {"sound off, its OFF pressed: on", false, false, false, "SoundBtns", "Btn_Off", "SoundOn", true,
         true},
        {"sound on, its OFF pressed: off", true, false, false, "SoundBtns", "Btn_Off", "SoundOn", false,
         false},
        {"music on, its OFF pressed: off", true, true, false, "MusicBtns", "Btn_Off", "MusicOn", false, true},
        {"music off, its ON pressed: on", true, false, false, "MusicBtns", "Btn_ON", "MusicOn", true, true},
        {"music off and sound off: silent", false, false, true, "MusicBtns", "Btn_ON", "MusicOn", true,
         false},
        {"vibration off, its ON pressed: on", true, true, false, "Vibrationbtns", "Btn_ON", "VibrationOn",
         true, true},
        {"vibration on, its ON pressed: off", true, true, true, "Vibrationbtns", "Btn_ON", "VibrationOn",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        applySettings(c.sound, c.music, c.vibration);
        settings().OpenSettingsScreen();
        audio_->SFXSound->stop();
        sent_.clear();
        press(c.group, c.button);
        const std::string key = c.key;
        const bool sound = key == "SoundOn" ? c.after : c.sound;
        const bool music = key == "MusicOn" ? c.after : c.music;
        const bool vibration = key == "VibrationOn" ? c.after : c.vibration;
        EXPECT_EQ(audio_->SoundOn, sound);
        EXPECT_EQ(audio_->MusicOn, music);
        EXPECT_EQ(audio_->VibrationOn, vibration);
        EXPECT_EQ(stored(c.key), c.after ? "True" : "False");
        EXPECT_EQ(pair(c.group), showing(c.after));
        EXPECT_EQ(clicked(), c.clicks);
        EXPECT_EQ(ugs(), (std::vector<std::array<int, 3>>{{sound, music, vibration}}));
        EXPECT_EQ(audio_->BGSound->isPlaying(), music) << "the music follows its switch";
        if (key == "MusicOn" && c.after) {
            EXPECT_EQ(audio_->BGSound->clip().name, "LobbyMusic");
        }
        if (key == "MusicOn" && !c.after) {
            EXPECT_EQ(bar(), std::vector<std::string>(4, "unfill_seekbar")) << "music off empties the bar";
        }
    }
}

TEST_F(LobbySettings, ASwitchShowingNeitherStateDoesNothing) {
    applySettings(true, true, true);
    settings().OpenSettingsScreen();
    find("SoundBtns", "Btn_ON")->getComponent<engine::Image>()->setSprite("something_else");
    sent_.clear();
    press("SoundBtns", "Btn_ON");
    EXPECT_TRUE(audio_->SoundOn);
    EXPECT_EQ(stored("SoundOn"), "True");
    EXPECT_TRUE(ugs().empty());
}

TEST_F(LobbySettings, MusicOnRefillsTheBarASegmentEveryHalfSecond) {
    applySettings(true, false, true);
    settings().OpenSettingsScreen();
    press("MusicBtns", "Btn_ON");
    // The fill starts with the first segment and repaints the bar it finds (here emptied first).
    settings().DisableMusicBar();
    settings().EnableMusicBard();
    frames(1);
    EXPECT_EQ(bar(), (std::vector<std::string>{"fill_seekbar", "unfill_seekbar", "unfill_seekbar",
                                               "unfill_seekbar"}));
    frames(31);
    EXPECT_EQ(bar()[1], "fill_seekbar");
    EXPECT_EQ(bar()[2], "unfill_seekbar");
    frames(60);
    EXPECT_EQ(bar(), kFull);

    // Music off while the fill runs: the bar stays empty.
    settings().EnableMusicBard();
    press("MusicBtns", "Btn_Off");
    frames(120);
    EXPECT_EQ(bar(), std::vector<std::string>(4, "unfill_seekbar"));
}

TEST_F(LobbySettings, TheVolumeBouncesBetweenItsEndsAndOnlyTheBarRemembersIt) {
    applySettings(true, true, true);
    settings().OpenSettingsScreen();
    frames(150); // the bar's fill has finished
    const int steps[] = {2, 1, 0, 1, 2, 3, 2};
    const float volumes[] = {0.8f, 0.5f, 0.2f, 0.5f, 0.8f, 1.0f, 0.8f};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        audio_->SFXSound->stop();
        press("MusicBar_Bg");
        EXPECT_EQ(audio_->Volume, steps[i]);
        EXPECT_FLOAT_EQ(audio_->BGSound->volume(), volumes[i]);
        EXPECT_TRUE(clicked());
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(bar()[static_cast<std::size_t>(s)], s <= steps[i] ? "fill_seekbar" : "unfill_seekbar")
                << s;
    }
    press("Settings", "Popup/Btn_Close");
    EXPECT_EQ(platform::SettingsStore::instance().getInt("BGVolume", -1), 2);

    restart();
    EXPECT_EQ(audio_->Volume, 3) << "a new launch starts at full volume whatever was stored";
}

TEST_F(LobbySettings, ChangesSurviveANewLaunch) {
    applySettings(true, true, false);
    settings().OpenSettingsScreen();
    press("SoundBtns", "Btn_ON");
    press("MusicBtns", "Btn_Off");
    press("Vibrationbtns", "Btn_Off");

    restart();
    EXPECT_FALSE(audio_->SoundOn || audio_->MusicOn || audio_->VibrationOn)
        << "nothing applied before SetSound";
    audio_->SetSound();
    EXPECT_FALSE(audio_->SoundOn);
    EXPECT_FALSE(audio_->MusicOn);
    EXPECT_TRUE(audio_->VibrationOn);
    EXPECT_FALSE(audio_->BGSound->isPlaying());
    settings().OpenSettingsScreen();
    EXPECT_EQ(pair("SoundBtns"), showing(false));
    EXPECT_EQ(pair("MusicBtns"), showing(false));
    EXPECT_EQ(pair("Vibrationbtns"), showing(true));
}

// A store file that is no JSON starts empty and every switch comes on; a value that is no boolean
// stops the apply at that key with one error line, the switches before it applied.
TEST_F(LobbySettings, BadStoredSettingsGiveDefaultsAndOneLine) {
    std::vector<std::string> errors;
    platform::Log::setSink([&errors](platform::LogLevel level, const std::string& line) {
        if (level == platform::LogLevel::Error) errors.push_back(line);
    });
    const auto file = platform::SettingsStore::instance().file();
    restart([&file] {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "{\"SoundOn\": \"Tr";
    });
    audio_->SetSound();
    EXPECT_TRUE(audio_->SoundOn && audio_->MusicOn && audio_->VibrationOn);
    EXPECT_EQ(stored("SoundOn"), "true");
    EXPECT_TRUE(audio_->BGSound->isPlaying());
    EXPECT_EQ(errors.size(), 1u) << "the unreadable file is named once";

    struct Case {
        const char* sound;
        const char* music;
        bool soundAfter, musicAfter;
    };
    for (const Case c : {Case{"yes", "False", false, false}, Case{"FALSE", "1", false, false}}) {
        SCOPED_TRACE(std::string(c.sound) + "/" + c.music);
        restart();
        errors.clear();
        auto& s = platform::SettingsStore::instance();
        s.setString("SoundOn", c.sound);
        s.setString("MusicOn", c.music);
        s.setString("VibrationOn", "True");
        audio_->SetSound();
        EXPECT_EQ(audio_->SoundOn, c.soundAfter);
        EXPECT_EQ(audio_->MusicOn, c.musicAfter);
        EXPECT_FALSE(audio_->VibrationOn) << "keys after the bad one keep the launch's off";
        EXPECT_FALSE(audio_->BGSound->isPlaying());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("not a boolean"), std::string::npos) << errors[0];
        settings().OpenSettingsScreen();
        EXPECT_EQ(pair("SoundBtns"), showing(false)) << "the screen shows what is in force";
    }
    platform::Log::setSink({});
}

// One sound manager serves both menus: what the lobby sets the match menu shows, and the match
// menu's change is what the lobby shows next.
TEST_F(LobbySettings, TheMatchMenuSharesTheSameSwitches) {
    applySettings(false, true, true);
    settings().OpenSettingsScreen();
    press("SoundBtns", "Btn_Off"); // sound on
    press("MusicBtns", "Btn_Off"); // music off

    loadPool();
    auto& menu = *game::PlayingSetting::Inst;
    menu.SetBackMenuOnOpen();
    EXPECT_EQ(sprite("Btn_SoundOn"), "on_selected");
    EXPECT_EQ(sprite("Btn_MusicOn"), "on_unselected");
    menu.OpenPlayingPopUp();
    menu.OnClickMusicOnOffBtns(1); // music on turns sound off there
    EXPECT_TRUE(audio_->MusicOn);
    EXPECT_FALSE(audio_->SoundOn);

    loadLobby();
    settings().OpenSettingsScreen();
    EXPECT_EQ(pair("MusicBtns"), showing(true));
    EXPECT_EQ(pair("SoundBtns"), showing(false));
    EXPECT_EQ(pair("Vibrationbtns"), showing(true));
    EXPECT_EQ(stored("MusicOn"), "True");
    EXPECT_EQ(stored("SoundOn"), "False");
}

} // namespace
} // namespace lobbytest
