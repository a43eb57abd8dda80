/*
 * Runs the game's server choice and socket components headless for a set time and reports what
 * happens as JSON lines on stdout. The command line is parsed first into a base address, a
 * duration and a list of requests. One object then carries the components, and a loop advances the
 * application in real time, comparing the server choice and socket state with the last values
 * seen. Once the handler reports a connection, the requests are built and sent in command-line
 * order; responses are printed from a callback on the receiver's static event.
 */
#include "BackendCommand.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/account/Splash.h"
#include "game/backend/GamesConfig.h"
#include "game/backend/NetworkCheck.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketEventReceiver.h"
#include "game/backend/SocketHandler.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Redact.h"
#include "platform/net/Url.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>

using platform::Json;

namespace sim {

namespace {
using platform::Json;

// The negative indent keeps the whole object on one line, and the replace handler swaps invalid
// UTF-8 for a replacement character where the default would throw. The flush lets a reader on a
// pipe see each event as it happens.
void emitLine(const Json& line) {
    std::fputs((line.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace) + "\n").c_str(),
               stdout);
    std::fflush(stdout);
}

void fail(const std::string& message) {
    emitLine(Json{{"event", "error"}, {"message", message}});
}

// args stays an empty array when the request has no '=' part, so the readers below fall back to
// their defaults.
struct Request {
    std::string code;
    Json args = Json::array();
};

std::string str(const Json& args, std::size_t i) {
    if (i >= args.size()) return "";
    return platform::JsonRead::text(args[i]);
}
// A missing argument counts as 0, but one that is present and does not convert throws. The message
// counts from 1, so a bad args[0] is reported as argument 1.
int num(const Json& args, std::size_t i) {
    auto v = i < args.size() ? platform::JsonRead::toInt(args[i]) : std::optional<int>{0};
    if (!v) throw std::invalid_argument("argument " + std::to_string(i + 1) + " must be a whole number");
    return *v;
}
float real(const Json& args, std::size_t i) {
    auto v = i < args.size() ? platform::JsonRead::toFloat(args[i]) : std::optional<float>{0.0f};
    if (!v) throw std::invalid_argument("argument " + std::to_string(i + 1) + " must be a number");
    return *v;
}
Json list(const Json& args, std::size_t i) {
    return i < args.size() && args[i].is_array() ? args[i] : Json::array();
}

/// The catalogue request for `r`, built by its builder from the given arguments.
Json build(const game::SocketEventManager& m, const Request& r) {
    const Json& a = r.args;
    using Builder = std::function<Json()>;
    // The lambdas hold references to m and the arguments, which works because the map lives only
    // for this call. Only the builder that is looked up runs, so arguments are converted for that
    // request alone.
    const std::map<std::string, Builder> builders = {
        {"REG",
         [&] { return m.Registration(str(a, 0), str(a, 1), str(a, 2), str(a, 3), str(a, 4), str(a, 5)); }},
        {"FLGN", [&] { return m.TavioLogin(str(a, 0), str(a, 1)); }},
        {"MLGN", [&] { return m.SendLogin(str(a, 0), str(a, 1), str(a, 2), str(a, 3)); }},
        {"VOTP", [&] { return m.SendLoginOTP(str(a, 0), str(a, 1), str(a, 2)); }},
        {"SP",
         [&] {
             // The number of arguments picks the form: two or fewer go to SendSP, three or more to
             // SocialSignUp. With three, the last three parameters are empty strings.
             return a.size() > 2
                        ? m.SocialSignUp(str(a, 0), str(a, 1), str(a, 2), str(a, 3), str(a, 4), str(a, 5))
                        : m.SendSP(str(a, 0), str(a, 1));
         }},
        {"BVL", [&] { return m.BVL(); }},
        {"PLAYPOOL",
         [&] {
             return m.PLAYPOOL(num(a, 0), str(a, 1), static_cast<game::TabrixSelectionType>(num(a, 2)),
                               str(a, 3));
         }},
        {"RPOOL", [&] { return m.RPOOL(str(a, 0), str(a, 1)); }},
        {"TAKESHORT",
         [&] {
             return m.TAKESHORT({real(a, 0), real(a, 1), real(a, 2)}, real(a, 3));
         }},
        {"TURNPASS",
         [&] {
             // Only the text "true" gives true; a missing argument reads as empty and so gives
             // false.
             return m.TURNPASS(str(a, 0), list(a, 1), list(a, 2), list(a, 3), list(a, 4), str(a, 5) == "true",
                               list(a, 6));
         }},
        {"FINALBALLSPOS", [&] { return m.FINALBALLSPOS(list(a, 0)); }},
        {"POTEDBALL", [&] { return m.POTEDBALL(list(a, 0)); }},
        {"STRIPSBALL", [&] { return m.STRIPSBALL(list(a, 0)); }},
        {"SOLIDBALL", [&] { return m.SOLIDBALL(list(a, 0)); }},
        {"BALLSTABLE", [&] { return m.BALLSTABLE(); }},
        {"UUN", [&] { return m.UUN(str(a, 0)); }},
        {"GQCM", [&] { return m.GACM(); }},
        {"SMT", [&] { return m.SMT(str(a, 0)); }},
        {"SEMOJI", [&] { return m.SEMOJI(num(a, 0)); }},
        {"UGS", [&] { return m.SEND_UGS(); }},
        {"MP", [&] { return m.MP(); }},
        {"WD", [&] { return m.WD(str(a, 0)); }},
        {"WUL", [&] { return m.WUL(); }},
        {"POOLL", [&] { return m.POOLL(); }},
        {"SU", [&] { return m.SU(str(a, 0)); }},
        {"SR", [&] { return m.SR(str(a, 0)); }},
        {"ALLF", [&] { return m.ALLF(); }},
        {"LPR", [&] { return m.LPR(); }},
        {"AB", [&] { return m.AB(str(a, 0)); }},
        {"RBR", [&] { return m.RBR(str(a, 0)); }},
        {"FS", [&] { return m.FS(str(a, 0)); }},
        {"GAF", [&] { return m.GAF(); }},
        {"RU", [&] { return m.RU(); }},
        {"RL", [&] { return m.RL(); }},
        {"UPAV", [&] { return m.SEND_UPAV_DATA(str(a, 0)); }},
        {"CDB", [&] { return m.SendEmptyData("CDB"); }},
        {"GAL", [&] { return m.SendEmptyData("GAL"); }},
        {"RJG", [&] { return m.SendEmptyData("RJG"); }},
        {"VMOBILE", [&] { return m.SendOTP(str(a, 0)); }},
        {"SMIT", [&] { return m.SMIT(str(a, 0)); }},
    };
    auto it = builders.find(r.code);
    // The throw is caught per request in the sending loop, so an unknown code is reported only
    // after the socket has connected, not while the command line is read.
    if (it == builders.end()) throw std::invalid_argument("no builder for request " + r.code);
    return it->second();
}

const char* stateName(game::SocketState s) {
    switch (s) {
    case game::SocketState::None:
        return "none";
    case game::SocketState::Close:
        return "close";
    case game::SocketState::Connecting:
        return "connecting";
    case game::SocketState::Open:
        return "open";
    case game::SocketState::Running:
        return "running";
    case game::SocketState::Error:
        return "error";
    }
    return "?";
}

const char* choiceName(game::GamesConfig::ChoiceState s) {
    using C = game::GamesConfig::ChoiceState;
    switch (s) {
    case C::WaitingForNetwork:
        return "waiting";
    case C::Requesting:
        return "requesting";
    case C::AnsweredMaintenance:
        return "maintenance";
    case C::AnsweredDecision:
        return "answered";
    case C::Failed:
        return "failed";
    case C::Skipped:
        return "skipped";
    }
    return "?";
}
} // namespace

int runBackendCommand(const std::vector<std::string>& args) {
    std::string baseUrl;
    double seconds = 10;
    std::vector<Request> requests;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option in last place has no value, matches no branch and so ends in the usage error.
        const bool hasValue = i + 1 < args.size();
        if (a == "--base-url" && hasValue) {
            baseUrl = args[++i];
        } else if (a == "--for" && hasValue) {
            auto v = platform::JsonRead::parseDouble(args[++i]);
            if (!v || *v < 0 || *v > 86400) {
                fail("--for needs a number of seconds");
                return 2;
            }
            seconds = *v;
        } else if (a == "--request" && hasValue) {
            const std::string spec = args[++i];
            Request r;
            // Only the first '=' splits, so the JSON may contain more of them. Without one, find
            // gives npos and substr returns the whole text as the code.
            const auto eq = spec.find('=');
            r.code = spec.substr(0, eq);
            if (eq != std::string::npos) {
                // With exceptions off, malformed text parses to a discarded value, which is not an
                // array, so the check below catches it together with valid JSON of another type.
                r.args = Json::parse(spec.substr(eq + 1), nullptr, false);
                if (!r.args.is_array()) {
                    fail("arguments of " + r.code + " must be a JSON array");
                    return 2;
                }
            }
            requests.push_back(std::move(r));
        } else {
            fail("usage: backend --base-url URL [--request CODE[=ARGS]]... [--for SECONDS]");
            return 2;
        }
    }
    const auto parsed = platform::parseUrl(baseUrl);
    if (baseUrl.empty() || !parsed.url || parsed.url->scheme != "http") {
        fail("unusable base address \"" + platform::stripQuery(baseUrl) +
             "\": " + (parsed.error.empty() ? std::string("an http:// address is needed") : parsed.error));
        return 2;
    }
    if (baseUrl.back() != '/') baseUrl += '/';

    engine::Application app;
    app.scenes().createEmptyScene("Splash");
    auto* managers = app.scenes().activeScene()->createObject("Managers");
    // The object must outlive scene changes: the loop keeps using the config, handler and events
    // pointers taken from it.
    app.scenes().dontDestroyOnLoad(managers);
    managers->addComponent<game::GS>();
    managers->addComponent<game::GlobalClass>();
    managers->addComponent<game::NetworkCheck>();
    managers->addComponent<game::Splash>();
    auto* config = managers->addComponent<game::GamesConfig>();
    config->BaseURL = baseUrl;
    auto* handler = managers->addComponent<game::SocketHandler>();
    auto* events = managers->addComponent<game::SocketEventManager>();
    managers->addComponent<game::SocketEventReceiver>();

    game::SocketEventReceiver::OnDispatched.subscribe([](const game::SocketEventReceiver::Dispatch& d) {
        Json line{{"event", "response"},
                  {"code", d.code},
                  {"outcome", game::SocketEventReceiver::OutcomeName(d.outcome)}};
        // A dropped response names its handler under "missing", any other outcome under "handler";
        // with no name, neither key is written.
        if (!d.handler.empty())
            line[d.outcome == game::SocketEventReceiver::Dispatch::Outcome::Dropped ? "missing" : "handler"] =
                d.handler;
        emitLine(line);
    });

    auto lastState = handler->_socketState;
    auto lastChoice = config->choiceState();
    bool sent = false;
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - start).count() >= seconds) break;
        // The step is the wall time since the previous pass, so a pass that runs long is made up
        // in the next one; the steady clock ignores changes to the system time.
        app.advance(static_cast<float>(std::chrono::duration<double>(now - last).count()));
        last = now;
        if (config->choiceState() != lastChoice) {
            lastChoice = config->choiceState();
            Json line{{"event", "serverChoice"}, {"state", choiceName(lastChoice)}};
            if (!config->SocketServerURL.empty()) line["socket"] = config->SocketServerURL;
            if (config->_serverConfig.m_Mode) line["message"] = config->_serverConfig.m_Msg;
            emitLine(line);
        }
        if (handler->_socketState != lastState) {
            lastState = handler->_socketState;
            // Running is remembered but not printed, so a socket seen going from Open to Running
            // and back gives a second "open" line.
            if (lastState != game::SocketState::Running)
                emitLine(Json{{"event", "socket"}, {"state", stateName(lastState)}});
        }
        if (!sent && handler->IsConnected()) {
            // Set before sending, so the requests go out once per run and are not repeated after a
            // reconnection.
            sent = true;
            for (const auto& r : requests) {
                // The try is inside the loop, so a request that cannot be built prints an error
                // and the next ones still go out.
                try {
                    const Json request = build(*events, r);
                    emitLine(Json{{"event", "request"}, {"json", platform::redactDump(request)}});
                    handler->SendData(request);
                } catch (const std::exception& e) {
                    fail(e.what());
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The event is static and outlives this call, so the subscription is dropped here.
    game::SocketEventReceiver::OnDispatched.clear();
    // Reaching the end of the time counts as success, even if the socket never opened or a request
    // failed.
    return 0;
}

} // namespace sim
