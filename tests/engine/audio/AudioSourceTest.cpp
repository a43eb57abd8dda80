/*
 * Advances an application in steps of 0.05 s and checks when audio sources play, end or stay
 * silent, reading the plays recorded by the shared AudioDevice. The fixture clears those records
 * and defines a clip "turn" of 0.5 s. The device and the clip library are reached as shared
 * instances that outlast a test, so without the clearing, plays from one test would be counted in
 * the next.
 */
#include "engine/audio/AudioSource.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct AudioTest : ::testing::Test {
    Application app;
    Scene& scene = app.scenes().createEmptyScene("t");
    AudioTest() {
        AudioDevice::instance().clear();
        AudioClipLibrary::instance().define("turn", 0.5f);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app.advance(0.05f);
    }
};
} // namespace

TEST_F(AudioTest, PlaysForTheClipLengthThenStops) {
    auto* src = scene.createObject("AudioController")->addComponent<AudioSource>();
    src->setClip("turn");
    src->play();
    // 9 steps of 0.05 s stay just short of the clip's 0.5 s; the tenth reaches its end.
    frames(9); // 0.45 s
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.45f, 1e-4f);
    frames(1);
    EXPECT_FALSE(src->isPlaying()) << "a clip of 0.5 s ends after 0.5 s of game time";

    src->loop = true;
    src->play();
    // 1.5 s, three times the clip's length.
    frames(30);
    EXPECT_TRUE(src->isPlaying()) << "a looping clip keeps playing";
    src->stop();
    EXPECT_FALSE(src->isPlaying());

    app.time().setTimeScale(0);
    src->loop = false;
    src->play();
    frames(30);
    EXPECT_TRUE(src->isPlaying()) << "game time stands still, so does the clip";
    app.time().setTimeScale(1);

    auto& plays = AudioDevice::instance().plays();
    // One record per play() call: the repeats of the looping clip add none.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].object, "AudioController");
    EXPECT_EQ(plays[0].clip, "turn");
}

TEST_F(AudioTest, OrderedSourcesDisabledSourcesAndPlayOnAwake) {
    auto* ball = scene.createObject("Ball");
    auto* hit = ball->addComponent<AudioSource>();
    auto* cushion = ball->addComponent<AudioSource>();
    hit->setClip("ballhit");
    cushion->setClip("cushion");
    auto sources = ball->getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]->clip().name, "ballhit");
    EXPECT_EQ(sources[1]->clip().name, "cushion");
    EXPECT_FLOAT_EQ(sources[1]->clip().length, AudioClipLibrary::instance().defaultLength)
        << "an unknown clip still has a length, so it ends";

    cushion->setEnabled(false);
    cushion->play();
    EXPECT_FALSE(cushion->isPlaying()) << "a disabled source does not play";
    hit->play();
    hit->playOneShot(AudioClipLibrary::instance().get("pocket"), 0.5f);
    ball->setActive(false);
    EXPECT_FALSE(hit->isPlaying()) << "deactivating the object stops its sources";

    auto* music = scene.createObject("BG");
    // Deactivated before the source is added, so that waking waits until playOnAwake and the clip
    // are set; activating the object then starts it.
    music->setActive(false);
    auto* bg = music->addComponent<AudioSource>();
    bg->setClip("theme");
    bg->playOnAwake = true;
    bg->mute = true;
    music->setActive(true);
    EXPECT_TRUE(bg->isPlaying());

    auto& plays = AudioDevice::instance().plays();
    // The records are "ballhit", "pocket" and "theme", in that order. The disabled source leaves
    // none, while the muted one is still recorded and marked as such.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[1].clip, "pocket");
    EXPECT_TRUE(plays[1].oneShot);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
    EXPECT_TRUE(plays[2].muted);
}
