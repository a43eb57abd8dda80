#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

/// Which game the table is set up for.
enum class GameKind { EightBall, NineBall };

/// What the command line asked for.
struct Options {
    GameKind game = GameKind::EightBall;
    /// Write one frame to this PNG and exit ("" = play in a window).
    std::string screenshot;
    /// Game time to run before the screenshot, stepped as fast as possible.
    double after = 0;
    /// `--after end`: run until the match presents its result (at most `after` seconds).
    bool untilEnd = false;
    /// The practice bot plays the shots.
    bool bot = false;
    /// Seed of the table's random draws and the bot; a fresh one each run when absent.
    std::optional<std::uint32_t> seed;
    int width = 1280, height = 720;
    /// `--script FILE.json`: play these UI steps, then exit; `--screenshot-dir`: where its shots go.
    std::string script;
    std::string screenshotDir;
    bool help = false;
    /// Open the practice table instead of the app's splash (`--game`, `--bot`, `--seed` and
    /// `--after end` imply it).
    bool practice = false;
    /// Start the dev backend and room service for this run and point the Local tier at them.
    bool devServices = false;
    /// Extra command-line arguments for the dev backend (`--dev-option --update --dev-option forced`).
    std::vector<std::string> devOptions;
    /// `--online`: sign in as a new player of the dev backend and play a cash match of `game` at
    /// the tier whose fee is `boot`; `--bot` then plays this side's shots.
    bool online = false;
    int boot = 100;
    /// The dev backend's address (`http://HOST:PORT/api/`) when the run brings no services of its own.
    std::string baseUrl;
    /// With the dev services: also start a house player that keeps taking tables of `game` and `boot`
    /// (implied by `--online`).
    bool house = false;
};

/// Parses `tabrix [--practice | --online [--boot N] [--base-url URL]] [--game 8ball|9ball] [--bot] [--seed N]
/// [--dev-services [--house] [--dev-option ARG]...] [--screenshot FILE.png [--after SECONDS|end]]
/// [--width W --height H] [--script FILE.json [--screenshot-dir DIR]]`. False with `error` set on anything it
/// does not understand.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);

/// The usage text.
[[nodiscard]] const char* usageText();

} // namespace desktop
