/*
 * Writes small asset trees into a temporary folder, loads scenes from them through the
 * application's scene manager, and checks the objects, references, hooks and error lines that
 * result. The fixture registers the test components, writes the index, bundle and template, then
 * installs the loader; each test writes its own scene file before loading. The hook log and the
 * current bundle are reached through static functions rather than the fixture, so they have to be
 * reset where a test depends on them. A failed load must leave both the running scene and the
 * current bundle as they were.
 */
#include "AssetTestSupport.h"

#include "engine/app/Application.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;
using assettest::Marker;
using assettest::Probe;

namespace {

// "fastBody" is the preset B's Probe refers to. It supplies speed 9 and count 3, and since B's
// entry sets count 5 itself, the merged result is speed 9 and count 5.
const char* kBundle = R"({
  "name": "test",
  "scenes": ["Main"],
  "templates": ["Badge"],
  "presets": {"fastBody": {"speed": 9, "count": 3}}
})";

const char* kBadge = R"({"name": "Badge", "components": [{"type": "Marker", "note": "badge"}]})";

// One scene that covers the accepted forms together. Reference paths come in three shapes:
// "Root/B" starts at the top of the scene, "../B" climbs from A to Root and down to B, and
// "./Inner" starts at A itself. Several of them point at objects that appear later in the text
// than the component holding them, so they can't be resolved while reading from top to bottom.
const char* kGoodScene = R"({
  "name": "Main",
  "objects": [
    {"name": "Root", "tag": "base", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "_note": "keys starting with _ are ignored",
     "children": [
       {"name": "A", "components": [{"type": "Probe", "speed": 1.5, "count": 4, "flag": true, "label": "hi",
                                     "offset": [0, 1, 0], "tint": "#FF000080", "names": ["x", "y"],
                                     "target": "Root/B", "peer": "../B", "targets": ["Root", null, "./Inner"],
                                     "onClick": {"target": "Root/B", "component": "Probe", "op": "Record", "arg": "ok"},
                                     "onEvents": [{"target": "../B", "component": "Probe", "op": "Record", "passValue": true}]}],
        "children": [{"name": "Inner"}]},
       {"name": "B", "tag": "ball", "components": [{"type": "Probe", "preset": "fastBody", "count": 5},
                                                   {"type": "Marker", "note": "b"}]},
       {"name": "C", "active": false, "components": [{"type": "Probe"}]},
       {"template": "Badge", "name": "Badge2", "position": [0, 0, 7]}
     ]}
  ]
})";

struct SceneLoaderFixture : ::testing::Test {
    // Has to stay above the loader: members are initialised in declaration order, and the loader's
    // initialiser reads the root folder from this one.
    assettest::TempAssets assets;
    Application app;
    SceneLoader loader{assets.root()};

    void SetUp() override {
        // Runs before each test of the fixture, so registering the same types repeatedly in one
        // process has to be harmless.
        assettest::registerTestTypes();
        assettest::hookLog().clear();
        // The index maps a scene name to the folder of its bundle. "Other" points at a folder that
        // is never written, which gives the tests a scene that is listed but whose bundle cannot
        // be opened.
        assets.write("bundles/index.json", R"({"scenes": {"Main": "test", "Other": "missing"}})");
        assets.write("bundles/test/bundle.json", kBundle);
        assets.write("bundles/test/templates/Badge.json", kBadge);
        // Comes after the writes, so the index and bundle are on disk no matter when the loader
        // first reads them.
        loader.install(app.scenes());
    }
    // The path follows from the index: "Main" belongs to bundle "test", so its file is
    // scenes/Main.json in that bundle's folder. Calling this again replaces the earlier text.
    void writeScene(const std::string& text) { assets.write("bundles/test/scenes/Main.json", text); }
};

TEST_F(SceneLoaderFixture, GoodFileBuildsTreeWithComponentsAndReferences) {
    writeScene(kGoodScene);
    // The message is evaluated only on failure, and the log may be empty even then, so front() is
    // guarded.
    ASSERT_TRUE(app.scenes().loadSceneNow("Main")) << (assets.logged.empty() ? "" : assets.logged.front());
    EXPECT_TRUE(assets.logged.empty());
    Scene* s = app.scenes().activeScene();
    ASSERT_EQ(s->name(), "Main");
    ASSERT_NE(AssetBundle::current(), nullptr);
    EXPECT_EQ(AssetBundle::current()->name(), "test");

    GameObject* root = s->findPath("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "base");
    EXPECT_EQ(root->transform().localScale(), Vector3(2, 2, 2));
    // Compared with a tolerance because an angle that goes through rotation arithmetic need not
    // come back as exactly 90.
    EXPECT_NEAR(root->transform().eulerAngles().y, 90, 1e-3);
    ASSERT_EQ(root->childCount(), 4u);
    EXPECT_EQ(root->child(0)->name(), "A");
    EXPECT_EQ(root->child(3)->name(), "Badge2") << "template instance renamed by its node";
    EXPECT_EQ(root->child(3)->transform().localPosition(), Vector3(0, 0, 7));
    ASSERT_NE(root->child(3)->getComponent<Marker>(), nullptr);
    EXPECT_EQ(root->child(3)->getComponent<Marker>()->note, "badge");

    auto* a = s->findPath("Root/A")->getComponent<Probe>();
    auto* b = s->findPath("Root/B")->getComponent<Probe>();
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(a->speed, 1.5f);
    EXPECT_EQ(a->count, 4);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->label, "hi");
    EXPECT_EQ(a->offset, Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(a->tint.r, 1.0f);
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, so 128 / 255, about
    // 0.502. The leading FF gives the red of 1.
    EXPECT_NEAR(a->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(a->names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(a->target, s->findPath("Root/B"));
    EXPECT_EQ(a->peer, b);
    // A null in the list keeps its place as a null pointer instead of being dropped, so the
    // indices still match those in the file.
    EXPECT_EQ(a->targets, (std::vector<GameObject*>{root, nullptr, s->findPath("Root/A/Inner")}));
    EXPECT_EQ(a->typeName(), "Probe");
    EXPECT_EQ(b->count, 5) << "the entry's own field wins over its preset";
    EXPECT_FLOAT_EQ(b->speed, 9.0f) << "preset field";
    EXPECT_EQ(s->findPath("Root/B")->getComponent<Marker>()->note, "b");

    // Hooks ran once the whole tree and its references existed, in hierarchy order; the
    // inactive object sleeps.
    EXPECT_TRUE(a->targetSetAtAwake);
    // Only Probes show up here: the Markers on B and Badge2 wake without adding a line, and Root
    // and Inner carry no component.
    EXPECT_EQ(assettest::hookLog(), (std::vector<std::string>{"A:awake", "B:awake"}));
    EXPECT_FALSE(s->findPath("Root/C")->activeSelf());

    // This binding has the stored argument "ok", so the text passed here must not reach B.
    a->onClick("ignored");
    ASSERT_EQ(a->onEvents.size(), 1u);
    a->onEvents[0]("typed text");
    EXPECT_EQ(b->received, (std::vector<std::string>{"ok", "typed text"}))
        << "stored argument, or the event's value for a passValue binding";
}

TEST_F(SceneLoaderFixture, BoundCallToDestroyedTargetDoesNothing) {
    writeScene(kGoodScene);
    ASSERT_TRUE(app.scenes().loadSceneNow("Main"));
    auto* a = app.scenes().activeScene()->findPath("Root/A")->getComponent<Probe>();
    GameObject::destroy(app.scenes().activeScene()->findPath("Root/B"));
    // The object has to be gone by the end of this frame. The assertion after it confirms that, so
    // the calls below really do meet a missing target.
    app.advance(1.0f / 60);
    ASSERT_EQ(app.scenes().activeScene()->findPath("Root/B"), nullptr);
    a->onClick("");
    a->onEvents[0]("x");
    // B's Probe no longer exists to be inspected, so getting here without a crash or an exception
    // is the result being tested.
    SUCCEED();
}

// A scene whose objects nest `depth` deep through "children".
std::string deepChildren(int depth) {
    // Depth 1 gives {"objects": [{"name": "n", "children": []}]}. The first loop opens one object
    // and one array per level, and the second closes them in the same number, so the text is valid
    // JSON at any depth and only its nesting can be refused.
    std::string s = R"({"objects": [)";
    for (int i = 0; i < depth; ++i)
        s += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i)
        s += "]}";
    return s + "]}";
}

// "1,1,...,1", `n` times.
std::string manyOnes(int n) {
    // Starts with one element so that no comma leads or trails: n = 3 gives "1,1,1". An n of 0
    // still gives "1".
    std::string s = "1";
    for (int i = 1; i < n; ++i)
        s += ",1";
    return s;
}

// The scene is an owned string because some cases are assembled at run time; the label and the
// expected parts are literals, so plain pointers to them stay valid.
struct BadCase {
    const char* label;
    std::string scene;
    std::vector<const char*> expect; // substrings of the error line
};

TEST_F(SceneLoaderFixture, BadFilesFailWithErrorNamingFileObjectAndField) {
    // Each scene has a single fault, so the first logged line must be about it. Positions count
    // from 1: in the out-of-range case, column 47 is where 1e400 begins, a number too large for a
    // double. Quoted input is cut after 40 characters: the huge preset shows "[", twenty 1s and
    // nineteen commas, then "...". The nesting case goes far past the limit of 128 levels, so the
    // parser has to stop early rather than follow the text down.
    const std::vector<BadCase> cases = {
        {"invalid JSON", R"({"objects": [ {"name": "A",, } ]})", {"Main.json: invalid JSON", "line 1"}},
        {"objects missing", R"({"name": "Main"})", {"Main.json: field \"objects\": missing field"}},
        {"name missing",
         R"({"objects": [{"name": "Root", "children": [{"tag": "x"}]}]})",
         {"object \"Root/children[0]\": field \"name\": missing field"}},
        {"unknown component",
         R"({"objects": [{"name": "Root", "components": [{"type": "Nope"}]}]})",
         {"object \"Root\"", "unknown component type \"Nope\""}},
        {"component type missing",
         R"({"objects": [{"name": "Root", "components": [{"speed": 1}]}]})",
         {"object \"Root\"", "components[0].type\": missing field"}},
        {"required component field",
         R"({"objects": [{"name": "R", "children": [{"name": "M", "components": [{"type": "Marker"}]}]}]})",
         {"object \"R/M\": component \"Marker\": field \"note\": missing field"}},
        {"broken reference",
         R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "target": "Root/Nobody"}]}]})",
         {"object \"Root\": component \"Probe\": field \"target\": no object at \"Root/Nobody\""}},
        {"reference lacks component",
         R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "peer": "X"}]}, {"name": "X"}]})",
         {"field \"peer\"", "lacks the referenced component"}},
        {"broken reference in list",
         R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "targets": ["Root", "Gone"]}]}]})",
         {"field \"targets\": no object at \"Gone\""}},
        {"wrong value type",
         R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "speed": "fast"}]}]})",
         {"component \"Probe\": field \"speed\": expected a number, got a string"}},
        {"non-integral int",
         R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "count": 1.5}]}]})",
         {"field \"count\": expected an integer"}},
        {"wrong transform type",
         R"({"objects": [{"name": "Root", "position": [1, 2]}]})",
         {"object \"Root\": field \"position\": expected [x, y, z]"}},
        {"wrong active type",
         R"({"objects": [{"name": "Root", "active": "yes"}]})",
         {"object \"Root\": field \"active\": expected true or false"}},
        {"misspelt object field",
         R"({"objects": [{"name": "Root", "postion": [1, 2, 3]}]})",
         {"field \"postion\": unknown object field"}},
        {"binding to unknown op",
         R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "onClick": {"target": "Root", "component": "Probe", "op": "Nope"}}]}]})",
         {"field \"onClick\"", "has no operation \"Nope\""}},
        {"binding lacks target",
         R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "onClick": {"component": "Probe", "op": "Record"}}]}]})",
         {"field \"onClick\": binding lacks \"target\""}},
        {"unknown template", R"({"objects": [{"template": "Ghost"}]})", {"unknown template \"Ghost\""}},
        {"unknown preset",
         R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "preset": "slow"}]}]})",
         {"object \"Root\"", "unknown preset \"slow\""}},
        {"scene name mismatch", R"({"name": "Other", "objects": []})", {"field \"name\": expected \"Main\""}},
        // Outside input at its worst: the line names the fault and shows no more than a start.
        {"number out of range",
         R"({"objects": [{"name": "Root", "position": [1, 1e400, 0]}]})",
         {"Main.json: invalid JSON: number out of range at line 1, column 47"}},
        {"children nested without end",
         deepChildren(100000),
         {"invalid JSON: nested deeper than 128 levels"}},
        {"huge field name",
         R"({"objects": [{"name": "Root", ")" + std::string(1'000'000, 'f') + R"(": 1}]})",
         {"field \"ffffffffffffffffffffffffffffffffffffffff...\": unknown object field"}},
        {"huge component type",
         R"({"objects": [{"name": "Root", "components": [{"type": ")" + std::string(1'000'000, 't') +
             R"("}]}]})",
         {"unknown component type \"tttttttttttttttttttttttttttttttttttttttt...\""}},
        {"huge reference",
         R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "target": "Root/)" +
             std::string(1'000'000, 'n') + R"("}]}]})",
         {"field \"target\": no object at \"Root/nnnnnnnn"}},
        {"huge preset value",
         R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "preset": [)" + manyOnes(100000) +
             R"(]}]}]})",
         {"unknown preset [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case starts from the same known state: an empty running scene and no current
        // bundle. The bundle file itself is good in all cases, so the null check below shows that
        // a bundle does not become current until its scene has been built as well.
        app.scenes().createEmptyScene("Before");
        AssetBundle::setCurrent(nullptr);
        assets.logged.clear();
        writeScene(c.scene);
        EXPECT_FALSE(app.scenes().loadSceneNow("Main"));
        EXPECT_EQ(app.scenes().activeSceneName(), "Before") << "a bad file leaves the running scene alone";
        EXPECT_EQ(AssetBundle::current(), nullptr) << "and the current bundle";
        // Fatal, because front() on an empty vector is undefined. It ends the whole test, so the
        // remaining cases are not run.
        ASSERT_FALSE(assets.logged.empty());
        const std::string& line = assets.logged.front();
        EXPECT_NE(line.find("scenes/Main.json"), std::string::npos) << line;
        // The printed line is capped at 400 characters, so that a failure in one of the
        // million-character cases does not flood the test output.
        for (const char* e : c.expect)
            EXPECT_NE(line.find(e), std::string::npos) << line.substr(0, 400) << "\n  wanted: " << e;
        // Several cases feed in names of a million characters; this bound fails if any of them is
        // echoed in full.
        EXPECT_LT(line.size(), 500u);
        // The log is cleared only in SetUp, so a hook that ran in an earlier case would fail this
        // check in every later one too.
        EXPECT_TRUE(assettest::hookLog().empty()) << "no hook of the discarded objects ran";
    }
}

TEST_F(SceneLoaderFixture, EveryErrorOfAFileIsReportedAtOnce) {
    // Three faults found in two passes. The unknown type of "One" and the bad scale of "Three"
    // show up while the objects are built; the missing target of "Two" shows up when references
    // are resolved afterwards. The order reported is therefore One, Three, Two, not the order in
    // the file.
    writeScene(R"({"objects": [
        {"name": "One", "components": [{"type": "Nope"}]},
        {"name": "Two", "components": [{"type": "Probe", "target": "Missing"}]},
        {"name": "Three", "scale": "big"}]})");
    EXPECT_FALSE(app.scenes().loadSceneNow("Main"));
    // Fatal, since the checks below index three entries.
    ASSERT_EQ(loader.lastErrors().size(), 3u);
    EXPECT_NE(loader.lastErrors()[0].find("\"One\""), std::string::npos);
    EXPECT_NE(loader.lastErrors()[1].find("\"Three\""), std::string::npos);
    EXPECT_NE(loader.lastErrors()[2].find("\"Two\""), std::string::npos)
        << "references are checked once the tree exists";
}

TEST_F(SceneLoaderFixture, SceneOutsideTheIndexOrWithABadBundleFails) {
    writeScene(kGoodScene);
    EXPECT_FALSE(app.scenes().loadSceneNow("Nowhere"));
    ASSERT_FALSE(assets.logged.empty());
    // Looks at the last line rather than the first because the log is not cleared between the
    // loads in this test, so the newest error is at the back.
    EXPECT_NE(assets.logged.back().find("\"Nowhere\": not listed"), std::string::npos)
        << assets.logged.back();
    // Unlike "Nowhere", this name is in the index. The failure comes one step later, on opening
    // the bundle the index points to.
    EXPECT_FALSE(app.scenes().loadSceneNow("Other"));
    EXPECT_NE(assets.logged.back().find("missing/bundle.json: cannot open"), std::string::npos)
        << assets.logged.back();

    // A good bundle stays current when a later scene's bundle turns out bad.
    ASSERT_TRUE(app.scenes().loadSceneNow("Main"));
    assets.write("bundles/index.json", R"({"scenes": {"Main": "test", "Broken": "broken"}})");
    assets.write("bundles/broken/bundle.json", R"({"name": "broken", "sprites": {"a": {"size": "big"}}})");
    // A second loader is made after the index is rewritten, so the test does not depend on the
    // first one noticing the change. Installing it on the same scene manager makes it serve the
    // next load.
    SceneLoader fresh{assets.root()};
    fresh.install(app.scenes());
    // The bundle fails on its own, since a sprite's size must be an array and here is a string. No
    // scene file is written for "Broken", and none is needed to reach this error.
    EXPECT_FALSE(app.scenes().loadSceneNow("Broken"));
    EXPECT_NE(assets.logged.back().find("field \"sprites.a.size\""), std::string::npos)
        << assets.logged.back();
    // Reading a bundle and making it current are separate steps, so the failed one never replaces
    // "test".
    EXPECT_EQ(AssetBundle::current()->name(), "test");
    EXPECT_EQ(app.scenes().activeSceneName(), "Main");
}

} // namespace
