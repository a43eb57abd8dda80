/*
 * Turns the JSON text of a UI script into a list of checked steps, or into one error line that
 * says what is wrong. Loading reads the file and hands its text to the parser, which finds the
 * step array and checks its entries in order, stopping at the first bad one. Lower levels word
 * only the complaint; the step number and then the file name are put in front on the way up. The
 * caller's script is replaced only after the whole list has passed, so a failed parse leaves it as
 * it was.
 */
#include "apps/desktop/UiScript.h"

#include "apps/desktop/ScriptStates.h"
#include "platform/json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace desktop {

using nlohmann::json;
using Kind = UiScriptStep::Kind;

namespace {

// 1,048,576 bytes, applied both when the file is read and when text is parsed, so text handed
// straight to parse() meets the same bound.
constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

// The type test comes first because get<std::string>() throws on a value of another type.
bool nonEmptyString(const json& v) {
    return v.is_string() && !v.get<std::string>().empty();
}

/// A number of seconds up to `high`, above 0 or from 0 (`zeroToo`); a bad value leaves `out` as it was.
bool seconds(const json& v, double high, bool zeroToo, double& out) {
    // The type is tested before the value is read, since get<double>() throws on a string or an
    // object.
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
    const double s = v.get<double>();
    // The upper bound is included: with high = 600, 600 passes and 600.5 does not. Zero passes
    // only with zeroToo.
    if (s < 0 || (s == 0 && !zeroToo) || s > high) return false;
    out = v.get<double>();
    return true;
}

/// A shot's file name: ends in .png, no folder, not hidden.
bool shotName(const json& v, std::string& out) {
    // A value that is not a string becomes an empty name and fails the length test below. That
    // test also keeps size() - 4 from wrapping around, and refuses a bare ".png": "a.png" has 5
    // characters and passes, ".png" has 4 and does not.
    const std::string name = v.is_string() ? v.get<std::string>() : "";
    const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    if (!png || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name[0] == '.')
        return false;
    out = name;
    return true;
}

/// What a wait (or a catch) looks for: a scene, a text, an object shown or not, a match state.
/// `verb` and `extra` word the error line.
bool parseCondition(const json& v, const std::string& verb, const char* extra, UiScriptStep& out,
                    std::string& why) {
    // Asking for the exact size turns a misspelt or surplus key into an error instead of ignoring
    // it. Callers must therefore take out their own keys ("within", "shot", "for") first.
    // contains() has to come before v["scene"], because indexing a const object with an absent key
    // is undefined.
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
    } else if (v.contains("state") && v.size() == 1 && v["state"].is_string()) {
        out.path = v["state"].get<std::string>();
        // Refused while parsing, so a misspelt state is reported at once and not after a wait that
        // could never end well.
        if (!ScriptStates::known(out.path))
            return why = "unknown state \"" + platform::JsonReader::cut(out.path) + "\" (there are " +
                         ScriptStates::list() + ")",
                   false;
        out.kind = Kind::WaitState;
    } else {
        return why = verb +
                     " takes {\"scene\": NAME}, {\"text\": TEXT}, {\"object\": PATH, \"shown\": "
                     "true|false} or {\"state\": NAME}" +
                     extra,
               false;
    }
    return true;
}

/// One step object; false with `why` (no step number, the caller adds it).
bool parseStep(const json& s, UiScriptStep& out, std::string& why) {
    // With exactly one key, begin() below is valid and there is no doubt which verb is meant.
    if (!s.is_object() || s.size() != 1) {
        why = "a step is an object with one key (click, type, key, wait, catch, seconds, shot, drop or "
              "pause)";
        return false;
    }
    const std::string verb = s.begin().key();
    json v = s.begin().value(); // a copy: "within" is taken out of a wait before its checks
    if (verb == "click") {
        // The comma expression stores the message and then yields false; the other one-line
        // refusals work the same way.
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
            return why = "\"wait\" takes {\"scene\": ...}, {\"text\": ...}, {\"object\": ...} or "
                         "{\"state\": ...}",
                   false;
        // {"text": "Go", "within": 30} sets the limit to 30 and reaches parseCondition as {"text":
        // "Go"}, which has the single key it asks for. Without "within" the step keeps its
        // default.
        if (v.contains("within")) {
            // A wait on a real server or another player may take longer than the usual 10 s.
            if (!seconds(v["within"], 600, false, out.within))
                return why = "\"within\" takes seconds of game time above 0 and up to 600", false;
            v.erase("within");
        }
        if (!parseCondition(v, "\"wait\"", "", out, why)) return false;
    } else if (verb == "catch") {
        // Armed here, taken by a later frame of the script: the moment may come during any step.
        if (!v.is_object() || !v.contains("shot") || !shotName(v["shot"], out.shotFile))
            return why = "\"catch\" takes a condition as \"wait\" does and \"shot\": a file name "
                         "ending in .png, without a folder",
                   false;
        v.erase("shot");
        // Optional: without it holdFor stays 0 and the condition needs to be seen only once. Zero
        // is allowed here, unlike in "within".
        if (v.contains("for")) {
            if (!seconds(v["for"], 600, true, out.holdFor))
                return why = "\"for\" takes seconds of game time from 0 to 600", false;
            v.erase("for");
        }
        if (!parseCondition(v, "\"catch\"", " with \"shot\" and \"for\"", out, why)) return false;
        // parseCondition leaves the wait kind in `kind`. It has to be moved to `on` before `kind`
        // is overwritten, or the runner would not know which condition to check.
        out.on = out.kind;
        out.kind = Kind::Catch;
    } else if (verb == "seconds") {
        if (!seconds(v, 3600, true, out.seconds))
            return why = "\"seconds\" takes a number of seconds from 0 to 3600", false;
        out.kind = Kind::Seconds;
    } else if (verb == "drop") {
        // Anything but a string becomes an empty name, which matches neither connection and gets
        // the same message.
        const std::string what = v.is_string() ? v.get<std::string>() : "";
        if (what != "room" && what != "socket")
            return why =
                       "\"drop\" takes \"room\" (the room service connection) or \"socket\" (the backend's)",
                   false;
        out.kind = Kind::Drop;
        out.path = what;
    } else if (verb == "pause") {
        if (!seconds(v, 600, false, out.seconds))
            return why = "\"pause\" takes seconds in the background, above 0 and up to 600", false;
        out.kind = Kind::Pause;
    } else if (verb == "shot") {
        if (!shotName(v, out.path))
            return why = "\"shot\" takes a file name ending in .png, without a folder", false;
        out.kind = Kind::Shot;
    } else {
        why = "unknown step \"" + platform::JsonReader::cut(verb) + "\"";
        return false;
    }
    return true;
}

} // namespace

// Fills only the key fields and the kind. An unknown name returns before the step is touched.
bool UiScript::parseKey(const std::string& name, UiScriptStep& step) {
    auto chord = engine::keyChordFromName(name);
    if (!chord) return false;
    step.kind = Kind::Key;
    step.key = chord->key;
    step.shift = chord->shift;
    step.ctrl = chord->ctrl;
    return true;
}

// Works on text alone, so its errors carry no file name; load() adds that.
bool UiScript::parse(const std::string& text, UiScript& out, std::string& error) {
    platform::JsonLimits limits;
    limits.maxBytes = kMaxScriptBytes;
    platform::JsonReadError readError;
    auto doc = platform::JsonReader::parse<json>(text, limits, readError);
    if (!doc) {
        error = "not JSON: " + readError.text();
        return false;
    }
    // Points into `doc`, which must stay alive and unchanged while the steps are read.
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
            // Steps are counted from 1, as in the runner's report lines: a fault in the second
            // entry reads "step 2: ...".
            error = "step " + std::to_string(i + 1) + ": " + why;
            return false;
        }
        script.steps.push_back(std::move(step));
    }
    out = std::move(script);
    return true;
}

// A parse error comes out with both prefixes, for example: script a.json: step 2: "click" takes an
// object path.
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
