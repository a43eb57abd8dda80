#include "engine/app/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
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
    Scene& scene = app.scenes().createEmptyScene("test");
    void SetUp() override { g_log.clear(); }
    Probe* probe(GameObject* g, std::string id) { return g->addComponent<Probe>(std::move(id)); }
};
} // namespace

TEST_F(SceneFixture, LifecycleOrder) {
    auto* go = scene.createObject("A");
    probe(go, "a");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:awake", "a:enable"}));
    g_log.clear();
    app.advance(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:start", "a:update", "a:late"}));
    g_log.clear();
    go->setActive(false);
    app.advance(1.0f / 60);
    go->setActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:disable", "a:enable"}));
    g_log.clear();
    GameObject::destroy(go);
    EXPECT_EQ(scene.find("A"), nullptr) << "a destroyed object is no longer found";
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
    root->setActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:awake", "c:enable"}));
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
    EXPECT_TRUE(b->transform().localPosition() == Vector3(-9, 2, 3));
    b->setParent(nullptr, false);
    EXPECT_TRUE(b->transform().position() == Vector3(-9, 2, 3));
    a->setParent(b); // fine
    b->setParent(a); // would be a cycle: refused
    EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(SceneFixture, DestroyInsideUpdateIsDeferredToFrameEnd) {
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
    EXPECT_EQ(scene.root(0), other);
}
