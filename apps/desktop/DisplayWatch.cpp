#include "apps/desktop/DisplayWatch.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

// Xlib's headers define None, Bool and Status as macros: kept to this file.
#ifdef TABRIX_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace desktop {

#ifdef TABRIX_HAVE_X11
namespace {
int onDisplayLost(Display*) {
    // Xlib exits if this returns, and nothing of the window can be used any more.
    static const char msg[] = "tabrix: lost the connection to the display; exiting\n";
    (void)!write(2, msg, sizeof msg - 1);
    _exit(kExitDisplayLost);
}
} // namespace
#endif

void watchDisplayConnection() {
#ifdef TABRIX_HAVE_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(onDisplayLost);
#endif
}

} // namespace desktop
