// tabrix-sim: the headless runner. Each command lives in its own file; this only dispatches.
#include "BackendCommand.h"
#include "ClientCommand.h"
#include "MatchCommand.h"
#include "PracticeCommand.h"
#include "RunCommand.h"
#include "ScenarioCommand.h"
#include "SimArgs.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

void usage(std::ostream& os) {
    // The backend text is written out here while the other commands supply their own constants, so
    // a change to its options must be repeated in this string.
    os << "usage: tabrix-sim <command> [options]\n"
          "commands:\n"
       << sim::kRunUsage << sim::kScenarioUsage << sim::kPracticeUsage << sim::kClientUsage
       << sim::kMatchUsage
       << "  backend --base-url URL [--request CODE[=ARGS]]... [--for SECONDS]\n"
          "      Server choice and socket manager against a backend; one JSON line per event.\n"
          "  --help\n      This text.\n";
}

} // namespace

// Returns 2 for a missing or wrong command line, 0 for help, and otherwise whatever the command
// returns.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Must come before front(), which is undefined on an empty vector.
    if (args.empty()) {
        std::cerr << "tabrix-sim: no command (try --help)\n";
        return 2;
    }
    // A copy, because the erase below shifts the next argument into the first place. Commands then
    // receive only their own options.
    const std::string cmd = args.front();
    args.erase(args.begin());
    // A UsageError thrown inside a command also lands here, so errors from SimArgs get the same
    // prefix and exit code.
    try {
        if (cmd == "--help" || cmd == "-h" || cmd == "help") {
            usage(std::cout);
            return 0;
        }
        if (cmd == "run") return sim::runCommand(args, std::cout, std::cerr);
        if (cmd == "backend") return sim::runBackendCommand(args);
        if (cmd == "scenario") return sim::runScenarioCommand(args, std::cout, std::cerr);
        if (cmd == "practice") return sim::runPracticeCommand(args, std::cout, std::cerr);
        if (cmd == "client") return sim::runClientCommand(args, std::cout);
        if (cmd == "match") return sim::runMatchCommand(args, std::cout, std::cerr);
        throw sim::UsageError{"unknown command \"" + cmd + "\" (try --help)"};
    } catch (const sim::UsageError& e) {
        std::cerr << "tabrix-sim: " << e.message << "\n";
        return 2;
    }
}
