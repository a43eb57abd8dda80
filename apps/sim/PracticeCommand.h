#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace sim {

/// `tabrix-sim practice --game 8ball|9ball --bot`: the bot plays whole practice games and the
/// tool prints the same lines as a scenario. Exits 1 when a game did not finish.
int runPracticeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// Help text of the practice command.
extern const char* const kPracticeUsage;

} // namespace sim
