/*
 * Loads a bundle folder into tables of assets and answers lookups by name from them. Loading reads
 * bundle.json and passes it to parse, which fills the tables through Reader; a bad value becomes
 * an error line and a false result, so one pass can report errors from several sections. A bundle
 * with errors is dropped whole, and the caller gets null. The current bundle sits in one static
 * slot that starts out null and owns a share of it, while lookups hand out raw pointers that do
 * not keep the bundle alive.
 */
#include "engine/assets/AssetBundle.h"

#include "engine/assets/AssetLog.h"
#include "engine/assets/AssetRoot.h"
#include "engine/assets/JsonFile.h"
#include "engine/audio/AudioClipLibrary.h"

#include <cmath>

namespace engine {

namespace {

using json = nlohmann::json;

std::shared_ptr<AssetBundle>& currentSlot() {
    static std::shared_ptr<AssetBundle> c;
    return c;
}

/// Typed reads of bundle.json entries; each failure adds "file: field "a.b.c": what" and returns false.
struct Reader {
    const std::string& file;
    std::vector<std::string>& errors;

    bool fail(const std::string& field, const std::string& what) {
        errors.push_back(file + ": field \"" + field + "\": " + what);
        return false;
    }
    bool number(const json& v, const std::string& field, float& out) {
        if (!v.is_number() || !std::isfinite(v.get<double>())) return fail(field, "expected a number");
        out = v.get<float>();
        return true;
    }
    bool string(const json& v, const std::string& field, std::string& out) {
        if (!v.is_string()) return fail(field, "expected a string");
        out = v.get<std::string>();
        return true;
    }
    bool boolean(const json& v, const std::string& field, bool& out) {
        if (!v.is_boolean()) return fail(field, "expected true or false");
        out = v.get<bool>();
        return true;
    }
    bool color(const json& v, const std::string& field, Color& out) {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4))
            return fail(field, "expected [r, g, b] or [r, g, b, a]");
        // Alpha starts at 1, so [0.2, 0.4, 0.6] gives (0.2, 0.4, 0.6, 1). Reading into c first
        // leaves out unchanged when a later channel is bad.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!number(v[i], field + "[" + std::to_string(i) + "]", c[i])) return false;
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    bool vec2(const json& v, const std::string& field, Vector2& out) {
        if (!v.is_array() || v.size() != 2) return fail(field, "expected [x, y]");
        return number(v[0], field + "[0]", out.x) && number(v[1], field + "[1]", out.y);
    }
    /// Walks {"name": {...}} calling fn(name, entry, fieldPath) for each entry that is an object.
    template <class Fn> bool table(const json& root, const char* key, Fn&& fn) {
        auto it = root.find(key);
        if (it == root.end()) return true;
        if (!it->is_object()) return fail(key, "expected an object of name -> entry");
        bool ok = true;
        for (const auto& [name, entry] : it->items()) {
            std::string at = std::string(key) + "." + name;
            if (!entry.is_object()) {
                // fail stands left of && so that it runs even when ok is already false; the other
                // way round, only the first bad entry would be reported. The call of fn below
                // follows the same rule.
                ok = fail(at, "expected an object") && ok;
                continue;
            }
            ok = fn(name, entry, at) && ok;
        }
        return ok;
    }
    // Appends to out and stops at the first element that is not a string, naming its index as in
    // "scenes[2]". A missing key adds nothing and counts as success.
    bool names(const json& root, const char* key, std::vector<std::string>& out) {
        auto it = root.find(key);
        if (it == root.end()) return true;
        if (!it->is_array()) return fail(key, "expected a list of names");
        for (std::size_t i = 0; i < it->size(); ++i) {
            std::string n;
            if (!string((*it)[i], std::string(key) + "[" + std::to_string(i) + "]", n)) return false;
            out.push_back(n);
        }
        return true;
    }
};

} // namespace

std::shared_ptr<AssetBundle> AssetBundle::load(const std::filesystem::path& folder,
                                               std::vector<std::string>* errors) {
    std::vector<std::string> local;
    std::vector<std::string>& errs = errors ? *errors : local;
    // The caller's list may already hold errors from earlier loads, so only a change from this
    // size counts against this bundle: with 2 lines on entry, a good load leaves 2.
    const std::size_t before = errs.size();
    auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle());
    // parse builds the template paths from folder_, so it must be set first.
    bundle->folder_ = folder;
    const std::string file = (folder / "bundle.json").string();
    json j;
    bool ok = readJsonFile(file, j, errs) && bundle->parse(j, file, errs);
    // The count is compared as well as ok, so an error line added by a step that still reported
    // success also rejects the bundle.
    if (!ok || errs.size() != before) {
        if (!errors)
            for (const auto& e : local)
                AssetLog::error(e);
        return nullptr;
    }
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::loadNamed(const std::string& name,
                                                    std::vector<std::string>* errors) {
    // The name becomes one folder under bundles, so an empty name, a slash or two dots in a row
    // are refused. The dots are searched for anywhere, so "a..b" is refused too.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        std::string e = "bundle \"" + name + "\": not a bundle name";
        if (errors)
            errors->push_back(e);
        else
            AssetLog::error(e);
        return nullptr;
    }
    return load(assetsRoot() / "bundles" / name, errors);
}

// The raw pointer holds no share of the bundle: after setCurrent replaces it, the pointer is valid
// only while someone else owns that bundle. Use currentShared to keep a bundle across a switch.
AssetBundle* AssetBundle::current() {
    return currentSlot().get();
}
std::shared_ptr<AssetBundle> AssetBundle::currentShared() {
    return currentSlot();
}
// Moves the bundle into the slot, which gives up the slot's share of the previous one. Null
// empties the slot and defines no clips; lengths defined for an earlier bundle are not withdrawn
// here.
void AssetBundle::setCurrent(std::shared_ptr<AssetBundle> bundle) {
    // Audio sources look their clips up by name when they are read.
    if (bundle)
        for (const auto& [name, clip] : bundle->audioClips_)
            AudioClipLibrary::instance().define(name, clip.length);
    currentSlot() = std::move(bundle);
}

// A bad top level or name ends parsing at once, but after that each section is read whatever the
// earlier ones returned. This is why the calls below stand left of "&& ok". Within one sprite,
// material, clip or animator the first bad field ends the reading, and that entry is not stored.
bool AssetBundle::parse(const json& j, const std::string& file, std::vector<std::string>& errors) {
    Reader r{file, errors};
    if (!j.is_object()) return r.fail("(top)", "expected an object");
    auto n = j.find("name");
    if (n == j.end()) return r.fail("name", "missing field");
    // Must come before the sprites, whose paths are built from name_: bundle "table" with sprite
    // "ball" gives "table:ball".
    if (!r.string(*n, "name", name_)) return false;

    bool ok = true;
    ok = r.table(j, "sprites", [&](const std::string& name, const json& e, const std::string& at) {
        SpriteAsset s;
        s.name = name;
        s.path = name_ + ":" + name;
        // The contains test guards e["size"], since operator[] on a const json needs the key to
        // exist. An absent field keeps the default of SpriteAsset, here 100 by 100, but an
        // explicit null counts as present and fails.
        if (e.contains("size") && !r.vec2(e["size"], at + ".size", s.size)) return false;
        if (e.contains("color") && !r.color(e["color"], at + ".color", s.color)) return false;
        if (e.contains("image") && !r.string(e["image"], at + ".image", s.image)) return false;
        sprites_[name] = s;
        return true;
    }) && ok;
    ok = r.table(j, "materials", [&](const std::string& name, const json& e, const std::string& at) {
        MaterialAsset m;
        m.name = name;
        if (e.contains("color") && !r.color(e["color"], at + ".color", m.color)) return false;
        if (e.contains("shader") && !r.string(e["shader"], at + ".shader", m.shader)) return false;
        if (e.contains("texture") && !r.string(e["texture"], at + ".texture", m.texture)) return false;
        if (auto p = e.find("params"); p != e.end()) {
            if (!p->is_object()) return r.fail(at + ".params", "expected an object of name -> number");
            // m.params[k] adds the entry before the number is checked; on failure the local m is
            // dropped with it.
            for (const auto& [k, v] : p->items())
                if (!r.number(v, at + ".params." + k, m.params[k])) return false;
        }
        materials_[name] = m;
        return true;
    }) && ok;
    ok = r.table(j, "audioClips", [&](const std::string& name, const json& e, const std::string& at) {
        AudioClipAsset c;
        c.name = name;
        // Unlike the optional fields, length must be present, so the 0 in AudioClipAsset never
        // stands in for a missing one. Animation clips follow the same rule.
        if (!e.contains("length")) return r.fail(at + ".length", "missing field");
        if (!r.number(e["length"], at + ".length", c.length)) return false;
        if (e.contains("file") && !r.string(e["file"], at + ".file", c.file)) return false;
        audioClips_[name] = c;
        return true;
    }) && ok;
    ok = r.table(j, "animationClips", [&](const std::string& name, const json& e, const std::string& at) {
        AnimationClipAsset c;
        c.name = name;
        if (!e.contains("length")) return r.fail(at + ".length", "missing field");
        if (!r.number(e["length"], at + ".length", c.length)) return false;
        if (e.contains("loop") && !r.boolean(e["loop"], at + ".loop", c.loop)) return false;
        animationClips_[name] = c;
        return true;
    }) && ok;
    ok = r.table(j, "animators", [&](const std::string& name, const json& e, const std::string& at) {
        AnimatorControllerAsset a;
        a.name = name;
        if (auto p = e.find("parameters"); p != e.end()) {
            if (!p->is_object()) return r.fail(at + ".parameters", "expected an object of name -> kind");
            for (const auto& [k, v] : p->items()) {
                std::string kind;
                if (!r.string(v, at + ".parameters." + k, kind)) return false;
                if (kind != "bool" && kind != "trigger" && kind != "int" && kind != "float")
                    return r.fail(at + ".parameters." + k, "kind is bool, trigger, int or float");
                a.parameters[k] = kind;
            }
        }
        if (!r.names(e, "states", a.states)) return false;
        if (e.contains("defaultState") && !r.string(e["defaultState"], at + ".defaultState", a.defaultState))
            return false;
        animators_[name] = a;
        return true;
    }) && ok;
    // Presets stay raw JSON: table checks that each is an object, but the fields inside are not
    // looked at here.
    ok = r.table(j, "presets", [&](const std::string& name, const json& e, const std::string&) {
        presets_[name] = e;
        return true;
    }) && ok;
    ok = r.names(j, "scenes", scenes_) && ok;

    std::vector<std::string> templateNames;
    ok = r.names(j, "templates", templateNames) && ok;
    for (const auto& t : templateNames) {
        if (t.empty() || t.find('/') != std::string::npos || t.find("..") != std::string::npos) {
            ok = r.fail("templates", "\"" + t + "\" is not a template name");
            continue;
        }
        // For "bumper" this reads templates/bumper.json in the bundle folder. A template that
        // fails does not stop the ones after it from loading.
        auto tpl = Template::fromFile(t, (folder_ / "templates" / (t + ".json")).string(), errors);
        if (!tpl) {
            ok = false;
            continue;
        }
        templates_[t] = std::move(tpl);
    }
    for (const auto& [key, value] : j.items()) {
        (void)value;
        // A new top-level section must be added to this list too, or bundles that use it are
        // rejected.
        static const char* known[] = {"name",      "sprites", "materials", "audioClips", "animationClips",
                                      "animators", "presets", "scenes",    "templates"};
        // Keys that start with an underscore, such as "_note", are passed over without an error.
        bool isKnown = key.starts_with("_");
        for (auto* k : known)
            isKnown = isKnown || key == k;
        if (!isKnown) ok = r.fail(key, "unknown bundle field") && ok;
    }
    return ok;
}

// Uses find because operator[] would insert missing names and cannot be called on a const map. The
// result points at the value inside the map, so it stays valid only while that entry exists.
template <class M> static auto lookup(const M& m, const std::string& name) -> const typename M::mapped_type* {
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

const SpriteAsset* AssetBundle::sprite(const std::string& name) const {
    return lookup(sprites_, name);
}
const MaterialAsset* AssetBundle::material(const std::string& name) const {
    return lookup(materials_, name);
}
const AudioClipAsset* AssetBundle::audioClip(const std::string& name) const {
    return lookup(audioClips_, name);
}
const AnimationClipAsset* AssetBundle::animationClip(const std::string& name) const {
    return lookup(animationClips_, name);
}
const AnimatorControllerAsset* AssetBundle::animatorController(const std::string& name) const {
    return lookup(animators_, name);
}
// Does not use lookup, which would return a pointer to the shared_ptr in the map instead of to the
// Template it owns.
const Template* AssetBundle::getTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}
const nlohmann::json* AssetBundle::preset(const std::string& name) const {
    return lookup(presets_, name);
}

// Only scenes listed in bundle.json get a path, and whether the file exists is not checked here.
std::filesystem::path AssetBundle::scenePath(const std::string& scene) const {
    for (const auto& s : scenes_)
        if (s == scene) return folder_ / "scenes" / (scene + ".json");
    return {};
}

GameObject* AssetBundle::instantiate(const std::string& name, GameObject* parent) const {
    const Template* t = getTemplate(name);
    return t ? t->instantiate(parent, this) : nullptr;
}

} // namespace engine
