/*
 * Feeds good and bad input to two parsers: Theme, filled from JSON by load or parse, and
 * parseOptions, which turns argv into an Options. Both return false on refusal and put the reason
 * in a string the caller passes in, so the tables of bad cases pair an input with a fragment of
 * its message. After a success the tests read the result back, from a theme through lookups that
 * return pointers and from Options through its plain fields.
 */
#ifdef TABRIX_DESKTOP_TESTS
// The theme file and the command line: what they accept, and the message for what they do not.
#include "apps/desktop/Options.h"
#include "apps/desktop/Theme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fetest {
namespace {

using desktop::Look;
using desktop::Theme;

TEST(Theme, TheProjectThemeLoadsAndCoversTheBallsAndRings) {
    Theme t;
    std::string error;
    ASSERT_TRUE(t.load(Theme::defaultPath(), error)) << error;
    EXPECT_FALSE(t.fonts().empty());
    for (int n = 1; n <= 15; ++n) {
        const Look* b = t.ball(std::to_string(n));
        ASSERT_NE(b, nullptr) << n;
        // Balls 1 to 8 have no stripe and 9 to 15 do, so 8 gives false and 9 gives true.
        EXPECT_EQ(b->stripe, n > 8) << n;
        EXPECT_EQ(b->number, std::to_string(n));
        // The sprite of the same name is that ball's look (ball icons in the HUD).
        ASSERT_NE(t.sprite(std::to_string(n)), nullptr);
        EXPECT_EQ(t.sprite(std::to_string(n))->color, b->color);
    }
    ASSERT_NE(t.sprite("white_ring"), nullptr);
    EXPECT_EQ(t.sprite("white_ring")->shape, Look::Shape::Ring);
    ASSERT_NE(t.sprite("red_ring"), nullptr);
    // Only the difference counts, not the shades, so the theme can be recoloured without touching
    // this test.
    EXPECT_NE(t.sprite("red_ring")->color, t.sprite("white_ring")->color);
}

TEST(Theme, TagRulesMatchBySubstringInFileOrder) {
    Theme t;
    std::string error;
    ASSERT_TRUE(t.parse(R"({"tags": [{"contains": "goalbottom", "color": "#010101"},
                                      {"contains": "goal", "color": "#020202", "overMaterial": true}]})",
                        "t", error))
        << error;
    // "goalbottom" contains both patterns and takes the first rule's colour, red 1 of 255;
    // "leftgoal" contains only "goal" and gets 2 of 255. With the rules swapped, the wider "goal"
    // would take both names.
    ASSERT_NE(t.tag("goalbottom"), nullptr);
    EXPECT_FLOAT_EQ(t.tag("goalbottom")->color.r, 1 / 255.0f);
    EXPECT_FLOAT_EQ(t.tag("leftgoal")->color.r, 2 / 255.0f);
    // The first rule has no overMaterial, so the answer is null although the second rule also
    // matches and sets it.
    EXPECT_EQ(t.tagOverMaterial("goalbottom"), nullptr) << "the first matching rule decides";
    EXPECT_NE(t.tagOverMaterial("goal"), nullptr);
    EXPECT_EQ(t.tag("Untagged"), nullptr);
}

TEST(Theme, BadFilesAreRefusedWithWhereAndWhatAndKeepThePreviousTheme) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"[1, 2]", "JSON object"},
        {"{\"sprites\": {\"x\": {\"color\": \"#12\"}}}", "sprites.x.color"},
        {"{\"sprites\": {\"x\": {\"shape\": \"hexagon\"}}}", "unknown shape \"hexagon\""},
        {"{\"sprites\": {\"x\": {\"ball\": \"16\"}}}", "no ball \"16\""},
        {"{\"sprites\": {\"x\": {\"colour\": \"#ffffff\"}}}", "unknown look field"},
        {"{\"palette\": {}}", "unknown section \"palette\""},
        {"{\"tags\": [{\"color\": \"#ffffff\"}]}", "tags[0]"},
        {"{\"fonts\": \"DejaVuSans.ttf\"}", "list of files"},
        {"{\"balls\": {", "theme.json"},
    };
    Theme t;
    std::string error;
    // The entry "keep" is the witness: looked up again after a refused text, it shows that parse
    // did not clear the theme.
    ASSERT_TRUE(t.parse(R"({"sprites": {"keep": {"color": "#ff0000"}}})", "theme.json", error));
    for (const Case& k : cases) {
        // Emptied so that a message left by the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(t.parse(k.text, "theme.json", error)) << k.text;
        EXPECT_NE(error.find(k.mentions), std::string::npos) << "error: " << error;
        EXPECT_NE(t.sprite("keep"), nullptr) << "a bad file leaves the theme as it was";
    }
    // load has to name the path it could not read, much as parse names the label it was given when
    // the "balls" text above breaks off.
    EXPECT_FALSE(t.load("/nonexistent/theme.json", error));
    EXPECT_NE(error.find("/nonexistent/theme.json"), std::string::npos);
}

TEST(Options, CommandLinesAndTheirErrors) {
    using desktop::GameKind;
    struct Case {
        std::vector<const char*> args;
        bool ok;
        // Looked at only when ok is false; the accepted command lines leave it empty.
        const char* errorMentions;
    };
    const Case cases[] = {
        {{}, true, ""},
        {{"--game", "9ball", "--screenshot", "t.png", "--after", "2.5", "--width", "640", "--height", "360"},
         true,
         ""},
        {{"--game", "snooker"}, false, "8ball or 9ball"},
        {{"--game"}, false, "needs a value"},
        {{"--after", "1"}, false, "only goes with --screenshot"},
        {{"--screenshot", "t.png", "--after", "-1"}, false, "between 0 and 3600"},
        {{"--screenshot", "t.png", "--after", "nan"}, false, "between 0 and 3600"},
        {{"--width", "12"}, false, "between 64 and 8192"},
        {{"--height", "720px"}, false, "between 64 and 8192"},
        {{"--fullscreen"}, false, "unknown argument"},
        {{"--dev-services", "--dev-option", "--update", "--dev-option", "forced"}, true, ""},
        {{"--dev-option", "--maintenance"}, false, "only goes with --dev-services"},
        {{"--dev-services", "--dev-option"}, false, "needs a value"},
        {{"--practice", "--dev-services"}, false, "the practice table needs none"},
        {{"--bot", "--dev-services"}, false, "the practice table needs none"},
        {{"--online", "--game", "9ball", "--bot", "--boot", "250", "--dev-services"}, true, ""},
        {{"--online", "--base-url", "http://127.0.0.1:4000/api/"}, true, ""},
        {{"--online"}, false, "needs --dev-services or --base-url"},
        {{"--online", "--practice", "--dev-services"}, false, "not the practice table"},
        {{"--online", "--dev-services", "--base-url", "http://127.0.0.1:4000/api/"},
         false,
         "already running"},
        {{"--online", "--base-url", "ws://127.0.0.1:4000/"}, false, "http:// address"},
        {{"--online", "--dev-services", "--boot", "0"}, false, "above 0"},
        {{"--boot", "250"}, false, "only go with --online"},
        {{"--house"}, false, "only goes with --dev-services"},
    };
    for (const Case& k : cases) {
        // parseOptions takes argv as main gets it, with the program name first, so the case
        // {"--game"} becomes two entries with the option at index 1.
        std::vector<const char*> argv{"tabrix"};
        argv.insert(argv.end(), k.args.begin(), k.args.end());
        // A new Options for each case keeps the settings of one command line out of the next.
        desktop::Options o;
        std::string error;
        EXPECT_EQ(desktop::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error), k.ok)
            << (k.args.empty() ? "(none)" : k.args[0]);
        if (!k.ok) {
            EXPECT_NE(error.find(k.errorMentions), std::string::npos) << error;
        }
    }
    desktop::Options o;
    std::string error;
    const char* full[] = {"tabrix", "--game", "9ball", "--screenshot", "t.png", "--after", "2.5"};
    // The 7 counts the program name too and has to be kept in step with the array.
    ASSERT_TRUE(desktop::parseOptions(7, full, o, error));
    EXPECT_EQ(o.game, GameKind::NineBall);
    EXPECT_EQ(o.screenshot, "t.png");
    EXPECT_DOUBLE_EQ(o.after, 2.5);
    EXPECT_EQ(o.width, 1280);
    EXPECT_TRUE(o.practice) << "--game is about the practice table";

    // With no option the app opens; the table's own options take the practice table.
    struct Pick {
        std::vector<const char*> args;
        bool practice;
    };
    // The value of --after matters as well as its presence: with 2 the app opens as usual, with
    // "end" the practice table is taken.
    const Pick picks[] = {{{}, false},
                          {{"--screenshot", "t.png", "--after", "2"}, false},
                          {{"--practice"}, true},
                          {{"--bot"}, true},
                          {{"--seed", "4"}, true},
                          {{"--screenshot", "t.png", "--after", "end"}, true}};
    for (const Pick& p : picks) {
        std::vector<const char*> argv{"tabrix"};
        argv.insert(argv.end(), p.args.begin(), p.args.end());
        desktop::Options picked;
        ASSERT_TRUE(desktop::parseOptions(static_cast<int>(argv.size()), argv.data(), picked, error))
            << error;
        EXPECT_EQ(picked.practice, p.practice) << (p.args.empty() ? "(none)" : p.args[0]);
    }
    const char* dev[] = {"tabrix", "--dev-services", "--dev-option", "--update", "--dev-option", "offered"};
    ASSERT_TRUE(desktop::parseOptions(6, dev, o, error));
    EXPECT_TRUE(o.devServices);
    // --dev-option takes the next argument as it stands, even one that begins with dashes, and
    // repeats add up in order. So "--update" is a value here, not an option of the program.
    EXPECT_EQ(o.devOptions, (std::vector<std::string>{"--update", "offered"}));

    // Online, --game and --bot are the match's, and the run's own services bring a house player.
    const char* online[] = {"tabrix", "--online", "--game", "9ball", "--bot", "--dev-services"};
    // The first parse into this same o left practice true, so the false below has to come from a
    // later parse and not from the default of a new object.
    ASSERT_TRUE(desktop::parseOptions(6, online, o, error)) << error;
    EXPECT_FALSE(o.practice);
    EXPECT_TRUE(o.bot);
    // Neither --house nor --boot is on this command line, so house and the boot of 100 are filled
    // in by the parser.
    EXPECT_TRUE(o.house);
    EXPECT_EQ(o.game, GameKind::NineBall);
    EXPECT_EQ(o.boot, 100);
}

} // namespace
} // namespace fetest
#endif
