/*
 * Turns scenario text into a Scenario, or stops at the first problem with a ScenarioError that
 * says where in the document it lies. loadScenario reads the file and hands its text to
 * parseScenario, which parses it under kLimits and then checks it key by key, building a path such
 * as shots[2].aim as it goes down. The game is read first, because the checks on ball names and
 * groups depend on it. The small helpers each check one shape and return the plain value.
 */
#include "ScenarioFile.h"

#include "platform/json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <sstream>

namespace sim {

using nlohmann::json;
using platform::JsonReader;

namespace {

// A scenario is a few shots; the largest sensible one (a long practice game) is well under this.
// Two equal keys are refused: nlohmann would keep the last without a word, and a file with both
// is ambiguous.
const platform::JsonLimits kLimits{8 * 1024 * 1024, 32, true};

// Throws, so callers can use a value right after its check without an else branch. An empty
// `where` stands for the document as a whole and drops the prefix.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ScenarioError{where.empty() ? what : where + ": " + what};
}

std::string typeName(const json& v) {
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "a boolean";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}

std::string shortText(const json& v) {
    return JsonReader::preview(v, 40);
}

// A stream drops trailing zeros, so the limits print as -8.43 and 9.1 where std::to_string would
// give -8.430000 and 9.100000.
std::string fmt(double d) {
    std::ostringstream o;
    o << d;
    return o.str();
}

double number(const json& v, const std::string& where) {
    if (!v.is_number()) fail(where, "expected a number, got " + typeName(v));
    const double d = v.get<double>();
    // Callers' range checks rely on this: NaN compares false with everything, so a test like
    // `power < 0 || power > 1` would let it through.
    if (!std::isfinite(d)) fail(where, "expected a finite number");
    return d;
}

std::pair<double, double> pairOf(const json& v, const std::string& where, const char* what) {
    // An array of the wrong length is shown by its content, since "got an array" would not tell
    // what is wrong; other values are named by type.
    if (!v.is_array() || v.size() != 2)
        fail(where, std::string("expected ") + what + ", got " + (v.is_array() ? shortText(v) : typeName(v)));
    return {number(v[0], where + "[0]"), number(v[1], where + "[1]")};
}

// The second number of the pair is world z, not a height. The limits are inclusive: [9.1, 3.3] is
// accepted, [9.2, 0] is refused.
TablePoint point(const json& v, const std::string& where) {
    const auto [x, z] = pairOf(v, where, "a table point [x, z]");
    const TablePoint p{x, z};
    if (!onTable(p))
        fail(where, "point [" + fmt(x) + ", " + fmt(z) + "] is off the table (x " + fmt(kTableMinX) + ".." +
                        fmt(kTableMaxX) + ", z " + fmt(kTableMinZ) + ".." + fmt(kTableMaxZ) + ")");
    return p;
}

// Without this a misspelt optional key would pass unnoticed and its default would be used: "spn"
// in a shot would play it without spin.
void onlyKeys(const json& obj, const std::string& where, std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : obj.items()) {
        bool known = false;
        for (const char* a : allowed)
            known = known || key == a;
        if (!known) fail(where, "unknown key \"" + JsonReader::cut(key) + "\"");
    }
}

// The game must be known before any name is checked: "12" passes in eight-ball and fails in
// nine-ball.
std::string ballName(const json& v, GameKind game, const std::string& where) {
    if (!v.is_string()) fail(where, "expected a ball name, got " + typeName(v));
    const std::string name = v.get<std::string>();
    if (!isObjectBallOf(game, name))
        fail(where, "unknown ball \"" + JsonReader::cut(name) + "\" (" +
                        (game == GameKind::NineBall ? "nine-ball plays \"1\" to \"9\""
                                                    : "eight-ball plays \"1\" to \"15\"") +
                        ")");
    return name;
}

ScenarioShot shotOf(const json& s, const std::string& where) {
    if (!s.is_object()) fail(where, "expected a shot object, got " + typeName(s));
    onlyKeys(s, where, {"aim", "power", "spin", "place"});
    if (!s.contains("aim")) fail(where, "missing \"aim\"");
    if (!s.contains("power")) fail(where, "missing \"power\"");
    ScenarioShot shot;
    shot.aim = point(s["aim"], where + ".aim");
    shot.power = number(s["power"], where + ".power");
    if (shot.power < 0 || shot.power > 1) fail(where + ".power", fmt(shot.power) + " is out of range 0..1");
    if (s.contains("spin")) {
        const auto sp = pairOf(s["spin"], where + ".spin", "a marker offset [x, y]");
        // The range is a disc, not a square: [0.6, 0.8] has length 1 and passes, [0.8, 0.8] has
        // about 1.13 and is refused. The 1e-9 absorbs rounding for points meant to lie exactly on
        // the rim.
        if (std::hypot(sp.first, sp.second) > 1.0 + 1e-9)
            fail(where + ".spin", "[" + fmt(sp.first) + ", " + fmt(sp.second) +
                                      "] lies outside the marker's range (length at most 1)");
        shot.spin = sp;
    }
    if (s.contains("place")) shot.place = point(s["place"], where + ".place");
    return shot;
}

// Applies kLimits to the text itself, so text passed straight to parseScenario is parsed under the
// same limits as a file. Only syntax errors are worded here, with line and column; the other kinds
// bring their own text.
json parseStrict(const std::string& text) {
    platform::JsonReadError error;
    auto root = JsonReader::parse<json>(text, kLimits, error);
    if (!root) {
        if (error.kind == platform::JsonReadError::Kind::Syntax)
            fail("", "not valid JSON (line " + std::to_string(error.line) + ", column " +
                         std::to_string(error.column) + ")");
        fail("", error.text());
    }
    return std::move(*root);
}

} // namespace

const char* gameName(GameKind g) {
    return g == GameKind::NineBall ? "9ball" : "8ball";
}

// The match is exact and case-sensitive. Anything else, the empty string included, gives nullopt,
// and the caller words the error.
std::optional<GameKind> parseGameName(const std::string& s) {
    if (s == "8ball") return GameKind::EightBall;
    if (s == "9ball") return GameKind::NineBall;
    return std::nullopt;
}

// A NaN coordinate fails the comparisons and so counts as off the table.
bool onTable(TablePoint p) {
    return p.x >= kTableMinX && p.x <= kTableMaxX && p.z >= kTableMinZ && p.z <= kTableMaxZ;
}

// Compares with the printed form of each number, so "01" and "+1" are not ball names. With one
// spelling per ball, the duplicate checks in parseScenario can compare plain strings.
bool isObjectBallOf(GameKind g, const std::string& name) {
    const int last = g == GameKind::NineBall ? 9 : 15;
    for (int n = 1; n <= last; ++n)
        if (name == std::to_string(n)) return true;
    return false;
}

Scenario parseScenario(const std::string& text) {
    const json root = parseStrict(text);
    if (!root.is_object()) fail("", "expected an object at the top, got " + typeName(root));
    onlyKeys(root, "", {"game", "seed", "cueBall", "balls", "removed", "decided", "shots"});

    Scenario sc;
    if (!root.contains("game")) fail("", "missing \"game\" (\"8ball\" or \"9ball\")");
    const json& g = root["game"];
    if (!g.is_string()) fail("game", "expected \"8ball\" or \"9ball\", got " + typeName(g));
    const auto kind = parseGameName(g.get<std::string>());
    if (!kind) fail("game", "unknown game " + shortText(g) + " (\"8ball\" or \"9ball\")");
    sc.game = *kind;

    if (root.contains("seed")) {
        const json& s = root["seed"];
        // The integer test comes first because get would cut 3.5 down to 3; 3.0 is refused as
        // well. An unsigned value too big for int64 turns negative in the conversion
        // (18446744073709551615 becomes -1) and fails the lower bound.
        if (!s.is_number_integer() ||
            (s.is_number_integer() && (s.get<std::int64_t>() < 0 || s.get<std::int64_t>() > 0xFFFFFFFFll)))
            fail("seed", "expected a whole number from 0 to 4294967295, got " + shortText(s));
        sc.seed = static_cast<std::uint32_t>(s.get<std::int64_t>());
    }
    if (root.contains("cueBall")) sc.cueBall = point(root["cueBall"], "cueBall");

    // Names placed by "balls", kept for the check on "removed". That is why "balls" is handled
    // first, whatever the order in the file.
    std::set<std::string> moved;
    if (root.contains("balls")) {
        const json& b = root["balls"];
        if (!b.is_object()) fail("balls", "expected an object of ball name to [x, z], got " + typeName(b));
        for (const auto& [name, pos] : b.items()) {
            const std::string where = "balls." + name;
            // Wrapping the key as a JSON string lets it share ballName with the entries of
            // "removed". A bad name is reported at balls, a bad position at balls.<name>.
            const std::string n = ballName(json(name), sc.game, "balls");
            sc.balls.emplace_back(n, point(pos, where));
            moved.insert(n);
        }
    }
    if (root.contains("removed")) {
        const json& r = root["removed"];
        if (!r.is_array()) fail("removed", "expected an array of ball names, got " + typeName(r));
        std::set<std::string> seen;
        for (std::size_t i = 0; i < r.size(); ++i) {
            const std::string where = "removed[" + std::to_string(i) + "]";
            const std::string n = ballName(r[i], sc.game, where);
            // insert gives false in `second` when the name is already in the set, so one call both
            // tests and records it.
            if (!seen.insert(n).second) fail(where, "ball \"" + n + "\" is removed twice");
            if (moved.count(n)) fail(where, "ball \"" + n + "\" is both placed in \"balls\" and removed");
            const char* deciding = sc.game == GameKind::NineBall ? "9" : "8";
            if (n == deciding)
                fail(where, "the " + n + " decides the game and cannot be taken off before it starts");
            sc.removed.push_back(n);
        }
    }
    if (root.contains("decided")) {
        const json& d = root["decided"];
        if (!d.is_boolean()) fail("decided", "expected true or false, got " + typeName(d));
        // Only true is refused in nine-ball; an explicit false says the same as leaving the key
        // out.
        if (sc.game == GameKind::NineBall && d.get<bool>())
            fail("decided", "groups exist in eight-ball only");
        sc.decided = d.get<bool>();
    }
    if (!root.contains("shots")) fail("", "missing \"shots\"");
    const json& shots = root["shots"];
    if (!shots.is_array()) fail("shots", "expected an array of shots, got " + typeName(shots));
    // The key is required but the array may be empty, which gives a scenario without shots.
    for (std::size_t i = 0; i < shots.size(); ++i)
        sc.shots.push_back(shotOf(shots[i], "shots[" + std::to_string(i) + "]"));
    return sc;
}

Scenario loadScenario(const std::string& path) {
    platform::JsonReadError error;
    const auto text = JsonReader::readFile(path, kLimits.maxBytes, error);
    if (!text) {
        throw ScenarioError{
            path + ": " +
            (error.kind == platform::JsonReadError::Kind::Unreadable ? "cannot be read" : error.text())};
    }
    // parseScenario knows no file name, so its error is caught and thrown again with the path in
    // front, for example `a.json: shots[0]: missing "aim"`.
    try {
        return parseScenario(*text);
    } catch (const ScenarioError& e) {
        throw ScenarioError{path + ": " + e.message};
    }
}

} // namespace sim
