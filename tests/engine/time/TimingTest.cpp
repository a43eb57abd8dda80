/*
 * Checks sequences, named calls, fixed steps and the main thread queue against exact frame counts.
 * Runner's sequences are coroutines that log as they pass each wait, and the scheduler resumes
 * them from inside app.advance. Time moves by the step handed to advance, so no test sleeps, and
 * counts are chosen one frame short of or past a deadline to avoid depending on rounding. Time
 * scale zero stops game time and physics but not real seconds.
 */
#include "engine/app/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <thread>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Runner : Behaviour {
    std::vector<std::string> log;
    int steps = 0;
    bool flag = false;
    void fixedUpdate() override { ++steps; }

    Sequence child() {
        log.push_back("child:begin");
        co_await WaitSeconds(0.5f);
        log.push_back("child:end");
    }
    // Passes through each kind of wait in turn, logging after each, so the last log entry tells
    // which wait the sequence is held at.
    Sequence everyWait() {
        log.push_back("begin");
        co_await NextFrame{};
        log.push_back("frame");
        co_await WaitSeconds(1.0f);
        log.push_back("seconds");
        co_await EndOfFrame{};
        log.push_back("endOfFrame");
        co_await NextPhysicsStep{};
        log.push_back("physics");
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
        co_await child();
        log.push_back("nested done");
        co_await WaitRealSeconds(0.25f);
        log.push_back("real");
    }
    Sequence forever() {
        for (;;) {
            log.push_back("tick");
            co_await WaitSeconds(0.1f);
        }
    }
    Sequence throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

struct TimingFixture : ::testing::Test {
    Application app;
    // These members are built in order, each from the one before: app, scene, object, component.
    Scene& scene = app.scenes().createEmptyScene("test");
    GameObject* go = scene.createObject("R");
    Runner* r = go->addComponent<Runner>();
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app.advance(1.0f / 60);
    }
};

} // namespace

TEST_F(TimingFixture, EveryWaitResumesInItsTurn) {
    r->startSequence(r->everyWait());
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"})) << "runs to its first wait at once";
    frames(1);
    EXPECT_EQ(r->log.back(), "frame");
    // The one second wait began at the end of frame 1, so after these 59 frames only 59/60 s of it
    // has passed.
    frames(59);
    EXPECT_EQ(r->log.back(), "frame") << "1 s has not passed yet";
    frames(1);
    // One frame resumes the sequence twice: the timed wait ends first, and the end of frame wait
    // it then enters is still met in the same frame.
    EXPECT_EQ(r->log.back(), "endOfFrame") << "seconds, then end of the same frame";
    frames(1);
    EXPECT_EQ(r->log.back(), "physics");
    frames(10);
    EXPECT_EQ(r->log.back(), "physics") << "waits for the condition";
    r->flag = true;
    // When the condition holds the sequence logs "until" and enters the child at once, without a
    // frame between them.
    frames(1);
    EXPECT_EQ(r->log.back(), "child:begin");
    // The child waits 0.5 s, which is 30 frames, and one more leaves room for rounding. Its end
    // resumes the outer sequence in the same frame.
    frames(31);
    EXPECT_EQ(r->log.back(), "nested done");
    app.time().setTimeScale(0);
    // 0.25 s is 15 frames of the unscaled step, plus one for rounding.
    frames(16);
    EXPECT_EQ(r->log.back(), "real") << "real seconds pass while game time stands still";
    EXPECT_EQ(app.scheduler().runningCount(), 0u);
}

TEST_F(TimingFixture, GameTimeWaitsStopWithTimeScaleZero) {
    r->startSequence(r->forever());
    app.time().setTimeScale(0);
    frames(30);
    // The single entry was logged by startSequence itself, before any frame.
    EXPECT_EQ(r->log.size(), 1u);
    EXPECT_EQ(r->steps, 0) << "no physics steps while paused";
    app.time().setTimeScale(1);
    // 7/60 s is about 0.117 s, past the first 0.1 s wait but short of the second.
    frames(7);
    EXPECT_EQ(r->log.size(), 2u);
}

TEST_F(TimingFixture, SequencesStopWhenOwnerDisabledDestroyedOrStopped) {
    auto h = r->startSequence(r->forever(), "loop");
    frames(12);
    const auto ticks = r->log.size();
    EXPECT_GE(ticks, 2u);
    r->setEnabled(false);
    frames(30);
    EXPECT_EQ(r->log.size(), ticks) << "disabling stops it";
    EXPECT_FALSE(r->startSequence(r->forever()).id) << "a disabled component cannot start one";
    // Enabling does not revive the stopped sequence, so a new one is started. It logs one tick at
    // once, which is why the count is taken after the stop.
    r->setEnabled(true);
    r->startSequence(r->forever(), "loop");
    r->stopSequence("loop");
    const auto after = r->log.size();
    frames(30);
    EXPECT_EQ(r->log.size(), after);
    r->startSequence(r->forever());
    GameObject::destroy(go);
    frames(1);
    EXPECT_EQ(app.scheduler().runningCount(), 0u);
    (void)h;
}

TEST_F(TimingFixture, ExceptionInsideASequenceEndsOnlyThatSequence) {
    r->startSequence(r->throws());
    r->startSequence(r->forever());
    // The throw comes after a frame wait, so it happens inside advance. It must not escape from
    // there or take the other sequence with it.
    frames(3);
    EXPECT_EQ(app.scheduler().runningCount(), 1u);
}

TEST_F(TimingFixture, NamedCallsRunOnceRepeatAndCancelByName) {
    int once = 0, repeat = 0;
    r->invoke("Once", 0.5f, [&] { ++once; });
    r->invokeRepeating("Repeat", 0.1f, 0.2f, [&] { ++repeat; });
    EXPECT_TRUE(r->isInvoking("Once"));
    frames(29);
    EXPECT_EQ(once, 0);
    // 29 frames are 0.483 s and 31 are 0.517 s, on either side of the 0.5 s delay.
    frames(2);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(r->isInvoking("Once"));
    frames(30);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeat, 5); // 0.1, 0.3, 0.5, 0.7, 0.9
    r->cancelInvoke("Repeat");
    frames(30);
    EXPECT_EQ(repeat, 5);
    // Cancel and register again from inside the call itself (restart pattern).
    int restarted = 0;
    // A named std::function, since the body has to pass itself on. It captures itself by
    // reference, so it must outlive the frames that run it.
    std::function<void()> again = [&] {
        ++restarted;
        if (restarted < 3) {
            // Cancels the name whose call is running now. The running call must survive that, and
            // the new registration must not be swept away with the old one.
            r->cancelInvoke("Again");
            r->invoke("Again", 0.1f, again);
        }
    };
    r->invoke("Again", 0.1f, again);
    frames(60);
    EXPECT_EQ(restarted, 3);
    // Destroyed owners run no more calls.
    r->invoke("Late", 0.1f, [&] { ++once; });
    GameObject::destroy(go);
    frames(30);
    EXPECT_EQ(once, 1);
}

TEST_F(TimingFixture, FixedStepsFollowGameTime) {
    frames(60);
    // Each 1/60 s frame holds two physics steps.
    EXPECT_EQ(r->steps, 120) << "1 s at 1/120 s steps";
    EXPECT_NEAR(app.time().time(), 1.0, 1e-6);
    app.advance(1.0f); // a long frame is capped at the maximum frame step
    EXPECT_NEAR(app.time().time(), 1.0 + 1.0 / 3.0, 1e-5);
}

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
    Application app;
    app.scenes().createEmptyScene("t");
    int ran = 0;
    std::thread t([&] { app.mainThread().post([&] { ++ran; }); });
    // Joining first proves that post only queued the work: the posting thread has finished and the
    // counter is still 0. The counter is then changed on the main thread, so it needs no lock.
    t.join();
    EXPECT_EQ(ran, 0);
    app.advance(0.016f);
    EXPECT_EQ(ran, 1);
}
