/*
 * Finds the component types that scene files mention and registers an empty component for each one
 * the registry lacks. The JSON files are scanned first, collecting type names and the operations
 * bound to them, and only then is the registry consulted. Types the game provides must therefore
 * be registered before this runs.
 */
#include "apps/desktop/SceneStubs.h"

#include "engine/assets/AssetRoot.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/Component.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace desktop {

namespace {

using nlohmann::json;

/// Holds a place in the tree; its fields stay unread.
class StandInComponent : public engine::Component {};

// The flag marks objects directly inside a "components" value. Arrays pass it on, objects reset
// it, so in {"components":[{"type":"A","shape":{"type":"B"}}]} only A is taken. Operation bindings
// are picked up at any depth.
void scan(const json& j, bool inComponents, std::set<std::string>& types,
          std::map<std::string, std::set<std::string>>& ops) {
    if (j.is_object()) {
        if (inComponents)
            if (auto t = j.find("type"); t != j.end() && t->is_string()) types.insert(t->get<std::string>());
        auto c = j.find("component"), o = j.find("op");
        if (c != j.end() && o != j.end() && c->is_string() && o->is_string())
            ops[c->get<std::string>()].insert(o->get<std::string>());
        for (auto& [k, v] : j.items())
            scan(v, k == "components", types, ops);
    } else if (j.is_array()) {
        for (auto& v : j)
            scan(v, inComponents, types, ops);
    }
}

} // namespace

std::vector<std::filesystem::path> sceneSourceFolders(const std::string& sceneName) {
    std::vector<std::filesystem::path> out;
    engine::SceneLoader loader;
    std::string bundle = loader.bundleOf(sceneName);
    // A scene without a bundle is looked for in the resources folder alone.
    if (!bundle.empty()) out.push_back(engine::assetsRoot() / "bundles" / bundle);
    out.push_back(engine::assetsRoot() / "resources");
    return out;
}

std::vector<std::string> standInForUnknownComponents(const std::vector<std::filesystem::path>& folders) {
    std::set<std::string> types;
    std::map<std::string, std::set<std::string>> ops;
    for (const auto& folder : folders) {
        std::error_code ec;
        // A missing folder is skipped, and an error while walking one ends that folder's scan but
        // not the others.
        if (!std::filesystem::is_directory(folder, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            // A file that does not parse (or nests past the loader's limit) is the loader's to report.
            json j;
            std::vector<std::string> ignored;
            if (engine::readJsonFile(it->path().string(), j, ignored)) scan(j, false, types, ops);
        }
    }
    auto& reg = engine::ComponentRegistry::instance();
    std::vector<std::string> stood;
    for (const std::string& t : types) {
        if (reg.has(t)) continue;
        reg.add<StandInComponent>(t);
        // A type without bindings gets an empty set here, hence no operations.
        for (const std::string& op : ops[t])
            reg.addOperation(t, op, [](engine::Component&, const std::string&) {});
        stood.push_back(t);
    }
    return stood;
}

} // namespace desktop
