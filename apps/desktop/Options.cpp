/*
 * Turns the command line into an Options value in two passes. The first reads the arguments one by
 * one, checks each value and sets the flags an option implies; the second checks how the options
 * combine, which cannot be done earlier because they may come in any order. The first problem
 * stops parsing with a message in error, and the caller's Options is written only when everything
 * has passed.
 */
#include "apps/desktop/Options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace desktop {

namespace {

// Succeeds only if the number uses up the whole text, so "12x", " 12" and the empty text fail, as
// does a value too large for int.
bool toInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}

// The finite check is needed because from_chars also reads "inf" and "nan", and a NaN would slip
// through the range comparisons of the caller.
bool toDouble(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size() && std::isfinite(out);
}

} // namespace

// Repeats defaults and limits that are set elsewhere (fee 100, 1280 x 720, one hour), so a change
// there needs one here too.
const char* usageText() {
    return "usage: tabrix [--practice | --online [--boot AMOUNT] [--base-url URL]]\n"
           "              [--game 8ball|9ball] [--bot] [--seed N]\n"
           "              [--dev-services [--house] [--dev-option ARG]...]\n"
           "              [--screenshot FILE.png [--after SECONDS|end]] [--width W --height H]\n"
           "              [--script FILE.json [--screenshot-dir DIR]]\n"
           "  (no option)   the app, from its splash screen, against the configured backend\n"
           "  --dev-services  start the dev backend and room service for this run on a free loopback\n"
           "                port and use them (the Local tier); they stop when the app exits\n"
           "  --dev-option  one more argument for the dev backend (\"--update\", \"forced\", "
           "\"--maintenance\")\n"
           "  --practice    the practice table instead of the app (implied by --game, --bot, --seed\n"
           "                and --after end)\n"
           "  --online      sign in as a new player of the dev backend and play a cash match of --game\n"
           "                at the tier of fee --boot (default 100) against another window or a house\n"
           "                player; with --dev-services the run starts a house player of its own\n"
           "  --base-url    the dev backend of --online without --dev-services (http://HOST:PORT/api/)\n"
           "  --house       with --dev-services: a house player (tabrix-sim client --bot --forever)\n"
           "                keeps taking tables of --game and --boot while the app runs\n"
           "  --game        the game of the practice table or the online match (default 8ball)\n"
           "  --bot         the practice bot plays the shots (of this side, online)\n"
           "  --seed        seed of the table's random draws and the bot (default: a new one each run)\n"
           "  --screenshot  render one frame to a PNG file without opening a window, then exit\n"
           "  --after       seconds of game time to run before that frame (default 0), or \"end\": until\n"
           "                the game is over (at most an hour of game time)\n"
           "  --width/--height  window or screenshot size in pixels (default 1280 x 720)\n"
           "  --script      play the UI steps of a JSON file (offscreen without a display), then exit\n"
           "  --screenshot-dir  where the script's shots go (default: the current folder)\n";
}

// On failure out is left as it was and only error is set.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    Options o;
    // These remember what was typed where the options alone cannot tell: "--after 0" equals the
    // default, and practice is also set by --game, --bot and --seed.
    bool sawAfter = false, sawPractice = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument and moves the loop past it. Whatever follows is taken as the
        // value, so "--game --bot" fails on the game's name instead of switching the bot on.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument elsewhere still fails a command line that asks
            // for help.
            o.help = true;
        } else if (a == "--game") {
            if (!value(v)) return false;
            // Set for now; the --online branch after the loop takes it back, since there the
            // option names the match's game.
            o.practice = true;
            if (v == "8ball")
                o.game = GameKind::EightBall;
            else if (v == "9ball")
                o.game = GameKind::NineBall;
            else {
                error = "--game takes 8ball or 9ball, not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            o.screenshot = v;
        } else if (a == "--after") {
            if (!value(v)) return false;
            sawAfter = true;
            if (v == "end") {
                o.untilEnd = true;
                o.practice = true;
                // The same hour that bounds a typed number serves here as the cap for a game that
                // does not finish.
                o.after = 3600;
                continue;
            }
            // An hour of game time is far beyond any shot; the bound keeps a typo from running for days.
            if (!toDouble(v, o.after) || o.after < 0 || o.after > 3600) {
                error = "--after takes seconds between 0 and 3600, not \"" + std::string(v) + "\"";
                return false;
            }
            sawAfter = true;
        } else if (a == "--script" || a == "--screenshot-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = std::string(a) + " needs a path";
                return false;
            }
            (a == "--script" ? o.script : o.screenshotDir) = v;
        } else if (a == "--bot") {
            o.bot = true;
            o.practice = true;
        } else if (a == "--practice") {
            o.practice = true;
            sawPractice = true;
        } else if (a == "--dev-services") {
            o.devServices = true;
        } else if (a == "--online") {
            o.online = true;
        } else if (a == "--house") {
            o.house = true;
        } else if (a == "--boot") {
            if (!value(v)) return false;
            // The value is tested only after toInt has succeeded, so text that is no number never
            // reaches the comparison.
            if (!toInt(v, o.boot) || o.boot < 1) {
                error = "--boot takes a whole number of chips above 0, not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (a == "--base-url") {
            if (!value(v)) return false;
            if (!v.starts_with("http://")) {
                error = "--base-url takes the dev backend's http:// address, not \"" + std::string(v) + "\"";
                return false;
            }
            o.baseUrl = v;
        } else if (a == "--dev-option") {
            if (!value(v)) return false;
            // Each use adds one argument and order is kept, so an option with a value takes two:
            // --dev-option --update --dev-option forced.
            o.devOptions.emplace_back(v);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // Unsigned 32-bit and not toInt, as seeds above 2147483647 are allowed. A minus sign
            // or 4294967296 is refused.
            std::uint32_t n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc{} || p != v.data() + v.size()) {
                error = "--seed takes a whole number from 0 to 4294967295, not \"" + std::string(v) + "\"";
                return false;
            }
            o.seed = n;
            o.practice = true;
        } else if (a == "--width" || a == "--height") {
            if (!value(v)) return false;
            int n = 0;
            // The bounds apply to each side by itself; no ratio between width and height is asked
            // for.
            if (!toInt(v, n) || n < 64 || n > 8192) {
                error = std::string(a) + " takes pixels between 64 and 8192, not \"" + std::string(v) + "\"";
                return false;
            }
            (a == "--width" ? o.width : o.height) = n;
        } else {
            error = "unknown argument \"" + std::string(a) + "\"";
            return false;
        }
    }
    // This block has to come before the checks below, since it changes practice and house, which
    // they read.
    if (o.online) {
        // --game, --bot and --seed name the match's game and this side's bot here, not practice.
        if (o.untilEnd || sawPractice) {
            error = "--online plays the app's cash match, not the practice table (--practice, --after end)";
            return false;
        }
        // Without this, "--online --dev-services --bot" would be refused further down as practice
        // with dev services.
        o.practice = false;
        // Together with the next check this leaves exactly one source for the backend: services
        // started by this run, or an address.
        if (o.devServices && !o.baseUrl.empty()) {
            error = "--base-url names a backend already running; --dev-services starts one";
            return false;
        }
        if (!o.devServices && o.baseUrl.empty()) {
            error = "--online needs --dev-services or --base-url URL (the dev backend to play on)";
            return false;
        }
        // A run that starts its own services gets an opponent along with them. With --base-url the
        // flag stays as typed, and a typed --house is then refused below.
        o.house = o.house || o.devServices;
    } else if (!o.baseUrl.empty() || o.boot != 100) {
        error = "--base-url and --boot only go with --online";
        return false;
    }
    if (o.house && !o.devServices) {
        error = "--house only goes with --dev-services";
        return false;
    }
    if (!o.devOptions.empty() && !o.devServices) {
        error = "--dev-option only goes with --dev-services";
        return false;
    }
    // Also catches practice that was only implied, for example "--dev-services --seed 5" without
    // --online.
    if (o.practice && o.devServices) {
        error = "--dev-services starts the backend of the app; the practice table needs none";
        return false;
    }
    // Covers "--after end" too, so running a game to its end always has a frame to write.
    if (sawAfter && o.screenshot.empty()) {
        error = "--after only goes with --screenshot";
        return false;
    }
    if (!o.screenshotDir.empty() && o.script.empty()) {
        error = "--screenshot-dir only goes with --script";
        return false;
    }
    if (!o.script.empty() && !o.screenshot.empty()) {
        error = "--script and --screenshot do not go together (a script takes its shots with \"shot\" steps)";
        return false;
    }
    // Reached only when every check has passed, so the caller never sees a half-filled result.
    out = o;
    return true;
}

} // namespace desktop
