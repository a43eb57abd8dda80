// The desktop client: the app from its splash screen, an online match, or the practice table, in
// a window or as a screenshot.
#include "apps/desktop/AppSession.h"
#include "apps/desktop/DesktopApp.h"
#include "apps/desktop/OnlineSession.h"
#include "apps/desktop/PracticeSession.h"

int main(int argc, char** argv) {
    return desktop::runDesktop(argc, argv, [](const desktop::Options& o) {
        if (o.online) return desktop::onlineHooks();
        return o.practice ? desktop::practiceHooks() : desktop::appHooks();
    });
}
