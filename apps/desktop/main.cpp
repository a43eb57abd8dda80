// The desktop client. The game layer plugs in through FrontEndHooks (types, match set-up, bots).
#include "apps/desktop/DesktopApp.h"

int main(int argc, char** argv) {
    return desktop::runDesktop(argc, argv);
}
