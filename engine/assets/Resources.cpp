/*
 * Loads templates and sprites from the resources folder on first use and keeps them in one
 * process-wide cache. A template is read from its own file per path, while the first sprite lookup
 * reads all of sprites.json at once. Failures are logged when a file is read and the outcome is
 * cached too, so a bad file costs one read and one set of messages until clearCache().
 */
#include "engine/assets/Resources.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLog.h"
#include "engine/assets/AssetRoot.h"
#include "engine/assets/JsonFile.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace engine {

namespace {

struct Cache {
    std::map<std::string, std::shared_ptr<Template>> templates; // null entry: known missing or bad
    std::optional<std::map<std::string, SpriteAsset>> sprites;
};

Cache& cache() {
    static Cache c;
    return c;
}

// The ".." test also matches inside a name, so "a..b" is refused along with "../a".
bool safePath(const std::string& p) {
    return !p.empty() && p.front() != '/' && p.find("..") == std::string::npos &&
           p.find('\\') == std::string::npos;
}

// Accepts exactly n numbers, or 4 where n is 3. out needs room for 4 and can be partly written
// when the result is false. Absent elements keep the caller's value: a color of [0.5, 0.5, 0.5]
// leaves alpha at its preset 1.
bool readNumbers(const nlohmann::json& v, std::size_t n, float* out) {
    if (!v.is_array() || v.size() < n) return false;
    for (std::size_t i = 0; i < v.size() && i < 4; ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return false;
        out[i] = v[i].get<float>();
    }
    return v.size() == n || (n == 3 && v.size() == 4);
}

std::map<std::string, SpriteAsset> loadSprites() {
    std::map<std::string, SpriteAsset> out;
    const auto file = (assetsRoot() / "resources" / "sprites.json").string();
    // A missing file means no sprites and logs nothing.
    if (!std::filesystem::exists(file)) return out;
    nlohmann::json j;
    std::vector<std::string> errors;
    if (readJsonFile(file, j, errors) && !j.is_object())
        errors.push_back(file + ": expected an object of path -> sprite");
    // Errors at this point concern the whole file; those added inside the loop drop just their own
    // entry.
    if (errors.empty()) {
        for (const auto& [path, e] : j.items()) {
            if (path.starts_with("_")) continue;
            SpriteAsset s;
            s.path = path;
            auto slash = path.rfind('/');
            s.name = slash == std::string::npos ? path : path.substr(slash + 1);
            float v[4] = {1, 1, 1, 1};
            if (!e.is_object()) {
                errors.push_back(file + ": field \"" + path + "\": expected an object");
                continue;
            }
            if (e.contains("size")) {
                if (!readNumbers(e["size"], 2, v)) {
                    errors.push_back(file + ": field \"" + path + ".size\": expected [x, y]");
                    continue;
                }
                s.size = {v[0], v[1]};
            }
            if (e.contains("color")) {
                float c[4] = {1, 1, 1, 1};
                if (!readNumbers(e["color"], 3, c)) {
                    errors.push_back(file + ": field \"" + path +
                                     ".color\": expected [r, g, b] or [r, g, b, a]");
                    continue;
                }
                s.color = Color(c[0], c[1], c[2], c[3]);
            }
            if (e.contains("image") && e["image"].is_string()) s.image = e["image"].get<std::string>();
            out[path] = s;
        }
    }
    for (const auto& e : errors)
        AssetLog::error(e);
    return out;
}

} // namespace

const Template* Resources::loadTemplate(const std::string& path) {
    if (!safePath(path)) return nullptr;
    auto& c = cache();
    if (auto it = c.templates.find(path); it != c.templates.end()) return it->second.get();
    const auto file = assetsRoot() / "resources" / (path + ".json");
    std::shared_ptr<Template> t;
    if (std::filesystem::exists(file)) {
        std::vector<std::string> errors;
        // For a path without '/', rfind() gives npos and adding 1 wraps to 0, so the whole path
        // becomes the name.
        t = Template::fromFile(path.substr(path.rfind('/') + 1), file.string(), errors);
        for (const auto& e : errors)
            AssetLog::error(e);
    }
    c.templates[path] = t;
    return t.get();
}

const SpriteAsset* Resources::loadSprite(const std::string& path) {
    auto& c = cache();
    if (!c.sprites) c.sprites = loadSprites();
    auto it = c.sprites->find(path);
    return it == c.sprites->end() ? nullptr : &it->second;
}

GameObject* Resources::instantiate(const std::string& path, GameObject* parent) {
    const Template* t = loadTemplate(path);
    return t ? t->instantiate(parent, AssetBundle::current()) : nullptr;
}

// Pointers handed out by loadTemplate() and loadSprite() point to what the cache holds and must
// not be used after this.
void Resources::clearCache() {
    cache() = Cache{};
}

} // namespace engine
