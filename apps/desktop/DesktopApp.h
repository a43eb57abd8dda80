#pragma once
#include "apps/desktop/FrontEndHooks.h"
#include "apps/desktop/Options.h"

#include <functional>

namespace desktop {

/// Exit codes of the program.
enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,   ///< anything unexpected (message printed)
    kExitUsage = 2,     ///< bad command line
    kExitNoDisplay = 3, ///< no display, or the display went away
    kExitLoad = 4,      ///< theme or scene would not load
    kExitWrite = 5,     ///< the screenshot could not be written
};

/// The desktop program: parses the command line and runs a window or a screenshot. Returns the exit code.
int runDesktop(int argc, const char* const* argv, const FrontEndHooks& hooks = {});

/// Parses the command line, then runs with the hooks `choose` gives for those options.
int runDesktop(int argc, const char* const* argv, const std::function<FrontEndHooks(const Options&)>& choose);

/// Runs with options already parsed.
int runDesktop(const Options& options, const FrontEndHooks& hooks = {});

} // namespace desktop
