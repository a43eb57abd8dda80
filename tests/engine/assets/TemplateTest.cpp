/*
 * Exercises bundles, templates and path-based resources directly instead of through a scene file.
 * The fixture writes JSON into a temporary folder, loads it as a bundle and builds copies inside
 * an empty host scene; a copy must have its references set before its components wake. The free
 * instantiate() looks names up in the current bundle, so that has to be set first, while the
 * bundle's own instantiate() works without it. A build that fails returns null and leaves the
 * parent without new children.
 */
#include "AssetTestSupport.h"

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;
using assettest::Marker;
using assettest::Probe;

namespace {

struct TemplateFixture : ::testing::Test {
    assettest::TempAssets assets;
    Application app;
    // Refers to a scene that the application holds, so it must be declared after the application
    // and must not be used once that is gone.
    Scene& scene = app.scenes().createEmptyScene("Host");

    void SetUp() override {
        assettest::registerTestTypes();
        assettest::hookLog().clear();
    }
    // Template files have to be written before this call, because loading opens each template the
    // bundle lists and fails on a missing one. Faults are returned in the local list and reported
    // as test failures. The result may be null, so callers assert on it before use.
    std::shared_ptr<AssetBundle> loadBundle(const std::string& bundleJson) {
        assets.write("bundles/t/bundle.json", bundleJson);
        std::vector<std::string> errors;
        auto b = AssetBundle::load(assets.root() / "bundles/t", &errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        return b;
    }
};

TEST_F(TemplateFixture, InstantiateBuildsResolvesAndWakesTheCopy) {
    // Card nests the Chip template twice. Each node brings its own name and position, while the
    // Marker and its note come from Chip.
    assets.write("bundles/t/templates/Card.json", R"({
      "name": "Card",
      "components": [{"type": "Probe", "target": "Card/Label", "peer": "./Label",
                      "onClick": {"target": "Card/Label", "component": "Probe", "op": "Record", "arg": "tap"}}],
      "children": [{"name": "Label", "components": [{"type": "Probe", "label": "text"}]},
                   {"template": "Chip", "name": "Chip1", "position": [1, 0, 0]},
                   {"template": "Chip", "name": "Chip2", "position": [2, 0, 0]}]
    })");
    assets.write("bundles/t/templates/Chip.json",
                 R"({"name": "Chip", "components": [{"type": "Marker", "note": "chip"}]})");
    // Card is listed ahead of the Chip it nests, so a nested template has to be looked up by name
    // when a copy is built, not while the list is being read.
    auto bundle = loadBundle(R"({"name": "t", "templates": ["Card", "Chip"]})");
    ASSERT_TRUE(bundle);
    AssetBundle::setCurrent(bundle);

    GameObject* parent = scene.createObject("Panel");
    GameObject* a = instantiate("Card", parent);
    // The second copy sits under the same parent with the same name. A lookup of "Card/Label"
    // across the scene could not tell the two apart, and that is what the target checks below
    // would expose.
    GameObject* b = instantiate("Card", parent);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(parent->childCount(), 2u);
    EXPECT_EQ(a->parent(), parent);
    // Paths inside a template start at its own root: each copy points at its own child.
    auto* pa = a->getComponent<Probe>();
    EXPECT_EQ(pa->target, a->findChild("Label"));
    EXPECT_EQ(b->getComponent<Probe>()->target, b->findChild("Label"));
    EXPECT_EQ(pa->peer, a->findChild("Label")->getComponent<Probe>());
    EXPECT_TRUE(pa->targetSetAtAwake) << "woken after its references were set";
    EXPECT_EQ(a->findChild("Chip2")->transform().localPosition(), Vector3(2, 0, 0));
    EXPECT_EQ(a->findChild("Chip1")->getComponent<Marker>()->note, "chip");
    // Each instantiate() call wakes its copy completely, parent before child, before it returns,
    // so the two pairs do not interleave. The Chips hold only a Marker and log nothing.
    EXPECT_EQ(assettest::hookLog(),
              (std::vector<std::string>{"Card:awake", "Label:awake", "Card:awake", "Label:awake"}));
    pa->onClick("");
    EXPECT_EQ(a->findChild("Label")->getComponent<Probe>()->received, std::vector<std::string>{"tap"});
    // Awake runs inside instantiate(), start only with the next frame. Two copies with two Probes
    // each give 4 awake lines, and the frame adds 4 start lines, 8 in all.
    app.advance(1.0f / 60);
    EXPECT_EQ(assettest::hookLog().size(), 8u) << "start ran for every copy";

    EXPECT_EQ(instantiate("Nothing", parent), nullptr);
    GameObject* rootCopy = bundle->instantiate("Chip", nullptr);
    ASSERT_NE(rootCopy, nullptr);
    EXPECT_EQ(scene.find("Chip"), rootCopy) << "a copy without a parent is a root of the active scene";
    // The local pointer still keeps the bundle alive here, so the lookup fails for want of a
    // current bundle and not because the template is gone.
    AssetBundle::setCurrent(nullptr);
    EXPECT_EQ(instantiate("Card", parent), nullptr) << "no current bundle, no templates";
}

TEST_F(TemplateFixture, BadTemplateLeavesNothingBehind) {
    // The fault is in the second child, so the sound first child already exists when it is found.
    // That child must be discarded too, without its hooks having run.
    assets.write("bundles/t/templates/Broken.json",
                 R"({"name": "Broken", "children": [{"name": "Ok", "components": [{"type": "Probe"}]},
                                                    {"name": "Bad", "components": [{"type": "Probe", "target": "Broken/Nope"}]}]})");
    // Names itself as its own template. Loading the bundle accepts this, because the nesting is
    // followed only when a copy is built, where a depth limit ends the recursion.
    assets.write("bundles/t/templates/Loop.json", R"({"template": "Loop"})");
    auto bundle = loadBundle(R"({"name": "t", "templates": ["Broken", "Loop"]})");
    ASSERT_TRUE(bundle);
    GameObject* parent = scene.createObject("Panel");

    EXPECT_EQ(bundle->instantiate("Broken", parent), nullptr);
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_TRUE(assettest::hookLog().empty());
    // One line only, as the Probe on "Ok" has no reference to check. The path in it starts at the
    // live parent, "Panel/Broken/Bad", although the reference "Broken/Nope" is read from the
    // template's own root.
    ASSERT_EQ(assets.logged.size(), 1u);
    EXPECT_NE(
        assets.logged[0].find(
            "templates/Broken.json: object \"Panel/Broken/Bad\": component \"Probe\": field \"target\""),
        std::string::npos)
        << assets.logged[0];

    assets.logged.clear();
    EXPECT_EQ(bundle->instantiate("Loop", parent), nullptr);
    EXPECT_EQ(parent->childCount(), 0u);
    ASSERT_FALSE(assets.logged.empty());
    EXPECT_NE(assets.logged[0].find("nested too deeply"), std::string::npos) << assets.logged[0];
}

TEST_F(TemplateFixture, BundleLookupsByName) {
    assets.write("bundles/t/templates/Chip.json", R"({"name": "Chip"})");
    auto b = loadBundle(R"({
      "name": "t",
      "sprites": {"white_ring": {"size": [64, 64]}, "red_ring": {}},
      "materials": {"GoldenBase": {"color": [1, 0.8, 0.2], "shader": "Mobile/VertexLit", "params": {"gloss": 0.4}}},
      "audioClips": {"hit": {"length": 0.25}},
      "animationClips": {"Preloader": {"length": 1, "loop": true}},
      "animators": {"Search": {"parameters": {"search": "bool", "k1": "trigger"}, "states": ["Idle", "Run"], "defaultState": "Idle"}},
      "presets": {"ball": {"friction": 0.2}},
      "templates": ["Chip"],
      "scenes": ["Pool"]
    })");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name(), "t");
    ASSERT_NE(b->sprite("white_ring"), nullptr);
    EXPECT_EQ(b->sprite("white_ring")->size.x, 64);
    // A sprite may leave out all its fields and still be found; an audio clip without a length, by
    // contrast, makes the bundle fail to load.
    EXPECT_NE(b->sprite("red_ring"), nullptr);
    ASSERT_NE(b->material("GoldenBase"), nullptr);
    EXPECT_EQ(b->material("GoldenBase")->shader, "Mobile/VertexLit");
    EXPECT_FLOAT_EQ(b->material("GoldenBase")->params.at("gloss"), 0.4f);
    EXPECT_FLOAT_EQ(b->audioClip("hit")->length, 0.25f);
    EXPECT_TRUE(b->animationClip("Preloader")->loop);
    EXPECT_EQ(b->animatorController("Search")->parameters.at("k1"), "trigger");
    EXPECT_EQ(b->animatorController("Search")->defaultState, "Idle");
    // A preset is kept as JSON rather than turned into a typed asset, so the reader picks the type
    // of each value.
    EXPECT_FLOAT_EQ(b->preset("ball")->at("friction").get<float>(), 0.2f);
    EXPECT_NE(b->getTemplate("Chip"), nullptr);
    // No Pool.json is written in this test: listing a scene is enough to give it a path. A name
    // that is not listed gives an empty path instead.
    EXPECT_FALSE(b->scenePath("Pool").empty());
    EXPECT_TRUE(b->scenePath("Login").empty());
    // Unknown names are null, never an exception.
    EXPECT_EQ(b->sprite("nope"), nullptr);
    EXPECT_EQ(b->material("nope"), nullptr);
    EXPECT_EQ(b->audioClip("nope"), nullptr);
    EXPECT_EQ(b->animationClip("nope"), nullptr);
    EXPECT_EQ(b->animatorController("nope"), nullptr);
    EXPECT_EQ(b->getTemplate("nope"), nullptr);
    EXPECT_EQ(b->preset("nope"), nullptr);
}

TEST_F(TemplateFixture, BadBundleFileFailsNamingFileAndField) {
    struct Case {
        const char* label;
        const char* json;
        const char* expect;
    };
    // Field paths join object keys with dots and count list items from 0, so the string in "size":
    // [1, "2"] of sprite "a" is reported as sprites.a.size[1].
    const Case cases[] = {
        {"invalid JSON", R"({"name": "t",)", "bundle.json: invalid JSON"},
        {"name missing", R"({"sprites": {}})", "bundle.json: field \"name\": missing field"},
        {"wrong type", R"({"name": "t", "sprites": {"a": {"size": [1, "2"]}}})",
         "field \"sprites.a.size[1]\": expected a number"},
        {"clip without length", R"({"name": "t", "audioClips": {"hit": {}}})",
         "field \"audioClips.hit.length\": missing field"},
        {"bad animator kind", R"({"name": "t", "animators": {"A": {"parameters": {"p": "colour"}}}})",
         "field \"animators.A.parameters.p\""},
        {"template file missing", R"({"name": "t", "templates": ["Ghost"]})",
         "templates/Ghost.json: cannot open"},
        {"unknown field", R"({"name": "t", "sprite": {}})", "field \"sprite\": unknown bundle field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        assets.write("bundles/t/bundle.json", c.json);
        // A fresh list for each case, so the first entry belongs to the file just written and not
        // to an earlier one.
        std::vector<std::string> errors;
        EXPECT_EQ(AssetBundle::load(assets.root() / "bundles/t", &errors), nullptr);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(c.expect), std::string::npos) << errors[0];
    }
    assets.logged.clear();
    EXPECT_EQ(AssetBundle::loadNamed("../etc"), nullptr);
    EXPECT_EQ(assets.logged.size(), 1u) << "without an error list the errors go to the log";
}

TEST_F(TemplateFixture, ResourcesByPath) {
    // A template's resource path is its file path below the resources folder without ".json". No
    // bundle is loaded in this test, so these lookups do not depend on a current one.
    assets.write(
        "resources/_prefabs/Frnd_Prefabs.json",
        R"({"name": "Frnd_Prefabs", "children": [{"name": "Txt_UserName", "components": [{"type": "Marker", "note": "n"}]}]})");
    // Sprites have no file of their own: one shared file holds them, keyed by the full resource
    // path.
    assets.write(
        "resources/sprites.json",
        R"({"sprites/playing_eightballpool/FakeShadow": {"size": [32, 32], "color": [0, 0, 0, 0.5]}})");
    const Template* t = Resources::loadTemplate("_prefabs/Frnd_Prefabs");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "Frnd_Prefabs");
    EXPECT_EQ(Resources::loadTemplate("_prefabs/Frnd_Prefabs"), t) << "loaded once";
    GameObject* parent = scene.createObject("List");
    GameObject* cell = Resources::instantiate("_prefabs/Frnd_Prefabs", parent);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->findChild("Txt_UserName"), nullptr);

    const SpriteAsset* s = Resources::loadSprite("sprites/playing_eightballpool/FakeShadow");
    ASSERT_NE(s, nullptr);
    // The name is only the last part of the path, not the whole key.
    EXPECT_EQ(s->name, "FakeShadow");
    EXPECT_FLOAT_EQ(s->color.a, 0.5f);

    EXPECT_EQ(Resources::loadTemplate("_prefabs/Nothing"), nullptr);
    EXPECT_EQ(Resources::loadTemplate("../bundles/t/bundle"), nullptr) << "paths stay inside resources";
    EXPECT_EQ(Resources::loadSprite("sprites/none"), nullptr);
    EXPECT_EQ(Resources::instantiate("_prefabs/Nothing", parent), nullptr);
}

} // namespace
