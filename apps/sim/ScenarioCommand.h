#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace sim {

/// `tabrix-sim scenario FILE.json`: plays the file's practice match and prints one JSON line per
/// shot, then the result line. A bad file prints one line naming the problem and exits 2 before
/// anything is simulated; a shot that cannot be played exits 1 after the lines so far.
int runScenarioCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// Help text of the scenario command.
extern const char* const kScenarioUsage;

} // namespace sim
