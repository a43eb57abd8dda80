/*
 * Feeds JSON fields to the physics components and checks both outcomes of reading them. Good
 * values must show up in the getters and in how the world behaves; bad ones must throw a LoadError
 * naming the field and the source. Both tests deserialize components already attached to an object
 * in the arena, so the world holds them even when reading fails halfway.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/LoadContext.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsArena.h"
#include "engine/physics/PhysicsTypes.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;
using nlohmann::json;

namespace {

// Attaches the component first and reads its fields second, as the reader is given the object too.
// The object keeps the component and the returned pointer is only borrowed. A LoadError passes
// through to the test.
template <class T> T* load(GameObject* g, const json& fields) {
    auto* c = g->addComponent<T>();
    LoadContext ctx("pool.json", nullptr);
    FieldReader f(fields, ctx, *g);
    c->deserialize(f);
    return c;
}

TEST(PhysicsSceneData, FieldsReachTheSimulation) {
    Arena a;
    auto* g = a.scene().createObject("CueBall");
    g->transform().setPosition({0, kBallY, 0});
    auto* col = load<SphereCollider>(
        g, {{"radius", 0.25}, {"friction", 0.1}, {"bounciness", 0.95}, {"isTrigger", false}});
    auto* rb = load<Rigidbody>(g, {{"mass", 2},
                                   {"drag", 0.5},
                                   {"angularDrag", 1.5},
                                   {"useGravity", false},
                                   {"freezePositionY", true},
                                   {"collisionDetection", "Continuous"}});
    EXPECT_FLOAT_EQ(col->radius(), 0.25f);
    EXPECT_FLOAT_EQ(col->bounciness(), 0.95f);
    EXPECT_FLOAT_EQ(rb->mass(), 2);
    EXPECT_FALSE(rb->useGravity());
    // Equality with the single flag also proves that no other axis was frozen.
    EXPECT_EQ(rb->constraints(), unsigned(kFreezePositionY));
    EXPECT_EQ(rb->collisionDetection(), CollisionDetection::Continuous);
    rb->setVelocity({2, 0, 0});
    // Steps the physics directly instead of through advance, so exactly one step of a known length
    // runs. The speed becomes 2 * (1 - 0.5 / 120) = 1.99167; a second application of drag would
    // show.
    a.app.physics().step(1.0f / 120);
    EXPECT_FLOAT_EQ(rb->velocity().x, 2 * (1 - 0.5f / 120)) << "drag once per step";

    // A triangle mesh (static) and a hull, from flat lists.
    auto* ramp = a.scene().createObject("Ramp");
    // Vertices are read in threes as x, y, z: four corners of a 2 by 2 square at y 5.75. The
    // indices, also in threes, form two triangles sharing the diagonal from 0 to 2.
    auto* mesh = load<MeshCollider>(ramp, {{"vertices", {-1, 5.75, -1, 1, 5.75, -1, 1, 5.75, 1, -1, 5.75, 1}},
                                           {"triangles", {0, 1, 2, 0, 2, 3}}});
    EXPECT_FALSE(mesh->convex());
    auto hit = a.app.physics().raycast({0.2f, 20, 0.3f}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    // Four points of a tetrahedron with no triangle list, which makes the collider convex.
    auto* hull = load<MeshCollider>(a.scene().createObject("Hull"),
                                    {{"vertices", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}}});
    EXPECT_TRUE(hull->convex());
}

TEST(PhysicsSceneData, BadValuesFailWithTheFieldNamed) {
    Arena a;
    struct Case {
        const char* type;
        json fields;
        const char* field;
    };
    // Each row breaks one rule: a wrong sign or type, a zero size or mass, a bounciness above 1,
    // an unknown mode name, two numbers where vertices need threes, or index 7 when only 0 to 2
    // exist.
    const std::vector<Case> cases = {
        {"SphereCollider", {{"radius", -1}}, "radius"},
        {"SphereCollider", {{"radius", "big"}}, "radius"},
        {"BoxCollider", {{"size", {1, 0, 1}}}, "size"},
        {"BoxCollider", {{"bounciness", 2}}, "bounciness"},
        {"Rigidbody", {{"mass", 0}}, "mass"},
        {"Rigidbody", {{"collisionDetection", "Sometimes"}}, "collisionDetection"},
        {"MeshCollider", {{"vertices", {0, 1}}}, "vertices"},
        {"MeshCollider", {{"vertices", {0, 0, 0, 1, 0, 0, 0, 1, 0}}, {"triangles", {0, 1, 7}}}, "triangles"},
    };
    ComponentRegistry registry;
    registerPhysicsTypes(registry);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        auto* g = a.scene().createObject("Thing");
        Component* comp = g->addComponent(registry.create(c.type));
        ASSERT_NE(comp, nullptr);
        LoadContext ctx("pool.json", nullptr);
        FieldReader f(c.fields, ctx, *g);
        // Reaching the line after deserialize means the bad value was accepted, which is recorded
        // as a failure without ending the loop.
        try {
            comp->deserialize(f);
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("pool.json"), std::string::npos) << e.what();
        }
    }
    // The objects from all the cases are still in this one arena, among them bodies without a
    // collider. Nothing is checked afterwards; the frames just have to run through.
    a.step(2); // the world copes with the half-read components
}

} // namespace
