#include "apps/desktop/UiScript.h"

#include "platform/json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace desktop {

using nlohmann::json;
using Kind = UiScriptStep::Kind;

namespace {

constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

bool nonEmptyString(const json& v) {
    return v.is_string() && !v.get<std::string>().empty();
}

/// One step object; false with `why` (no step number, the caller adds it).
bool parseStep(const json& s, UiScriptStep& out, std::string& why) {
    if (!s.is_object() || s.size() != 1) {
        why = "a step is an object with one key (click, type, key, wait, seconds, shot, drop or pause)";
        return false;
    }
    const std::string verb = s.begin().key();
    json v = s.begin().value(); // a copy: "within" is taken out of a wait before its checks
    if (verb == "click") {
        if (!nonEmptyString(v)) return why = "\"click\" takes an object path", false;
        out.kind = Kind::Click;
        out.path = v.get<std::string>();
    } else if (verb == "type") {
        if (!v.is_array() || v.size() != 2 || !nonEmptyString(v[0]) || !v[1].is_string())
            return why = "\"type\" takes [\"Path/To/Input\", \"text\"]", false;
        out.kind = Kind::Type;
        out.path = v[0].get<std::string>();
        out.text = v[1].get<std::string>();
    } else if (verb == "key") {
        if (!v.is_string() || !UiScript::parseKey(v.get<std::string>(), out))
            return why = "\"key\" takes a key such as \"Enter\", \"Escape\", \"Tab\", \"Shift+Tab\" or "
                         "\"Ctrl+A\"",
                   false;
    } else if (verb == "wait") {
        if (!v.is_object())
            return why = "\"wait\" takes {\"scene\": ...}, {\"text\": ...} or {\"object\": ...}", false;
        if (v.contains("within")) {
            // A wait on a real server or another player may take longer than the usual 10 s.
            const json& w = v["within"];
            if (!w.is_number() || !std::isfinite(w.get<double>()) || w.get<double>() <= 0 ||
                w.get<double>() > 600)
                return why = "\"within\" takes seconds of game time above 0 and up to 600", false;
            out.within = w.get<double>();
            v.erase("within");
        }
        if (v.contains("scene") && v.size() == 1 && nonEmptyString(v["scene"])) {
            out.kind = Kind::WaitScene;
            out.path = v["scene"].get<std::string>();
        } else if (v.contains("text") && v.size() == 1 && nonEmptyString(v["text"])) {
            out.kind = Kind::WaitText;
            out.text = v["text"].get<std::string>();
        } else if (v.contains("object") && nonEmptyString(v["object"]) &&
                   (v.size() == 1 || (v.size() == 2 && v.contains("shown") && v["shown"].is_boolean()))) {
            out.kind = Kind::WaitObject;
            out.path = v["object"].get<std::string>();
            out.shown = v.value("shown", true);
        } else {
            return why =
                       "\"wait\" takes {\"scene\": NAME}, {\"text\": TEXT} or {\"object\": PATH, \"shown\": "
                       "true|false}",
                   false;
        }
    } else if (verb == "seconds") {
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
            v.get<double>() > 3600)
            return why = "\"seconds\" takes a number of seconds from 0 to 3600", false;
        out.kind = Kind::Seconds;
        out.seconds = v.get<double>();
    } else if (verb == "drop") {
        const std::string what = v.is_string() ? v.get<std::string>() : "";
        if (what != "room" && what != "socket")
            return why =
                       "\"drop\" takes \"room\" (the room service connection) or \"socket\" (the backend's)",
                   false;
        out.kind = Kind::Drop;
        out.path = what;
    } else if (verb == "pause") {
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0 ||
            v.get<double>() > 600)
            return why = "\"pause\" takes seconds in the background, above 0 and up to 600", false;
        out.kind = Kind::Pause;
        out.seconds = v.get<double>();
    } else if (verb == "shot") {
        const std::string name = v.is_string() ? v.get<std::string>() : "";
        const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        if (!png || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name[0] == '.')
            return why = "\"shot\" takes a file name ending in .png, without a folder", false;
        out.kind = Kind::Shot;
        out.path = name;
    } else {
        why = "unknown step \"" + platform::JsonReader::cut(verb) + "\"";
        return false;
    }
    return true;
}

} // namespace

bool UiScript::parseKey(const std::string& name, UiScriptStep& step) {
    auto chord = engine::keyChordFromName(name);
    if (!chord) return false;
    step.kind = Kind::Key;
    step.key = chord->key;
    step.shift = chord->shift;
    step.ctrl = chord->ctrl;
    return true;
}

bool UiScript::parse(const std::string& text, UiScript& out, std::string& error) {
    platform::JsonLimits limits;
    limits.maxBytes = kMaxScriptBytes;
    platform::JsonReadError readError;
    auto doc = platform::JsonReader::parse<json>(text, limits, readError);
    if (!doc) {
        error = "not JSON: " + readError.text();
        return false;
    }
    const json* list = &*doc;
    if (doc->is_object() && doc->contains("steps")) list = &(*doc)["steps"];
    if (!list->is_array()) {
        error = "a script is an array of steps (or an object with \"steps\")";
        return false;
    }
    if (list->empty()) {
        error = "the script has no steps";
        return false;
    }
    UiScript script;
    for (std::size_t i = 0; i < list->size(); ++i) {
        UiScriptStep step;
        std::string why;
        if (!parseStep((*list)[i], step, why)) {
            error = "step " + std::to_string(i + 1) + ": " + why;
            return false;
        }
        script.steps.push_back(std::move(step));
    }
    out = std::move(script);
    return true;
}

bool UiScript::load(const std::filesystem::path& file, UiScript& out, std::string& error) {
    platform::JsonReadError readError;
    auto text = platform::JsonReader::readFile(file, kMaxScriptBytes, readError);
    if (!text) {
        error = "script " + file.string() + ": " + readError.text();
        return false;
    }
    if (!parse(*text, out, error)) {
        error = "script " + file.string() + ": " + error;
        return false;
    }
    return true;
}

} // namespace desktop
