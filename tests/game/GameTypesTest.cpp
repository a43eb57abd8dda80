// The bundles name component types and operations as text; each one must have code behind it.
#include "game/GameTypes.h"
#include "engine/assets/AssetRoot.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Sets fold repeated names together, so a type used in many scenes is checked once. The first two
// members drive the checks, and the third only supplies the place shown in a failure message.
struct Named {
    std::set<std::string> types;                       // "Ball"
    std::set<std::pair<std::string, std::string>> ops; // ("PlayingUI", "OnClickBtn")
    std::set<std::string> where;                       // "Ball in bundles/pool/scenes/Pool.json"
};

// A component entry is an object with a "type" inside a "components" array; a binding is any object
// with a "component" and an "op" (buttons, triggers, sliders, animation events).
void scan(const json& j, bool inComponents, const std::string& file, Named& out) {
    if (j.is_object()) {
        // The flag passes unchanged through arrays but is set anew for each object member. In
        // {"components":[{"type":"Ball","shape":{"type":"x"}}]} the array gets true and "Ball" is
        // taken, while "shape" gets false and "x" is left out.
        if (auto t = j.find("type"); inComponents && t != j.end() && t->is_string()) {
            out.types.insert(t->get<std::string>());
            out.where.insert(t->get<std::string>() + " in " + file);
        }
        auto c = j.find("component"), o = j.find("op");
        if (c != j.end() && o != j.end() && c->is_string() && o->is_string()) {
            out.ops.emplace(c->get<std::string>(), o->get<std::string>());
            out.where.insert(c->get<std::string>() + "." + o->get<std::string>() + " in " + file);
        }
        // The walk goes on below an object that already matched, so bindings nested inside a
        // component are found too.
        for (const auto& [key, value] : j.items())
            scan(value, key == "components", file, out);
    } else if (j.is_array()) {
        for (const auto& value : j)
            scan(value, inComponents, file, out);
    }
}

Named namedInAssets() {
    Named out;
    const fs::path root = engine::assetsRoot();
    for (const char* folder : {"bundles", "resources"}) {
        // A missing folder makes the iterator throw, which fails the test instead of passing with
        // nothing scanned.
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            // The false argument turns parse exceptions off. A broken file comes back as a
            // discarded value, is reported by name, and the remaining files are still read.
            const json j = json::parse(in, nullptr, false);
            const std::string file = fs::relative(entry.path(), root).string();
            EXPECT_FALSE(j.is_discarded()) << file << " is not JSON";
            if (!j.is_discarded()) scan(j, false, file, out);
        }
    }
    return out;
}

std::string whereNamed(const Named& n, const std::string& what) {
    // Including " in " in the prefix stops "Ball" from matching an entry for a longer name such as
    // "BallRack". The set is sorted, so the first match in text order is returned even if several
    // files use the name.
    for (const auto& w : n.where)
        if (w.rfind(what + " in ", 0) == 0) return w;
    return what;
}

TEST(GameTypes, EveryComponentTypeAndOperationTheBundlesNameIsRegistered) {
    // Both registrations have to come before the lookups, since bundles may name engine and game
    // types alike.
    engine::registerEngineTypes();
    game::registerGameTypes(engine::ComponentRegistry::instance());
    const auto& registry = engine::ComponentRegistry::instance();
    const Named named = namedInAssets();

    // The scan itself must see the scene: a scan that finds nothing proves nothing.
    ASSERT_TRUE(named.types.count("GamePlayController"))
        << "no component types found under " << engine::assetsRoot();
    ASSERT_TRUE(named.ops.count({"PlayingUI", "OnClickBtn"}))
        << "no bindings found under " << engine::assetsRoot();

    for (const auto& type : named.types)
        EXPECT_TRUE(registry.has(type)) << "unregistered component type: " << whereNamed(named, type);
    for (const auto& [type, op] : named.ops)
        EXPECT_NE(registry.operation(type, op), nullptr)
            << "unregistered operation: " << whereNamed(named, type + "." + op);
}

TEST(GameTypes, RegisteringTheGameAgainChangesNothing) {
    engine::registerEngineTypes();
    auto& registry = engine::ComponentRegistry::instance();
    game::registerGameTypes(registry);
    // The registry is one shared instance and other cases register into it as well, so a repeated
    // call must be harmless in whatever order the tests run.
    EXPECT_NO_THROW(game::registerGameTypes(registry));
    EXPECT_NO_THROW(engine::registerEngineTypes());
    EXPECT_TRUE(registry.has("GamePlayController"));
}

} // namespace
