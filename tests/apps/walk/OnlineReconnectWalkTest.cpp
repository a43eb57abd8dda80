// The window's way back to a running cash match: `tabrix --online --bot` against the run's house
// player loses its room connection, then its backend socket, then goes to the background, and each
// time comes back to the same table; the match then plays on to a result, settled once.
#include "AppRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace walk {
namespace {

using nlohmann::json;

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

TEST(OnlineReconnectWalk, ARoomDropASocketDropAndAPauseEachComeBackToTheTableAndTheMatchEnds) {
    AppRun app("reconnect");
    const RunResult r = app.run(AppRun::script({"online-reconnect.json"}), {}, {"--online", "--bot"});
    ASSERT_TRUE(r.ok()) << r.why() << "\n" << r.log.substr(r.log.size() > 4000 ? r.log.size() - 4000 : 0);

    // Each fault went through the rejoin (the reply, the rebuilt table, the first turn result),
    // not through a new match.
    EXPECT_EQ(occurrences(r.log, "rejoin reply taken in for table"), 3u);
    EXPECT_EQ(occurrences(r.log, "rejoin: resumed"), 3u);
    EXPECT_EQ(occurrences(r.log, "tabrix: the match starts"), 1u) << "one table, however often rebuilt";
    EXPECT_EQ(r.log.find("You are Disconnected Form Previous Table"), std::string::npos);

    // Both players paid the fee once and the winner got the prize once.
    const json a = app.query("SELECT chips FROM accounts");
    ASSERT_TRUE(a.is_array()) << a.dump();
    std::vector<double> chips;
    for (const json& row : a)
        chips.push_back(row["chips"].get<double>());
    std::sort(chips.begin(), chips.end());
    EXPECT_EQ(chips, (std::vector<double>{4900, 5080})) << a.dump();
}

} // namespace
} // namespace walk
