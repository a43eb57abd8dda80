/*
 * Builds the hooks that let the desktop runner open the app at its splash scene, with or without
 * servers of its own. appHooks() makes one Session that the hook lambdas hold together, so the
 * services, the house player and the saved signal handlers last until the final copy of the hooks
 * is gone. prepareScene starts or picks the servers and rewrites the Local tier before the scene
 * loads. A failure there is only stored, and setUpMatch hands it to the runner later. The
 * per-frame hooks then watch for a signal and for services that have ended.
 */
#include "apps/desktop/AppSession.h"

#include "apps/desktop/DevServices.h"
#include "apps/desktop/HousePlayer.h"
#include "engine/app/Application.h"
#include "game/account/GS.h"
#include "game/backend/ServerSettings.h"
#include "game/backend/SocketHandler.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "platform/log/Redact.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

namespace desktop {

namespace {

// The handler writes this and stopRequested reads it. It is global because a signal handler gets
// no context pointer, and a volatile sig_atomic_t is a type that a handler may assign to.
volatile std::sig_atomic_t gInterrupted = 0;

void onInterrupt(int) {
    gInterrupted = 1;
}

// Members are destroyed in reverse order of declaration, so the house player goes before the
// services it plays on. Keep `house` below `services`.
struct Session {
    DevServices services;
    HousePlayer house;
    /// Asks the dev room service to drop this player's connection (UI scripts).
    std::unique_ptr<platform::HttpClient> http;
    std::string startError;
    bool reportedEnd = false;
    bool handlersSet = false;
    void (*previousInt)(int) = SIG_DFL;
    void (*previousTerm)(int) = SIG_DFL;
    ~Session() {
        http.reset();
        // Without this check a session whose prepareScene never ran would put SIG_DFL over
        // handlers it had not replaced.
        if (!handlersSet) return;
        std::signal(SIGINT, previousInt);
        std::signal(SIGTERM, previousTerm);
    }
};

/// Points the Local tier at the services on `host` ("127.0.0.1:PORT") and makes it the tier in use.
void useLocalServices(const std::string& host) {
    // Works on a copy and changes only the Local entries, so the addresses of the other tiers
    // survive the setCurrent() below.
    game::ServerSettings s = game::ServerSettings::current();
    const int local = static_cast<int>(game::ServerType::Local);
    s.serverType = game::ServerType::Local;
    s.connectionType = game::ConnectionType::ChooseServer;
    // backendRoot() cuts exactly the "api/" at the end of this address, so the two must change
    // together.
    s.baseUrls[local] = "http://" + host + "/api/";
    s.socketSchemes[local] = "ws";
    s.roomUrls[local] = "ws://" + host + "/room/";
    game::ServerSettings::setCurrent(s);
}

// Call only once the services run, since the address is built from their port. A failed start is
// printed and the run goes on.
void startHouse(Session& s, const Options& o) {
    const std::string baseUrl = "http://127.0.0.1:" + std::to_string(s.services.port()) + "/api/";
    // The process id keeps the logs of two runs at the same time apart.
    const std::string log =
        (std::filesystem::temp_directory_path() / ("tabrix-house-" + std::to_string(getpid()) + ".log"))
            .string();
    const char* game = o.game == GameKind::NineBall ? "9ball" : "8ball";
    std::string error;
    if (!s.house.start(baseUrl, game, o.boot, log, error)) {
        // The app still plays against another window; say why there is no house player.
        std::fprintf(stderr, "tabrix: no house player: %s\n", error.c_str());
        return;
    }
    std::fprintf(stderr, "tabrix: a house player takes %s tables of fee %d (its lines: %s)\n", game, o.boot,
                 log.c_str());
}

void startServices(Session& s, const Options& o) {
    std::vector<std::string> args = o.devOptions;
    // The house player and --online sign in with the one-time passwords the dev backend shows.
    if (o.house) args.emplace_back("--debug-otp");
    // On failure startError is filled and the Local tier stays as it was; the port is read only
    // after a good start.
    if (!s.services.start(args, s.startError)) return;
    useLocalServices("127.0.0.1:" + std::to_string(s.services.port()));
    const char* otp = std::getenv("DEV_OTP");
    std::fprintf(stderr,
                 "tabrix: dev services (backend and room service) on 127.0.0.1:%d; the OTP comes from %s\n",
                 s.services.port(), otp && *otp ? "DEV_OTP" : "the dev backend's own setting");
    if (o.house) startHouse(s, o);
}

/// `--base-url http://HOST:PORT/api/`: the Local tier on that host.
void useBackendAt(Session& s, const std::string& baseUrl) {
    const auto parsed = platform::parseUrl(baseUrl);
    if (!parsed.url) {
        s.startError = "unusable --base-url \"" + platform::stripQuery(baseUrl) + "\": " + parsed.error;
        return;
    }
    // Only host and port are taken from the argument; useLocalServices() adds its own "/api/" and
    // "/room/" paths.
    useLocalServices(parsed.url->host + ":" + std::to_string(parsed.url->port));
}

/// A connection lost as the network would lose it: the room service closes this player's socket
/// (the dev backend's debug call), or the backend socket closes here.
bool dropConnection(Session& s, engine::Application& app, const std::string& what, std::string& error) {
    // Anything other than "socket" means the room service connection.
    if (what == "socket") {
        auto* socket = game::SocketHandler::Inst;
        // The comma expression stores the message and then returns false.
        if (!socket || !socket->IsConnected()) return error = "the backend socket is not connected", false;
        std::fprintf(stderr, "tabrix: dropping the backend socket\n");
        socket->CloseSocket();
        return true;
    }
    auto* room = game::TabrixRoomManager::Inst;
    if (!room || !room->IsConnectedToRoomService()) return error = "the room service is not connected", false;
    const std::string name = game::GS::Inst ? game::GS::Inst->_userData.Name : std::string{};
    if (name.empty()) return error = "no player is signed in", false;
    // The client is made at the first drop and kept in the session for later ones.
    if (!s.http) {
        engine::Application* a = &app;
        s.http = std::make_unique<platform::HttpClient>(
            [a](std::function<void()> fn) { a->mainThread().post(std::move(fn)); });
    }
    std::fprintf(stderr, "tabrix: dropping the room service connection\n");
    s.http->send({"POST", backendRoot() + "debug/room-drop", nlohmann::json{{"userId", name}}.dump(),
                  "application/json"},
                 [](platform::HttpResponse r) {
                     if (r.status != 200)
                         std::fprintf(stderr, "tabrix: the dev room service refused the drop (HTTP %d)\n",
                                      r.status);
                 });
    // True means the request went out, not that the connection is gone; a refusal shows up later,
    // as a printed line.
    return true;
}

} // namespace

std::string backendRoot() {
    const game::ServerSettings& st = game::ServerSettings::current();
    std::string base = st.baseUrls[static_cast<int>(game::ServerType::Local)];
    // "http://HOST:PORT/api/" -> "http://HOST:PORT/"
    if (base.size() >= 4 && base.compare(base.size() - 4, 4, "api/") == 0) base.resize(base.size() - 4);
    return base;
}

FrontEndHooks appHooks() {
    // Each lambda copies this pointer, so copies of the hooks still share one session.
    auto s = std::make_shared<Session>();
    FrontEndHooks h;
    h.sceneName = "Splash";
    h.screenshotInRealTime = true;
    h.prepareScene = [s](engine::Application&, const Options& o) {
        // Ctrl-C and a plain kill end the run through the loop, so the services stop with it.
        gInterrupted = 0;
        s->previousInt = std::signal(SIGINT, onInterrupt);
        s->previousTerm = std::signal(SIGTERM, onInterrupt);
        // Set only after both old handlers are saved, as the destructor relies on it to restore
        // them.
        s->handlersSet = true;
        if (o.devServices) startServices(*s, o);
        // Runs after the dev services, so with both options given a usable --base-url decides the
        // Local tier.
        if (!o.baseUrl.empty()) useBackendAt(*s, o.baseUrl);
    };
    h.setUpMatch = [s](engine::Application&, const Options&, std::string& error) {
        // prepareScene has no way to return an error, so its stored message stops the run here.
        if (s->startError.empty()) return true;
        error = s->startError;
        return false;
    };
    h.drop = [s](engine::Application& app, const std::string& what, std::string& error) {
        return dropConnection(*s, app, what, error);
    };
    h.stopRequested = [s] {
        if (!gInterrupted) return false;
        std::fprintf(stderr, "tabrix: interrupted; stopping%s\n",
                     s->services.running() ? " the dev services and the app" : "");
        return true;
    };
    h.beforeFrame = [s](engine::Application&) {
        std::string how;
        // Once the end is reported, the flag comes first and the services are not asked again.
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
