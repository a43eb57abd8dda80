#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace sim {

extern const char* const kClientUsage;

/// `tabrix-sim client --bot --base-url URL [--name NAME] [--game 8ball|9ball] [--boot AMOUNT]
/// [--games N | --forever] [--seed N] [--buffer N]`: one headless player of online cash matches
/// (OnlineClient). Exit 0 when every game had a result, 1 otherwise, 2 on a bad command line.
int runClientCommand(const std::vector<std::string>& args, std::ostream& out);

} // namespace sim
