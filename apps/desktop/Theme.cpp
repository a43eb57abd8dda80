/*
 * Parses the JSON theme into look tables and answers lookups on them. load() reads the whole file
 * and hands the text to parse(), which fills a fresh Theme and replaces this one only when every
 * section has been read. Balls are read first, because looks in the other sections may refer to
 * them by name. The read helpers throw at the first problem, with the place in the message, and
 * parse() turns that into its error string. Unknown sections, look fields and shapes are errors,
 * so a misspelt name is reported.
 */
#include "apps/desktop/Theme.h"

#include "engine/assets/AssetRoot.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace desktop {

namespace {

using nlohmann::json;

// Carries a finished message that already names the place; parse() passes it on as it stands, but
// puts `where` in front of the JSON library's messages.
struct ThemeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns the two hex digits at `at` into 0..1: "80" is 8 * 16 + 0 = 128, about 0.502. The caller
// checks the length first, so that at + 1 lies inside the string.
float hexByte(const std::string& s, std::size_t at, const std::string& where) {
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw ThemeError(where + ": bad colour \"" + s + "\"");
    };
    return static_cast<float>(digit(s[at]) * 16 + digit(s[at + 1])) / 255.0f;
}

/// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with components 0..1.
engine::Color readColor(const json& j, const std::string& where) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            throw ThemeError(where + ": bad colour \"" + s + "\"");
        // The digit pairs start after the '#', at 1, 3 and 5; alpha is 1 unless the nine-character
        // form supplies it at 7.
        engine::Color c{hexByte(s, 1, where), hexByte(s, 3, where), hexByte(s, 5, where), 1};
        if (s.size() == 9) c.a = hexByte(s, 7, where);
        return c;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        engine::Color c;
        float* out[4] = {&c.r, &c.g, &c.b, &c.a};
        // Writes as many components as the list has, so with three numbers alpha keeps the value a
        // default Color gives it.
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) throw ThemeError(where + ": colour components must be numbers");
            *out[i] = j[i].get<float>();
        }
        return c;
    }
    throw ThemeError(where + ": a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
}

Look::Shape readShape(const std::string& s, const std::string& where) {
    static const std::map<std::string, Look::Shape> names = {
        {"rect", Look::Shape::Rect}, {"roundrect", Look::Shape::RoundRect}, {"circle", Look::Shape::Circle},
        {"ring", Look::Shape::Ring}, {"ball", Look::Shape::Ball},           {"outline", Look::Shape::Outline},
        {"hole", Look::Shape::Hole}, {"hand", Look::Shape::Hand},           {"none", Look::Shape::None}};
    // The match is exact, so "Rect" is refused where "rect" is accepted.
    auto it = names.find(s);
    if (it == names.end()) throw ThemeError(where + ": unknown shape \"" + s + "\"");
    return it->second;
}

float readFloat(const json& j, const std::string& where) {
    if (!j.is_number()) throw ThemeError(where + ": must be a number");
    return j.get<float>();
}

/// One look. `balls` resolves {"ball": "9"} (the ball's look, optionally changed by the other fields).
Look readLook(const json& j, const std::string& where, const std::map<std::string, Look>* balls) {
    if (!j.is_object()) throw ThemeError(where + ": a look is an object");
    Look look;
    if (auto it = j.find("ball"); it != j.end()) {
        // `balls` is null while the balls section itself is being read, so one ball cannot build
        // on another.
        if (!balls || !it->is_string()) throw ThemeError(where + ".ball: must name a ball of \"balls\"");
        auto b = balls->find(it->get<std::string>());
        if (b == balls->end()) throw ThemeError(where + ".ball: no ball \"" + it->get<std::string>() + "\"");
        // The ball's look is copied before the loop, wherever the field stands in the object, so
        // the fields beside it win: {"ball": "9", "stripe": false} is ball 9 without its stripe.
        look = b->second;
    }
    // Fields that are not given keep the ball's value, or Look's default when there is no ball.
    for (auto& [key, v] : j.items()) {
        const std::string at = where + "." + key;
        if (key == "ball") continue;
        if (key == "shape") {
            if (!v.is_string()) throw ThemeError(at + ": must be a string");
            look.shape = readShape(v.get<std::string>(), at);
        } else if (key == "color") {
            look.color = readColor(v, at);
        } else if (key == "stripe") {
            if (!v.is_boolean()) throw ThemeError(at + ": must be true or false");
            look.stripe = v.get<bool>();
        } else if (key == "number") {
            if (!v.is_string()) throw ThemeError(at + ": must be a string");
            look.number = v.get<std::string>();
        } else if (key == "thickness") {
            look.thickness = readFloat(v, at);
        } else if (key == "corner") {
            look.corner = readFloat(v, at);
        } else if (key == "outline") {
            look.outline = readColor(v, at);
        } else if (key == "label") {
            look.labelColor = readColor(v, at);
        } else if (key == "text") {
            if (!v.is_string()) throw ThemeError(at + ": must be a string");
            look.text = v.get<std::string>();
        } else {
            throw ThemeError(at + ": unknown look field");
        }
    }
    return look;
}

std::map<std::string, Look> readLooks(const json& root, const char* section, const std::string& where,
                                      const std::map<std::string, Look>* balls) {
    std::map<std::string, Look> out;
    auto it = root.find(section);
    // A missing section is an empty table and not an error; lookups in it then find nothing.
    if (it == root.end()) return out;
    if (!it->is_object()) throw ThemeError(where + ": \"" + section + "\" must be an object");
    for (auto& [name, v] : it->items())
        out[name] = readLook(v, where + ": " + section + "." + name, balls);
    return out;
}

} // namespace

std::filesystem::path Theme::defaultPath() {
    return engine::assetsRoot() / "theme" / "theme.json";
}

bool Theme::load(const std::filesystem::path& file, std::string& error) {
    // Binary mode keeps the bytes as they are, without newline translation on Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the theme file";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), file.string(), error);
}

bool Theme::parse(const std::string& text, const std::string& where, std::string& error) {
    try {
        json root = json::parse(text);
        if (!root.is_object()) throw ThemeError(where + ": the theme is a JSON object");
        static const char* known[] = {"fonts", "balls", "sprites", "materials", "objects", "tags", "widgets"};
        for (auto& [key, v] : root.items()) {
            bool ok = false;
            for (const char* k : known)
                ok = ok || key == k;
            if (!ok) throw ThemeError(where + ": unknown section \"" + key + "\"");
        }
        // Everything goes into this separate object, so an exception halfway leaves the current
        // theme untouched.
        Theme t;
        if (auto it = root.find("fonts"); it != root.end()) {
            if (!it->is_array()) throw ThemeError(where + ": \"fonts\" must be a list of files");
            for (auto& f : *it) {
                if (!f.is_string()) throw ThemeError(where + ": \"fonts\" must be a list of files");
                t.fonts_.push_back(f.get<std::string>());
            }
        }
        t.balls_ = readLooks(root, "balls", where, nullptr);
        t.sprites_ = readLooks(root, "sprites", where, &t.balls_);
        t.materials_ = readLooks(root, "materials", where, &t.balls_);
        t.objects_ = readLooks(root, "objects", where, &t.balls_);
        t.widgets_ = readLooks(root, "widgets", where, &t.balls_);
        if (auto it = root.find("tags"); it != root.end()) {
            if (!it->is_array()) throw ThemeError(where + ": \"tags\" must be a list");
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& rule = (*it)[i];
                const std::string at = where + ": tags[" + std::to_string(i) + "]";
                if (!rule.is_object() || !rule.contains("contains") || !rule["contains"].is_string())
                    throw ThemeError(at + ": a tag rule is {\"contains\": text, ...look}");
                // readLook() refuses fields it does not know, so the rule's own keys are taken out
                // of a copy before the rest is read as a look.
                json look = rule;
                look.erase("contains");
                bool over = false;
                if (auto o = look.find("overMaterial"); o != look.end()) {
                    if (!o->is_boolean()) throw ThemeError(at + ".overMaterial: must be true or false");
                    over = o->get<bool>();
                    look.erase("overMaterial");
                }
                t.tags_.push_back({rule["contains"].get<std::string>(), readLook(look, at, &t.balls_), over});
            }
        }
        *this = std::move(t);
        // Look pointers and references taken from the old contents must be looked up again after a
        // successful parse.
        return true;
    } catch (const json::exception& e) {
        error = where + ": " + e.what();
    } catch (const ThemeError& e) {
        error = e.what();
    }
    return false;
}

// A case-sensitive substring search in which the first hit wins: with the rules "Rail" and then
// "RailLeft", the tag "RailLeft" gets the look of "Rail". Narrower rules therefore belong earlier
// in the file.
const Look* Theme::tag(const std::string& tag) const {
    for (auto& r : tags_)
        if (tag.find(r.contains) != std::string::npos) return &r.look;
    return nullptr;
}

// Stops at the first matching rule even if that one is not marked: an unmarked "Rail" ahead of a
// marked "RailLeft" gives null for the tag "RailLeft". So it never picks a different rule from
// tag().
const Look* Theme::tagOverMaterial(const std::string& tag) const {
    for (auto& r : tags_)
        if (tag.find(r.contains) != std::string::npos) return r.overMaterial ? &r.look : nullptr;
    return nullptr;
}

const Look& Theme::widget(const std::string& name) const {
    // One static look serves all unknown names, so the returned reference stays valid after the
    // call and callers need no null check.
    static const Look plain;
    auto it = widgets_.find(name);
    return it == widgets_.end() ? plain : it->second;
}

} // namespace desktop
