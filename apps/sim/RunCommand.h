#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace sim {

/// `tabrix-sim run`: loads a scene, optionally strikes the cue ball, steps it and prints the balls
/// as JSON. Returns the exit code; throws UsageError on bad arguments.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// Help text of the run command.
extern const char* const kRunUsage;

} // namespace sim
