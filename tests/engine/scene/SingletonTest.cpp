/*
 * Checks both policies for a second instance of a Singleton: taking over from the first, or
 * removing its own object. Recorder logs from the singleton's hooks whether Inst pointed at that
 * instance at the time, so the log shows when Inst is set and cleared as well as the order of the
 * hooks. Destruction takes effect at the end of a frame, so the fixture's destroy helper also
 * advances the application by one.
 */
#include "engine/scene/Singleton.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::SecondInstance;
using engine::Singleton;

std::vector<std::string> g_log;

// Records what it saw of `Inst` in its own hooks.
template <class Self, SecondInstance S> struct Recorder : Singleton<Self, S> {
    // The suffix is logged if Inst is already set when onAwake runs, so a hook may rely on Inst
    // pointing at itself.
    void onAwake() override { g_log.push_back(name() + (Self::Inst == this ? ":awake as Inst" : ":awake")); }
    void onDestroyed() override {
        // Inst has been cleared by the time this runs for the current instance, so the tests
        // expect the plain form.
        g_log.push_back(name() + (Self::Inst == this ? ":destroyed as Inst" : ":destroyed"));
    }
    // The base depends on the template parameters, so gameObject is found only through this->.
    std::string name() const { return this->gameObject().name(); }
};
struct Latest : Recorder<Latest, SecondInstance::TakesOver> {};
struct Only : Recorder<Only, SecondInstance::RemovesItsObject> {};

struct SingletonTest : ::testing::Test {
    engine::Application app;
    engine::Scene& scene = app.scenes().createEmptyScene("test");
    void SetUp() override { g_log.clear(); }
    template <class T> T* make(const std::string& name) {
        return scene.createObject(name)->addComponent<T>();
    }
    void destroy(engine::Behaviour* c) {
        engine::GameObject::destroy(&c->gameObject());
        app.advance(1.0f / 60);
    }
};

TEST_F(SingletonTest, TheLatestInstanceTakesOverAndAnOlderOneLeavesItWhenDestroyed) {
    Latest* a = make<Latest>("a");
    Latest* b = make<Latest>("b");
    EXPECT_EQ(Latest::Inst, b);
    destroy(a);
    // Clearing Inst without first comparing it with the dying instance would lose b here.
    EXPECT_EQ(Latest::Inst, b) << "an instance that was taken over from clears nothing";
    destroy(b);
    EXPECT_EQ(Latest::Inst, nullptr);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"a:awake as Inst", "b:awake as Inst", "a:destroyed", "b:destroyed"}));
}

TEST_F(SingletonTest, ASecondUniqueInstanceRemovesItsObjectWithoutRunningItsOwnHooks) {
    Only* first = make<Only>("first");
    // The newcomer's object lives until the end of the next frame, but Inst never moves to it and
    // neither of its hooks reaches the log.
    make<Only>("second");
    EXPECT_EQ(Only::Inst, first);
    app.advance(1.0f / 60);
    EXPECT_EQ(scene.find("second"), nullptr);
    EXPECT_EQ(Only::Inst, first);
    destroy(first);
    EXPECT_EQ(Only::Inst, nullptr);
    // Once the first is gone, a new one is the instance.
    Only* next = make<Only>("next");
    EXPECT_EQ(Only::Inst, next);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"first:awake as Inst", "first:destroyed", "next:awake as Inst"}));
}

TEST_F(SingletonTest, ARequiredInstanceThatIsMissingStopsTheProgramNamingTypeAndCaller) {
    Latest* a = make<Latest>("a");
    EXPECT_EQ(&Latest::required(), a);
    destroy(a);
    // The statement runs in a child process, so the abort does not end the test run. The pattern
    // accepts any line number, so edits above do not break it.
    EXPECT_DEATH((void)Latest::required(),
                 "wiring bug: no .*Latest instance, needed by .*SingletonTest\\.cpp:[0-9]+");
}

} // namespace
