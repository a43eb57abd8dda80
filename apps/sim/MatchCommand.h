#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace sim {

extern const char* const kMatchUsage;

/// `tabrix-sim match --game 8ball|9ball [--seed N] [--games N] [--base-url URL] [--buffer N]`:
/// two `client` processes play each other through the dev services (started on a free loopback
/// port unless URL is given). One line per shot with both views, one per game, a summary last.
/// Exit 1 on a disagreement, a game without a result or a stall; 2 on a bad command line.
int runMatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace sim
