#include "apps/desktop/AppSession.h"

#include "apps/desktop/DevServices.h"
#include "engine/app/Application.h"
#include "game/backend/ServerSettings.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace desktop {

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

void onInterrupt(int) {
    gInterrupted = 1;
}

struct Session {
    DevServices services;
    std::string startError;
    bool reportedEnd = false;
    bool handlersSet = false;
    void (*previousInt)(int) = SIG_DFL;
    void (*previousTerm)(int) = SIG_DFL;
    ~Session() {
        if (!handlersSet) return;
        std::signal(SIGINT, previousInt);
        std::signal(SIGTERM, previousTerm);
    }
};

/// Points the Local tier at the services of this run and makes it the tier in use.
void useLocalServices(int port) {
    game::ServerSettings s = game::ServerSettings::current();
    const std::string host = "127.0.0.1:" + std::to_string(port);
    const int local = static_cast<int>(game::ServerType::Local);
    s.serverType = game::ServerType::Local;
    s.connectionType = game::ConnectionType::ChooseServer;
    s.baseUrls[local] = "http://" + host + "/api/";
    s.socketSchemes[local] = "ws";
    s.roomUrls[local] = "ws://" + host + "/room/";
    game::ServerSettings::setCurrent(s);
}

void startServices(Session& s, const Options& o) {
    if (!s.services.start(o.devOptions, s.startError)) return;
    useLocalServices(s.services.port());
    const char* otp = std::getenv("DEV_OTP");
    std::fprintf(stderr,
                 "tabrix: dev services (backend and room service) on 127.0.0.1:%d; the OTP comes from %s\n",
                 s.services.port(), otp && *otp ? "DEV_OTP" : "the dev backend's own setting");
}

} // namespace

FrontEndHooks appHooks() {
    auto s = std::make_shared<Session>();
    FrontEndHooks h;
    h.sceneName = "Splash";
    h.screenshotInRealTime = true;
    h.prepareScene = [s](engine::Application&, const Options& o) {
        // Ctrl-C and a plain kill end the run through the loop, so the services stop with it.
        gInterrupted = 0;
        s->previousInt = std::signal(SIGINT, onInterrupt);
        s->previousTerm = std::signal(SIGTERM, onInterrupt);
        s->handlersSet = true;
        if (o.devServices) startServices(*s, o);
    };
    h.setUpMatch = [s](engine::Application&, const Options&, std::string& error) {
        if (s->startError.empty()) return true;
        error = s->startError;
        return false;
    };
    h.beforeFrame = [s](engine::Application& app) {
        if (gInterrupted && !app.quitRequested()) {
            std::fprintf(stderr, "tabrix: interrupted; stopping%s\n",
                         s->services.running() ? " the dev services and the app" : "");
            app.quit();
            return;
        }
        std::string how;
        if (!s->reportedEnd && s->services.endedOnItsOwn(how)) {
            s->reportedEnd = true;
            std::fprintf(stderr,
                         "tabrix: the dev services stopped on their own (%s); the app has no backend "
                         "until it is started again\n",
                         how.c_str());
        }
    };
    return h;
}

} // namespace desktop
