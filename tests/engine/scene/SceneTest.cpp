/*
 * Drives an Application frame by frame and checks the order of component hooks, object lookup,
 * parenting, world transforms and deferred destruction. Probe components write their hook calls to
 * one shared log, which the tests compare with exact sequences. The fixture builds a fresh
 * Application and an empty scene for each test and clears the log first. Hooks tied to adding or
 * enabling a component run inside that call, while start, the updates and the freeing of destroyed
 * objects need app.advance, so the logs are read and cleared around each advance.
 */
#include "engine/app/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
// Global because the probes belong to scene objects and have no path back to the fixture. It
// outlives each fixture, so SetUp must empty it or one test would see the entries of another.
std::vector<std::string> g_log;

struct Probe : Behaviour {
    explicit Probe(std::string i) : id(std::move(i)) {}
    std::string id;
    void awake() override { g_log.push_back(id + ":awake"); }
    void onEnable() override { g_log.push_back(id + ":enable"); }
    void onDisable() override { g_log.push_back(id + ":disable"); }
    void start() override { g_log.push_back(id + ":start"); }
    void update() override { g_log.push_back(id + ":update"); }
    void lateUpdate() override { g_log.push_back(id + ":late"); }
    void onDestroy() override { g_log.push_back(id + ":destroy"); }
};

struct SceneFixture : ::testing::Test {
    Application app;
    // Initialised from app, so it must stay declared after it.
    Scene& scene = app.scenes().createEmptyScene("test");
    void SetUp() override { g_log.clear(); }
    Probe* probe(GameObject* g, std::string id) { return g->addComponent<Probe>(std::move(id)); }
};
} // namespace

TEST_F(SceneFixture, LifecycleOrder) {
    auto* go = scene.createObject("A");
    probe(go, "a");
    // Both hooks have run by the time addComponent returns. start is held back until the first
    // frame, just ahead of the first update.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:awake", "a:enable"}));
    g_log.clear();
    app.advance(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:start", "a:update", "a:late"}));
    g_log.clear();
    go->setActive(false);
    // This frame adds nothing to the log, since an inactive object gets no updates. Activating it
    // again repeats enable but neither awake nor start, which run once per component.
    app.advance(1.0f / 60);
    go->setActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:disable", "a:enable"}));
    g_log.clear();
    GameObject::destroy(go);
    EXPECT_EQ(scene.find("A"), nullptr) << "a destroyed object is no longer found";
    // The object was destroyed before this frame, yet it still gets update and lateUpdate. Disable
    // and destroy follow at the end of the frame, so code holding the pointer has until then to
    // let go of it.
    app.advance(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:update", "a:late", "a:disable", "a:destroy"}));
    EXPECT_EQ(scene.rootCount(), 0u);
}

TEST_F(SceneFixture, InactiveParentKeepsChildrenAsleepAndFindWorks) {
    auto* root = scene.createObject("Root");
    root->setActive(false);
    auto* child = root->createChild("Child");
    child->setTag("ball");
    child->createChild("Leaf");
    auto* p = probe(child, "c");
    EXPECT_TRUE(g_log.empty()) << "no hooks under an inactive parent";
    EXPECT_FALSE(p->isActiveAndEnabled());
    // Activating the parent delivers the awake that was held back when the probe was added, then
    // enable.
    root->setActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:awake", "c:enable"}));
    // find takes a bare name at any depth, findChild takes a path below the object it is called
    // on, and findPath starts with the root's own name.
    EXPECT_EQ(scene.find("Leaf"), root->findChild("Child/Leaf"));
    EXPECT_EQ(scene.findPath("Root/Child"), child);
    EXPECT_EQ(scene.findWithTag("ball").size(), 1u);
    EXPECT_EQ(root->child(0), child);
    EXPECT_EQ(root->child(5), nullptr);
}

TEST_F(SceneFixture, ReparentKeepsWorldOrLocal) {
    auto* a = scene.createObject("A");
    a->transform().setPosition({10, 0, 0});
    auto* b = scene.createObject("B");
    b->transform().setPosition({1, 2, 3});
    b->setParent(a, true);
    EXPECT_TRUE(b->transform().position() == Vector3(1, 2, 3));
    // The world position is kept, so the local one is recomputed against the parent: 1 - 10 = -9
    // on x. Detaching with false does the opposite: the local (-9, 2, 3) stays and becomes the
    // world position.
    EXPECT_TRUE(b->transform().localPosition() == Vector3(-9, 2, 3));
    b->setParent(nullptr, false);
    EXPECT_TRUE(b->transform().position() == Vector3(-9, 2, 3));
    a->setParent(b); // fine
    b->setParent(a); // would be a cycle: refused
    EXPECT_EQ(b->parent(), nullptr);
}

// World values are kept between reads; every change up the chain must reach the leaf, whichever
// transforms were read in between.
TEST_F(SceneFixture, WorldValuesFollowEveryAncestorChange) {
    auto* a = scene.createObject("A");
    auto* b = a->createChild("B");
    auto* c = b->createChild("C");
    b->transform().setLocalPosition({1, 0, 0});
    c->transform().setLocalPosition({0, 0, 2});
    auto near = [](Vector3 x, Vector3 y) { return Vector3::distance(x, y) < 1e-5f; };
    EXPECT_TRUE(near(c->transform().position(), {1, 0, 2}));
    EXPECT_TRUE(near(b->transform().position(), {1, 0, 0}));

    a->transform().setPosition({10, 0, 0});
    EXPECT_TRUE(near(c->transform().position(), {11, 0, 2})) << "moved with its grandparent";
    a->transform().setRotation(Quaternion::euler(0, 90, 0));
    // A turn of 90 degrees about y takes +x to -z and +z to +x. B's offset (1, 0, 0) becomes (0,
    // 0, -1), and C's offset (1, 0, 2) becomes (2, 0, -1), each added to A at (10, 0, 0).
    EXPECT_TRUE(near(b->transform().position(), {10, 0, -1}));
    EXPECT_TRUE(near(c->transform().position(), {12, 0, -1})) << "turned with it";
    EXPECT_TRUE(Quaternion::angle(c->transform().rotation(), Quaternion::euler(0, 90, 0)) < 1e-3f);
    a->transform().setLocalScale({2, 2, 2});
    // C's turned offset (2, 0, -1) doubles to (4, 0, -2) before A's position is added.
    EXPECT_TRUE(near(c->transform().position(), {14, 0, -2})) << "scaled with it";
    EXPECT_TRUE(near(c->transform().lossyScale(), {2, 2, 2}));

    // The middle changes while only the leaf was read; then a new child under a read parent.
    b->transform().setLocalPosition({0, 1, 0});
    // C's offset inside A is now (0, 1, 2). Scaled it is (0, 2, 4), turned it is (4, 2, 0), which
    // gives (14, 2, 0).
    EXPECT_TRUE(near(c->transform().position(), {14, 2, 0}));
    auto* d = c->createChild("D");
    d->transform().setLocalPosition({1, 0, 0});
    EXPECT_TRUE(near(d->transform().position(), {14, 2, -2}));

    // Moved to a parent elsewhere without keeping the world pose: the world values follow it.
    auto* e = scene.createObject("E");
    e->transform().setPosition({0, 5, 0});
    (void)c->transform().position();
    // C was read just above, so its world value is fresh when the parent changes. A reparent that
    // did not mark C and its child D as stale would return the old position here.
    c->setParent(e, false);
    EXPECT_TRUE(near(c->transform().position(), {0, 5, 2}));
    EXPECT_TRUE(near(d->transform().position(), {1, 5, 2})) << "and its children with it";
    c->setParent(nullptr, false);
    EXPECT_TRUE(near(d->transform().position(), {1, 0, 2}));
}

TEST_F(SceneFixture, DestroyInsideUpdateIsDeferredToFrameEnd) {
    // Static because a local struct cannot reach the test's ordinary locals. It keeps its value
    // between runs of the test, hence the reset before use.
    static int updates = 0;
    struct SelfDestroyer : Behaviour {
        void update() override {
            ++updates;
            GameObject::destroy(&gameObject());
        }
    };
    updates = 0;
    auto* go = scene.createObject("S");
    go->addComponent<SelfDestroyer>();
    auto* other = scene.createObject("Other");
    probe(other, "o");
    g_log.clear();
    app.advance(0.016f);
    app.advance(0.016f);
    EXPECT_EQ(updates, 1) << "it ran its frame, then was freed at the end of it";
    EXPECT_EQ(scene.rootCount(), 1u);
    // The freed root leaves no gap: the object created second is now at index 0.
    EXPECT_EQ(scene.root(0), other);
}
