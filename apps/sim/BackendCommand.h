#pragma once
#include <string>
#include <vector>

namespace sim {

/// `tabrix-sim backend --base-url URL [--request CODE[=ARGS]]... [--for SECONDS]`
///
/// Runs the server choice and the socket manager headless against the backend at URL, sends
/// each named request once the socket is open (ARGS: a JSON array of the builder's arguments),
/// and prints one JSON line per event on stdout: the server choice, the socket opening and
/// closing, every request sent (redacted as the log is) and every response dispatched (its code,
/// and the handler it reached or that it was dropped). `args` are the words after "backend".
/// Returns the process exit code: 0 after the run, 2 on bad arguments or an unusable address.
int runBackendCommand(const std::vector<std::string>& args);

} // namespace sim
