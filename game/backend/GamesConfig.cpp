/*
 * Asks the backend which socket server to use and turns the answer into an address and a next
 * step. onAwake copies the settings, start launches the serverChoice sequence, and that sequence
 * waits for the network, sends the request and retries failures. ApplyServerAnswer then checks the
 * answer and stores it, after which the splash screen gets either the maintenance text or the
 * whole answer. choiceState_ follows each stage, and the sequence ends in one of its final states.
 */
#include "game/backend/GamesConfig.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "game/account/Splash.h"
#include "game/backend/NetworkCheck.h"
#include "game/backend/ServerSettings.h"
#include "platform/device/DeviceInfo.h"
#include "platform/json/FloatText.h"
#include "platform/json/JsonRead.h"
#include "platform/json/JsonReader.h"
#include "platform/log/Log.h"
#include "platform/log/Redact.h"
#include "platform/net/HttpClient.h"

#include <algorithm>

using platform::FloatText;
using platform::Json;
using platform::JsonRead;

namespace game {

namespace {
// The answer is small; anything nested deeper than this is not a server-choice answer.
constexpr std::size_t kMaxAnswerDepth = 16;
// Longest text accepted for one field, in bytes; exactly this length still passes.
constexpr std::size_t kMaxFieldLength = 2048;

/// Text of a string, number or boolean field; false for a missing field or any other kind.
bool scalarText(const Json* v, std::string& out) {
    if (!v || !(v->is_string() || v->is_number() || v->is_boolean())) return false;
    // The text is written before its length is checked, so a caller must not use it when the
    // result is false.
    out = JsonRead::text(*v);
    return out.size() <= kMaxFieldLength;
}

// Accepts 1 to 253 letters, digits, dots, hyphens and underscores. A colon or slash is refused, so
// the host cannot bring its own port or path into the socket address.
bool validHost(const std::string& h) {
    if (h.empty() || h.size() > 253) return false;
    return std::all_of(h.begin(), h.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-' || c == '_';
    });
}
} // namespace

GamesConfig::GamesConfig() = default;
// Defined in this file, where HttpClient is a complete type, so that http_ can be destroyed.
GamesConfig::~GamesConfig() = default;

void GamesConfig::onAwake() {
    const ServerSettings& settings = ServerSettings::current();
    _serverType = settings.serverType;
    _connectionType = settings.connectionType;
    allServer = settings.baseUrls;
    SocketScheme = settings.socketSchemes[static_cast<int>(_serverType)];
    VersionText = platform::DeviceInfo::current().appVersion();
    // If the text does not parse, Version keeps its earlier value and the rest of the setup still
    // runs.
    if (auto v = JsonRead::parseDouble(VersionText))
        Version = static_cast<float>(*v);
    else
        platform::Log::error("application version \"" + VersionText + "\" is not a decimal number");
    BaseURL = allServer[static_cast<int>(_serverType)];
    connectionTyp = _connectionType == ConnectionType::WebSocket ? "WebSocket" : "ChooseServer";
}

void GamesConfig::start() {
    // An instance that is not the registered singleton stops here, so the server is not asked
    // twice.
    if (Inst != this) return;
    _serverConfig = ServerConfig{};
    if (NetworkCheck::IsInternetConnection() && NetworkCheck::Inst)
        NetworkCheck::Inst->IsOurServerConnected([](bool) {});
    startSequence(serverChoice(), "ServerChoice");
}

// Every device that is not an iPhone, desktops included, asks as "android". The version is sent as
// the parsed number, not as the text of VersionText.
std::string GamesConfig::ChooseServerUrl() const {
    const bool iphone = platform::DeviceInfo::current().platform() == platform::DevicePlatform::IPhone;
    return BaseURL + (iphone ? "chooseServer?det=ios&appVersion=" : "chooseServer?det=android&appVersion=") +
           FloatText::shortest(Version);
}

engine::Sequence GamesConfig::serverChoice() {
    // Everything that lives across a suspension is declared here, outside the retry loop, and the
    // awaited condition is a named object: g++ 12 can destroy a loop's co_await temporaries twice.
    float pause = 1.0f;
    // Shared with the reply callback, which keeps its own reference, so a reply that comes after
    // this sequence has ended still has a valid place to go.
    auto result = std::make_shared<std::optional<platform::HttpResponse>>();
    engine::WaitUntil answered([result] { return result->has_value(); });
    Json answer;
    for (;;) {
        choiceState_ = ChoiceState::WaitingForNetwork;
        // Checked again before each attempt, so while the device is offline no request is sent and
        // the retry pause does not grow.
        while (connectionTyp.empty() || !NetworkCheck::IsInternetConnection())
            co_await engine::WaitRealSeconds(0.1f);
        if (connectionTyp != "ChooseServer") {
            // Nothing supplies a fixed socket address in this mode.
            platform::Log::info("server choice skipped: connection type " + connectionTyp);
            choiceState_ = ChoiceState::Skipped;
            co_return;
        }
        // Waiting cannot supply an address, so this ends the sequence and is not retried.
        if (BaseURL.empty()) {
            platform::Log::error("server choice: no usable base address for this server tier");
            choiceState_ = ChoiceState::Failed;
            co_return;
        }
        // Made at the first request and reused by the retries; it is given the main thread's
        // poster to deliver its replies.
        if (!http_) {
            http_ =
                std::make_unique<platform::HttpClient>(engine::Application::current().mainThread().poster());
        }
        choiceState_ = ChoiceState::Requesting;
        ++attempts_;
        // Must be emptied before each request: a reply left from the last attempt would satisfy
        // the wait at once.
        result->reset();
        http_->get(ChooseServerUrl(), [result](platform::HttpResponse r) { *result = std::move(r); });
        co_await answered;
        if ((*result)->error) {
            // A server that is down or failing is asked again, less and less often.
            platform::Log::error("server choice failed (" + platform::stripQuery(BaseURL) +
                                 "): " + (*result)->errorMessage + "; retrying in " +
                                 FloatText::shortest(pause) + " s");
            choiceState_ = ChoiceState::WaitingForNetwork;
            co_await engine::WaitRealSeconds(pause);
            // Doubled after the wait, so the pauses run 1 s, 2 s, 4 s and so on up to
            // kMaxRetryPause, and the logged figure is the one just waited.
            pause = std::min(pause * 2, kMaxRetryPause);
            continue;
        }
        // Only a failed request is repeated; an answer that arrives but turns out unusable ends in
        // Failed below.
        break;
    }
    platform::JsonReadError readError;
    // The size limit is the body's own length, so only the depth limit can bite. A parse failure
    // becomes a null value, which the object test below turns away.
    answer = platform::JsonReader::parse<Json>(
                 (*result)->body, platform::JsonLimits{(*result)->body.size(), kMaxAnswerDepth}, readError)
                 .value_or(Json());
    // Releases the reply only now, because parsing reads its body.
    result->reset();
    if (!answer.is_object()) {
        platform::Log::error("server choice: the answer is not a JSON object" +
                             (readError.kind == platform::JsonReadError::Kind::None
                                  ? std::string()
                                  : " (" + readError.text() + ")") +
                             "; no decision");
        choiceState_ = ChoiceState::Failed;
        co_return;
    }
    if (!ApplyServerAnswer(answer)) {
        choiceState_ = ChoiceState::Failed;
        co_return;
    }
    // Maintenance goes before the version decision, so CheckForVersionUpdate is not reached and
    // this path creates no socket.
    if (_serverConfig.m_Mode) {
        choiceState_ = ChoiceState::AnsweredMaintenance;
        if (Splash::Inst)
            Splash::Inst->serverMantainanceMode(_serverConfig.m_Msg);
        else
            platform::Log::error("server choice: maintenance, but no splash screen to show it");
        co_return;
    }
    // SocketServerURL is already filled at this point, which matters because CheckForVersionUpdate
    // may create the socket straight away.
    choiceState_ = ChoiceState::AnsweredDecision;
    if (Splash::Inst)
        Splash::Inst->CheckForVersionUpdate(answer);
    else
        platform::Log::error("server choice: answered, but no splash screen to take the decision");
}

// Works in two parts: every check runs on local values first, and members are written only after
// the last one has passed. A refused answer therefore leaves _serverConfig and SocketServerURL
// untouched.
bool GamesConfig::ApplyServerAnswer(const Json& answer) {
    auto fail = [](const std::string& what) {
        platform::Log::error("server choice: " + what + "; no decision");
        return false;
    };
    std::string host, port, mmText, msg, baseUrl, version, storeLink;
    if (!scalarText(JsonRead::field(answer, "host"), host) || !validHost(host))
        return fail("\"host\" missing or not a host name");
    if (!scalarText(JsonRead::field(answer, "port"), port)) return fail("\"port\" missing");
    // scalarText turns a JSON number and a string into text alike, so 3000 and "3000" both reach
    // this parse; 0 and 65536 are refused.
    auto portNumber = JsonRead::parseInt(port);
    if (!portNumber || *portNumber < 1 || *portNumber > 65535) return fail("\"port\" is not a port number");
    if (!scalarText(JsonRead::field(answer, "MM"), mmText)) return fail("\"MM\" missing");
    auto mm = JsonRead::parseBool(mmText);
    if (!mm) return fail("\"MM\" is not a boolean");
    if (!scalarText(JsonRead::field(answer, "MM_MSG"), msg)) return fail("\"MM_MSG\" missing");
    const Json* config = JsonRead::field(answer, "config");
    if (!config || !config->is_object()) return fail("\"config\" missing");
    if (!scalarText(JsonRead::field(*config, "BASE_URL"), baseUrl))
        return fail("\"config\".\"BASE_URL\" missing");
    const bool iphone = platform::DeviceInfo::current().platform() == platform::DevicePlatform::IPhone;
    // Only the version for this device's own store is required, and the store link is demanded
    // only off the iPhone.
    if (!scalarText(JsonRead::field(*config, iphone ? "IOS_VERSION" : "ANDROID_VERSION"), version))
        return fail("store version missing");
    auto storeVersion = JsonRead::parseDouble(version);
    if (!storeVersion) return fail("store version is not a number");
    if (!iphone && !scalarText(JsonRead::field(*config, "ANDROID_STORE_LINK"), storeLink))
        return fail("\"config\".\"ANDROID_STORE_LINK\" missing");

    _serverConfig.base_URL = baseUrl;
    _serverConfig.m_Mode = *mm;
    _serverConfig.m_Msg = msg;
    // Just one of IV and AV is written; the other keeps the value it got when start reset the
    // record.
    if (iphone) {
        _serverConfig.IV = static_cast<float>(*storeVersion);
    } else {
        _serverConfig.AV = static_cast<float>(*storeVersion);
        _serverConfig.GoogleStoreLink = storeLink;
    }
    // The port is written from the checked number and not from the received text.
    SocketServerURL = SocketScheme + "://" + host + ":" + std::to_string(*portNumber) +
                      "/socket.io/?EIO=4&transport=websocket";
    return true;
}

} // namespace game
