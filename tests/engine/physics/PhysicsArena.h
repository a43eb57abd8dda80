#pragma once
// A table-like box arena for physics tests: a bed, four thin cushions and balls of the pool size.
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

inline constexpr float kRadius = 0.25f;
inline constexpr float kBallY = 6.0f;
inline constexpr float kBedTop = 5.75f;
inline constexpr float kMinX = -8.68f, kMaxX = 9.35f, kMinZ = -5.55f, kMaxZ = 3.55f;
/// Cushions are thin, as on a real table: a fast ball moves more than this in one 1/120 s step.
inline constexpr float kCushionThickness = 0.2f;

/// Records what one object hears from the physics world.
class EventLog : public engine::Behaviour {
  public:
    struct Entry {
        std::string kind; // "enter", "stay", "triggerEnter", "triggerStay"
        std::string other;
        engine::Vector3 normal{};
        engine::Vector3 relativeVelocity{};
        engine::Vector3 ownVelocityInside{};
        std::uint64_t step = 0;
        engine::Vector3 point{};
    };
    std::vector<Entry> entries;
    /// Optional reaction, run inside the callback.
    std::function<void(const engine::Collision&)> reactEnter;
    std::function<void(engine::Collider&)> reactTriggerEnter;

    [[nodiscard]] int count(const std::string& kind, const std::string& other = {}) const {
        int n = 0;
        for (auto& e : entries)
            n += e.kind == kind && (other.empty() || e.other == other);
        return n;
    }
    [[nodiscard]] const Entry* first(const std::string& kind, const std::string& other = {}) const {
        for (auto& e : entries)
            if (e.kind == kind && (other.empty() || e.other == other)) return &e;
        return nullptr;
    }

    void onCollisionEnter(const engine::Collision& c) override {
        record("enter", c);
        if (reactEnter) reactEnter(c);
    }
    void onCollisionStay(const engine::Collision& c) override { record("stay", c); }
    void onTriggerEnter(engine::Collider& other) override {
        entries.push_back({"triggerEnter", other.gameObject().name(), {}, {}, {}, stepNow()});
        if (reactTriggerEnter) reactTriggerEnter(other);
    }
    void onTriggerStay(engine::Collider& other) override {
        entries.push_back({"triggerStay", other.gameObject().name(), {}, {}, {}, stepNow()});
    }

  private:
    static std::uint64_t stepNow() { return engine::Application::current().time().fixedStepCount(); }
    void record(const char* kind, const engine::Collision& c) {
        Entry e{kind,
                c.gameObject->name(),
                c.contacts.empty() ? engine::Vector3{} : c.contacts[0].normal,
                c.relativeVelocity,
                {},
                stepNow(),
                c.contacts.empty() ? engine::Vector3{} : c.contacts[0].point};
        if (auto* rb = gameObject().getComponent<engine::Rigidbody>()) e.ownVelocityInside = rb->velocity();
        entries.push_back(e);
    }
};

/// An application with an empty scene holding the table: bed (tag "base", top at y 5.75) and
/// cushions (tag "border") with their faces at the table's limits.
class Arena {
  public:
    Arena() : scene_(&app.scenes().createEmptyScene("t")) {
        bed = box("Bed", {0.34f, kBedTop - 0.25f, -1.0f}, {24, 0.5f, 14});
        bed->setTag("base");
        const float h = 0.6f, t = kCushionThickness, midX = (kMinX + kMaxX) / 2, midZ = (kMinZ + kMaxZ) / 2;
        const float lenX = kMaxX - kMinX + 2 * t, lenZ = kMaxZ - kMinZ + 2 * t;
        cushions = {box("CushionLeft", {kMinX - t / 2, kBallY, midZ}, {t, h, lenZ}),
                    box("CushionRight", {kMaxX + t / 2, kBallY, midZ}, {t, h, lenZ}),
                    box("CushionBottom", {midX, kBallY, kMinZ - t / 2}, {lenX, h, t}),
                    box("CushionTop", {midX, kBallY, kMaxZ + t / 2}, {lenX, h, t})};
        for (auto* c : cushions) {
            c->setTag("border");
            c->getComponent<engine::BoxCollider>()->setBounciness(0.8f);
        }
    }

    [[nodiscard]] engine::Scene& scene() { return *scene_; }

    /// A static box.
    engine::GameObject* box(const std::string& name, engine::Vector3 centre, engine::Vector3 size) {
        auto* g = scene_->createObject(name);
        g->transform().setPosition(centre);
        g->addComponent<engine::BoxCollider>()->setSize(size);
        return g;
    }

    /// A pool ball: sphere r 0.25, height frozen, no drag unless given.
    engine::GameObject* ball(const std::string& name, engine::Vector3 pos, engine::Vector3 velocity = {}) {
        auto* g = scene_->createObject(name);
        g->setTag("ball");
        g->transform().setPosition(pos);
        auto* col = g->addComponent<engine::SphereCollider>();
        col->setRadius(kRadius);
        col->setBounciness(0.9f);
        col->setFriction(0.2f);
        auto* rb = g->addComponent<engine::Rigidbody>();
        rb->setFreezePositionY(true);
        rb->setVelocity(velocity);
        return g;
    }

    /// Runs `n` frames of one fixed step each (behaviours, physics, events, end of frame).
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            app.advance(app.time().fixedDeltaTime());
    }

    engine::Application app;
    engine::GameObject* bed = nullptr;
    std::vector<engine::GameObject*> cushions;

  private:
    engine::Scene* scene_;
};

[[nodiscard]] inline engine::Rigidbody& body(engine::GameObject* g) {
    return *g->getComponent<engine::Rigidbody>();
}
[[nodiscard]] inline EventLog& logOf(engine::GameObject* g) {
    auto* l = g->getComponent<EventLog>();
    return l ? *l : *g->addComponent<EventLog>();
}

} // namespace physics_test
