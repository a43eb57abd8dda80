// The desktop client: the practice table of the game layer in a window, or a screenshot of it.
#include "apps/desktop/DesktopApp.h"
#include "apps/desktop/PracticeSession.h"

int main(int argc, char** argv) {
    return desktop::runDesktop(argc, argv, desktop::practiceHooks());
}
