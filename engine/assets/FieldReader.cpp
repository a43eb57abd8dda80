/*
 * Reads the JSON fields of one component as typed values. Plain getters answer at once: an absent
 * or null field gives the default, and a value of the wrong kind throws a LoadError that names the
 * place. References and bindings name other objects, so their form is checked at once but the
 * lookup is queued on the LoadContext and runs later. The queued work writes through the caller's
 * references, so those variables must stay alive and in place until it has run. A bound call
 * checks a token on its target before it acts.
 */
#include "engine/assets/FieldReader.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LoadContext.h"
#include "engine/scene/Component.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace engine {

namespace {

using json = nlohmann::json;

/// Rides on a bound call's target object so that a call made after the target is gone does nothing.
class BindingAnchor : public Component {
  public:
    // The only lasting strong reference to this token is here, so weak pointers to it expire when
    // the anchor is destroyed. The int's value is never read.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

// Reuses the object's anchor when it has one, so several bindings to one target share a single
// token.
std::weak_ptr<int> anchorOf(GameObject& g) {
    auto* a = g.getComponent<BindingAnchor>();
    if (!a) a = g.addComponent<BindingAnchor>();
    return a->alive;
}

const char* kindOf(const json& v) {
    switch (v.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a boolean";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    default:
        return "a number";
    }
}

bool finiteNumber(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

/// Reads n numbers from [a, b, ...] or {"x":, "y":, "z":, "w":}.
bool readNumbers(const json& v, std::size_t n, float* out) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (v.is_array()) {
        if (v.size() != n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!finiteNumber(v[i])) return false;
            out[i] = v[i].get<float>();
        }
        return true;
    }
    // names has four entries, so the object form works only for n up to 4. Keys beyond the first n
    // are ignored.
    if (v.is_object() && n <= 4) {
        for (std::size_t i = 0; i < n; ++i) {
            auto it = v.find(names[i]);
            if (it == v.end() || !finiteNumber(*it)) return false;
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts 7 or 9 characters, and the length test comes first so that the indexing below stays in
// range. "#FF8000" runs the loop for i = 0, 1, 2 and gives 255/255, 128/255 and 0/255, about (1,
// 0.502, 0), with alpha left at 1. Nine characters add a fourth round for alpha.
bool parseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

} // namespace

FieldReader::FieldReader(const nlohmann::json& fields, LoadContext& ctx, GameObject& owner)
    : fields_(fields), ctx_(ctx), owner_(owner) {}

// The single place where an explicit null is made equal to an absent key. The getters, has and the
// reference readers go through it, so null gives the default there too.
const nlohmann::json* FieldReader::field(const std::string& key) const {
    if (!fields_.is_object()) return nullptr;
    auto it = fields_.find(key);
    if (it == fields_.end() || it->is_null()) return nullptr;
    return &*it;
}

bool FieldReader::has(const std::string& key) const {
    return field(key) != nullptr;
}

// Always throws, so callers need no return after it, as at the end of getInt.
void FieldReader::fail(const std::string& key, const std::string& what) const {
    throw LoadError(ctx_.where(owner_.path(), key) + ": " + what);
}

float FieldReader::getFloat(const std::string& key, float def) const {
    const json* v = field(key);
    if (!v) return def;
    if (!finiteNumber(*v)) fail(key, std::string("expected a number, got ") + kindOf(*v));
    return v->get<float>();
}

int FieldReader::getInt(const std::string& key, int def) const {
    const json* v = field(key);
    if (!v) return def;
    if (v->is_number_integer()) {
        // Read as long long first, so that 3000000000 is reported as out of range instead of being
        // narrowed to int.
        auto i = v->get<long long>();
        if (i < INT32_MIN || i > INT32_MAX) fail(key, "integer out of range");
        return static_cast<int>(i);
    }
    if (finiteNumber(*v)) {
        double d = v->get<double>();
        // A whole number written as a float is accepted: 3.0 gives 3, while 2.5 is refused. The
        // range is tested before the cast, as casting a double that does not fit an int is
        // undefined.
        if (d == std::floor(d) && std::fabs(d) < 2147483647.0) return static_cast<int>(d);
        fail(key, "expected an integer, got " + v->dump());
    }
    fail(key, std::string("expected an integer, got ") + kindOf(*v));
}

bool FieldReader::getBool(const std::string& key, bool def) const {
    const json* v = field(key);
    if (!v) return def;
    if (!v->is_boolean()) fail(key, std::string("expected true or false, got ") + kindOf(*v));
    return v->get<bool>();
}

std::string FieldReader::getString(const std::string& key, const std::string& def) const {
    const json* v = field(key);
    if (!v) return def;
    if (!v->is_string()) fail(key, std::string("expected a string, got ") + kindOf(*v));
    return v->get<std::string>();
}

Vector2 FieldReader::getVector2(const std::string& key, Vector2 def) const {
    const json* v = field(key);
    if (!v) return def;
    float n[2];
    if (!readNumbers(*v, 2, n)) fail(key, "expected [x, y]");
    return {n[0], n[1]};
}

Vector3 FieldReader::getVector3(const std::string& key, Vector3 def) const {
    const json* v = field(key);
    if (!v) return def;
    float n[3];
    if (!readNumbers(*v, 3, n)) fail(key, "expected [x, y, z]");
    return {n[0], n[1], n[2]};
}

Quaternion FieldReader::getRotation(const std::string& key, Quaternion def) const {
    const json* v = field(key);
    if (!v) return def;
    float n[3];
    if (!readNumbers(*v, 3, n)) fail(key, "expected Euler angles [x, y, z] in degrees");
    return Quaternion::euler(n[0], n[1], n[2]);
}

Color FieldReader::getColor(const std::string& key, Color def) const {
    const json* v = field(key);
    if (!v) return def;
    if (v->is_string()) {
        Color c;
        if (!parseHexColor(v->get<std::string>(), c)) fail(key, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        return c;
    }
    float n[4] = {1, 1, 1, 1};
    // Tries three numbers, then four. A list of four fails the first try on its size, before
    // anything is written, and a list of three leaves n[3] at 1. The array test keeps out the
    // {"x": ...} form that readNumbers would accept for vectors.
    bool ok = v->is_array() && (readNumbers(*v, 3, n) || readNumbers(*v, 4, n));
    if (!ok) fail(key, "expected [r, g, b] or [r, g, b, a]");
    return {n[0], n[1], n[2], n[3]};
}

std::vector<std::string> FieldReader::getStringList(const std::string& key) const {
    const json* v = field(key);
    std::vector<std::string> out;
    if (!v) return out;
    if (!v->is_array()) fail(key, std::string("expected a list of strings, got ") + kindOf(*v));
    for (const auto& e : *v) {
        if (!e.is_string()) fail(key, std::string("expected a list of strings, found ") + kindOf(e));
        out.push_back(e.get<std::string>());
    }
    return out;
}

std::vector<float> FieldReader::getFloatList(const std::string& key) const {
    const json* v = field(key);
    std::vector<float> out;
    if (!v) return out;
    if (!v->is_array()) fail(key, std::string("expected a list of numbers, got ") + kindOf(*v));
    for (const auto& e : *v) {
        if (!finiteNumber(e)) fail(key, std::string("expected a list of numbers, found ") + kindOf(e));
        out.push_back(e.get<float>());
    }
    return out;
}

float FieldReader::requireFloat(const std::string& key) const {
    // has is false for null as well, so an explicit null counts as missing and the 0 passed below
    // is never returned.
    if (!has(key)) fail(key, "missing field");
    return getFloat(key, 0);
}

std::string FieldReader::requireString(const std::string& key) const {
    if (!has(key)) fail(key, "missing field");
    return getString(key);
}

Vector3 FieldReader::requireVector3(const std::string& key) const {
    if (!has(key)) fail(key, "missing field");
    return getVector3(key, {});
}

void FieldReader::ref(const std::string& key, GameObject*& out) {
    refResolved(
        key, [&out](GameObject* g) { out = g; }, [](GameObject*) { return true; });
}

void FieldReader::refResolved(const std::string& key, std::function<void(GameObject*)> set,
                              std::function<bool(GameObject*)> check) {
    // An absent field calls set with null right away. Otherwise set runs later from the queued
    // work, and only after the path was found and check accepted the object; a failure there
    // throws when the queue runs, not from this call.
    const json* v = field(key);
    if (!v) {
        set(nullptr);
        return;
    }
    if (!v->is_string()) fail(key, std::string("expected an object path, got ") + kindOf(*v));
    std::string path = v->get<std::string>();
    std::string where = ctx_.where(owner_.path(), key);
    // Local copies let the lambda capture by value without holding this reader, which may be gone
    // by then. The owner is captured as a pointer and must still exist.
    LoadContext ctx = ctx_;
    GameObject* owner = &owner_;
    ctx_.defer([=]() {
        GameObject* g = ctx.resolve(path, *owner);
        if (!g) throw LoadError(where + ": no object at \"" + path + "\"");
        if (!check(g)) throw LoadError(where + ": object \"" + path + "\" lacks the referenced component");
        set(g);
    });
}

void FieldReader::refList(const std::string& key, std::vector<GameObject*>& out) {
    refListResolved(key, [&out](std::vector<GameObject*> gs) { out = std::move(gs); });
}

void FieldReader::refListResolved(const std::string& key, std::function<void(std::vector<GameObject*>)> set) {
    const json* v = field(key);
    if (!v) {
        set({});
        return;
    }
    if (!v->is_array()) fail(key, std::string("expected a list of object paths, got ") + kindOf(*v));
    std::vector<std::string> paths;
    for (const auto& e : *v) {
        if (e.is_null())
            paths.emplace_back();
        else if (e.is_string())
            paths.push_back(e.get<std::string>());
        else
            fail(key, std::string("expected a list of object paths, found ") + kindOf(e));
    }
    std::string where = ctx_.where(owner_.path(), key);
    LoadContext ctx = ctx_;
    GameObject* owner = &owner_;
    // set is called once with the whole list, after each path has been resolved, so one bad path
    // means that nothing is set.
    ctx_.defer([=]() {
        std::vector<GameObject*> gs;
        for (const auto& p : paths) {
            if (p.empty()) {
                gs.push_back(nullptr);
                continue;
            }
            GameObject* g = ctx.resolve(p, *owner);
            if (!g) throw LoadError(where + ": no object at \"" + p + "\"");
            gs.push_back(g);
        }
        set(std::move(gs));
    });
}

namespace {

struct BindingSpec {
    std::string target, component, op, arg;
    bool passValue = false;
};

/// Reads one binding object; returns an error text or "".
std::string readBinding(const json& b, BindingSpec& out) {
    if (!b.is_object()) return std::string("expected a binding object, got ") + kindOf(b);
    // Copies one text field into dst. An absent or null optional field leaves dst empty. Numbers
    // are taken only for the optional arg and turned into text, so 5 becomes "5" and 2.5 becomes
    // "2.5".
    auto str = [&](const char* k, std::string& dst, bool required) -> std::string {
        auto it = b.find(k);
        if (it == b.end() || it->is_null()) return required ? std::string("binding lacks \"") + k + "\"" : "";
        if (it->is_string())
            dst = it->get<std::string>();
        else if (it->is_number() && !required)
            dst = it->is_number_integer() ? std::to_string(it->get<long long>()) : it->dump();
        else
            return std::string("binding \"") + k + "\" must be a string";
        return "";
    };
    // The four calls all run, in this order, before the loop starts, so the error returned is the
    // first in the order target, component, op, arg.
    for (auto e : {str("target", out.target, true), str("component", out.component, true),
                   str("op", out.op, true), str("arg", out.arg, false)})
        if (!e.empty()) return e;
    if (auto it = b.find("passValue"); it != b.end()) {
        if (!it->is_boolean()) return "binding \"passValue\" must be true or false";
        out.passValue = it->get<bool>();
    }
    return "";
}

} // namespace

namespace {

/// Resolves a binding once the tree exists and hands the finished call to `set`.
void deferBinding(LoadContext& ctx, std::string where, GameObject* owner, BindingSpec spec,
                  std::function<void(BoundCall)> set) {
    LoadContext c = ctx;
    ctx.defer([c, where, owner, spec, set]() {
        GameObject* g = c.resolve(spec.target, *owner);
        if (!g) throw LoadError(where + ": binding target \"" + spec.target + "\" not found");
        Component* comp = nullptr;
        // When several components share the type name, the first one in the list is bound.
        for (auto& each : g->components())
            if (each->typeName() == spec.component) {
                comp = each.get();
                break;
            }
        if (!comp)
            throw LoadError(where + ": object \"" + spec.target + "\" has no component \"" + spec.component +
                            "\"");
        // Operations must be registered before the queued work runs. Looking them up here makes an
        // unknown name fail while loading instead of when the call is made.
        const auto* op = ComponentRegistry::instance().operation(spec.component, spec.op);
        if (!op)
            throw LoadError(where + ": component \"" + spec.component + "\" has no operation \"" + spec.op +
                            "\"");
        // Taken after the loop above, since anchorOf may add a component to the object whose list
        // was being walked.
        std::weak_ptr<int> alive = anchorOf(*g);
        ComponentRegistry::Operation fn = *op;
        set([alive, comp, fn, arg = spec.arg, passValue = spec.passValue](const std::string& value) {
            if (alive.expired()) return; // the target was destroyed: nothing to act on
            fn(*comp, passValue ? value : arg);
        });
    });
}

} // namespace

void FieldReader::binding(const std::string& key, BoundCall& out) {
    // Cleared first, so an absent field leaves no old call behind, and out stays empty until the
    // queued work fills it.
    out = nullptr;
    const json* v = field(key);
    if (!v) return;
    BindingSpec spec;
    if (auto e = readBinding(*v, spec); !e.empty()) fail(key, e);
    deferBinding(ctx_, ctx_.where(owner_.path(), key), &owner_, spec,
                 [&out](BoundCall c) { out = std::move(c); });
}

void FieldReader::bindingList(const std::string& key, std::vector<BoundCall>& out) {
    out.clear();
    const json* v = field(key);
    if (!v) return;
    if (!v->is_array()) fail(key, std::string("expected a list of bindings, got ") + kindOf(*v));
    // Sized before anything is queued, so each queued call can fill its own index. The vector must
    // not be shrunk or moved until then. Errors name the element, for example "onClick[1]".
    out.resize(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        BindingSpec spec;
        std::string at = key + "[" + std::to_string(i) + "]";
        if (auto e = readBinding((*v)[i], spec); !e.empty()) fail(at, e);
        deferBinding(ctx_, ctx_.where(owner_.path(), at), &owner_, spec,
                     [&out, i](BoundCall c) { out[i] = std::move(c); });
    }
}

} // namespace engine
