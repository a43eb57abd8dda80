/*
 * Plays online matches without a window: it sets up the game's own managers, signs in a new
 * player, takes a seat and lets a bot play through the shot driver, telling what happens through
 * emit_. Time passes in frame(), which the waits, the driver and the main loop all call; it
 * advances the app, does the work that callbacks put off, looks for changes and then sleeps to
 * keep real time. Shot lines come from onJudged() for the shooter and from onAdopted() for the
 * watcher. Both count in shots_, and a rejoin starts a new epoch with a new count on both sides,
 * which is how the match runner pairs the lines.
 */
#include "OnlineClient.h"

#include "GameProbe.h"
#include "ShotDriver.h"
#include "ShotReport.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/account/Splash.h"
#include "game/backend/GamesConfig.h"
#include "game/backend/NetworkCheck.h"
#include "game/backend/SendRequest.h"
#include "game/backend/ServerSettings.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketEventReceiver.h"
#include "game/backend/SocketHandler.h"
#include "game/core/BackendReplies.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/MainDashboard.h"
#include "game/match_ui/Winning.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/rules/PracticeBot.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"
#include "game/table/TableRandom.h"
#include "platform/device/Reachability.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Redact.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RoomInfo.h"
#include "platform/net/Url.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <unistd.h>

namespace sim {

using engine::Vector3;
using json = platform::Json;
using nlohmann::ordered_json;

namespace {

// Game time of one step; kFrameTime below is the wall time it gets at speed 1. At speed 2 a step
// still moves the game by 1/60 s but gets about 8.3 ms.
constexpr float kFrame = 1.0f / 60.0f;
constexpr std::chrono::duration<double, std::micro> kFrameTime{16667.0};
/// The table must stay ready this long before the bot plays (the rules' short waits fit in it).
constexpr double kCalmSeconds = 0.5;
/// The matchmaking screen's pause between the complete table and the start sequence.
constexpr double kStartDelaySeconds = 1.0;
/// After this many shots the eight-ball bot goes for the 8 whatever it may hit.
constexpr int kEightEndgameAfter = 120;
constexpr const char* kCountryCode = "+91";

// Mixes in one byte at a time. Passing the last result as h chains calls, so "a" and then "b"
// gives the same as "ab". The loop variable is unsigned so that bytes above 127 do not set the
// upper bits of h.
std::uint64_t fnv(const std::string& s, std::uint64_t h = 1469598103934665603ULL) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Needs the manager to exist. The constructor adds it; callbacks that may run without it test Inst
// first.
game::TabrixRoomManager& room() {
    return *game::TabrixRoomManager::Inst;
}

// The balls potted so far, as the table's own books hold them.
std::vector<std::string> cumulativePots() {
    std::vector<std::string> out;
    auto* gpc = game::GamePlayController::Inst;
    if (!gpc) return out;
    if (game::TabrixController::playsNineBall()) {
        auto* nine = game::NineBallPoolGameController::Inst;
        // Nine-ball keeps no list of potted balls here: a ball counts as potted when it is in
        // BallList but no longer in AvailableBalls.
        for (const game::Ball* b : gpc->BallList) {
            if (!b || !nine) continue;
            const bool available = std::find(nine->AvailableBalls.begin(), nine->AvailableBalls.end(), b) !=
                                   nine->AvailableBalls.end();
            if (!available) out.push_back(b->gameObject().name());
        }
    } else {
        for (const game::Ball* b : gpc->AllPotedBall_List)
            if (b) out.push_back(b->gameObject().name());
    }
    // The clients may book balls in a different order; sorted lists can be compared directly.
    std::sort(out.begin(), out.end());
    return out;
}

// Takes the ball list out of the report that the match controller builds of its table. No
// controller, or a report of another shape, gives an empty array.
json ownBallStates() {
    auto* gpc = game::GamePlayController::Inst;
    if (!gpc) return json::array();
    const json report = gpc->BuildTableReport("");
    return report.is_object() && report.contains("data")
               ? report["data"].value("finalballposlist", json::array())
               : json::array();
}

double rounded3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

} // namespace

// Names and coordinates go in by list order, the coordinates as their JSON text, so a difference
// in the last printed digit or in the order changes the hash. Both clients have to list their
// balls alike for equal tables to match. A missing coordinate counts as "-".
std::string tableHash(const json& ballStates) {
    std::uint64_t h = fnv("");
    if (ballStates.is_array())
        for (const json& b : ballStates) {
            if (!b.is_object()) continue;
            h = fnv(b.value("ballName", std::string{}), h);
            for (const char* k : {"x", "y", "z"})
                h = fnv(b.contains(k) ? b[k].dump() : std::string("-"), h);
        }
    // Sixteen hex digits and the terminator.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// The settings, credentials, room address and component types are set up before the managers that
// work with them are added. An unusable address or data folder ends in a ClientError.
OnlineClient::OnlineClient(ClientOptions options, Emit emit)
    : options_(std::move(options)), emit_(std::move(emit)) {
    const auto parsed = platform::parseUrl(options_.baseUrl);
    if (!parsed.url || parsed.url->scheme != "http")
        throw ClientError{"unusable base address \"" + platform::stripQuery(options_.baseUrl) + "\"" +
                          (parsed.error.empty() ? std::string{} : ": " + parsed.error)};
    if (options_.baseUrl.back() != '/') options_.baseUrl += '/';

    // Its own data folder: settings and credentials of this player only.
    std::string tmpl = (std::filesystem::temp_directory_path() / "tabrix-client-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so tmpl holds the folder's path afterwards.
    if (!mkdtemp(tmpl.data())) throw ClientError{"no data folder could be made"};
    dataDir_ = tmpl;
    platform::SettingsStore::openDefault(dataDir_ / "settings.json");
    platform::CredentialStore::openDefault(dataDir_ / "credentials" / "credentials.json");
    // Applies to the whole process, so the destructor takes it back.
    platform::Reachability::setOverride(platform::NetworkReachability::Lan);

    // The room service is reached on the host and port of the base address, under /room/.
    game::ServerSettings s = game::ServerSettings::current();
    s.serverType = game::ServerType::Local;
    s.roomUrls[static_cast<int>(game::ServerType::Local)] =
        "ws://" + parsed.url->host + ":" + std::to_string(parsed.url->port) + "/room/";
    game::ServerSettings::setCurrent(s);
    game::GamePlayController::PlaybackBuffer = options_.buffer;

    engine::registerEngineTypes();
    game::registerGameTypes(engine::ComponentRegistry::instance());
    engine::AudioDevice::instance().clear();
    loader_.install(app_.scenes());
    bot_ = std::make_unique<game::PracticeBot>(options_.seed);

    // The app-wide managers, as the game keeps them from the splash on.
    app_.scenes().createEmptyScene("Splash");
    auto* managers = app_.scenes().activeScene()->createObject("Managers");
    // The managers must outlive the scene changes to come, from "Splash" to "GameSelection" to the
    // match and back.
    app_.scenes().dontDestroyOnLoad(managers);
    auto* gs = managers->addComponent<game::GS>();
    managers->addComponent<game::GlobalClass>();
    managers->addComponent<game::NetworkCheck>();
    managers->addComponent<game::Splash>();
    managers->addComponent<game::GamesConfig>()->BaseURL = options_.baseUrl;
    managers->addComponent<game::SocketHandler>();
    managers->addComponent<game::SocketEventManager>();
    managers->addComponent<game::SocketEventReceiver>();
    managers->addComponent<game::TabrixController>();
    managers->addComponent<game::TabrixRoomManager>();
    // The lobby's reconnection handler takes a rejoin reply in; the match scene's carries it on.
    managers->addComponent<game::ReConnectionHandler>();
    managers->addComponent<game::AudioManager>()->SoundOn = false;
    // A fresh player: a device id of its own (two clients share this machine's id otherwise).
    std::mt19937_64 rng(options_.seed ^ (static_cast<std::uint64_t>(getpid()) << 20));
    // Two 64-bit draws as 32 hex digits, plus the terminator.
    char id[33];
    std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(rng()),
                  static_cast<unsigned long long>(rng()));
    gs->DEVICE_Id = id;

    // The destructor unsubscribes by position, from 0 here to 7 for the rejoin time-out. A new
    // subscription belongs at the end, with its own line there.
    subscriptions_.push_back(game::GamePlayController::OnShotJudged.subscribe(
        [this](const game::ShotJudgement& j) { onJudged(j.turnPassed, j.potted); }));
    subscriptions_.push_back(game::RoomPlayingManager::OnTableAdopted.subscribe(
        [this](const platform::Json& report) { onAdopted(report); }));
    // The uid in the notice is the winner's, so comparing it with the own id tells won from lost.
    // Only result_ is set; playGame() sees it after the frame and prints the line.
    subscriptions_.push_back(game::Winning::OnResultNotice.subscribe([this](const game::Winning::Notice& n) {
        ordered_json line;
        const bool won = n.uid == ownId();
        line["result"] = won ? "won" : "lost";
        line["reason"] = n.isLeft ? (won ? "opponent left" : "left the table") : "game ball";
        line["winner"] = n.uid;
        result_ = line;
    }));
    subscriptions_.push_back(
        game::ReConnectionHandler::OnResumed.subscribe([this](const platform::Json&) { onResumed(); }));
    subscriptions_.push_back(
        game::TabrixRoomManager::OnOpponentReturned.subscribe([this] { onOpponentReturned(); }));
    // Only a flag is set, because this runs in the middle of a dispatch; frame() changes the scene
    // once the app's update has returned.
    subscriptions_.push_back(game::SocketEventReceiver::OnDispatched.subscribe(
        [this](const game::SocketEventReceiver::Dispatch& d) {
            // A sign-in during a match opens the lobby, as the app's bundle loader would.
            if (d.code == "SP" && inMatch_) toLobby_ = true;
        }));
    // The app's automatic login signs in again whenever the backend socket re-opens.
    subscriptions_.push_back(game::SocketHandler::OnSocketOpenCustomCall.subscribe([this] {
        // contact_ stays empty until signIn() has gone through, so the first opening of the socket
        // sends nothing from here.
        if (!contact_.empty())
            game::SendRequest(&game::SocketEventManager::SendSP, contact_, std::string(kCountryCode));
    }));
    subscriptions_.push_back(game::ReConnectionHandler::OnRejoinTimedOut.subscribe([this] {
        emit_(ordered_json{{"event", "rejoinTimedOut"},
                           {"message", game::ReConnectionHandler::kTimedOutMessage}});
        // Lets watchConnection() speak again at a later loss.
        reconnecting_ = false;
        // The player is back in the lobby with the time-out message: this game is over for it.
        if (!result_) result_ = ordered_json{{"result", "timeout"}, {"reason", FaultPlan::kRejoinTimedOut}};
    }));
    // The schedule starts now, so the time spent on the set-up is not taken for a delay to catch
    // up with.
    nextFrame_ = std::chrono::steady_clock::now();
}

// The subscriptions go first, since the callbacks hold this object and the events outlive it. The
// driver and the event system go before the scenes they work on.
OnlineClient::~OnlineClient() {
    game::GamePlayController::OnShotJudged.unsubscribe(subscriptions_.at(0));
    game::RoomPlayingManager::OnTableAdopted.unsubscribe(subscriptions_.at(1));
    game::Winning::OnResultNotice.unsubscribe(subscriptions_.at(2));
    game::ReConnectionHandler::OnResumed.unsubscribe(subscriptions_.at(3));
    game::TabrixRoomManager::OnOpponentReturned.unsubscribe(subscriptions_.at(4));
    game::SocketEventReceiver::OnDispatched.unsubscribe(subscriptions_.at(5));
    game::SocketHandler::OnSocketOpenCustomCall.unsubscribe(subscriptions_.at(6));
    game::ReConnectionHandler::OnRejoinTimedOut.unsubscribe(subscriptions_.at(7));
    driver_.reset();
    events_.reset();
    app_.scenes().destroyAll();
    engine::AssetBundle::setCurrent(nullptr);
    platform::Reachability::setOverride(std::nullopt);
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

// Taken from the system clock because the match runner subtracts the times of two processes, which
// need a common starting point.
double OnlineClient::wallMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Empty until the sign-in reply has filled in the user data; signIn() waits for that.
std::string OnlineClient::ownId() const {
    return game::GS::Inst ? game::GS::Inst->_userData.Id : std::string{};
}
std::string OnlineClient::opponentId() const {
    return game::GS::Inst ? game::GS::Inst->_opponentData.Id : std::string{};
}
double OnlineClient::chips() const {
    return game::GS::Inst ? game::GS::Inst->_userData.Chips : 0;
}

// One step of the game, then the work that must not happen inside the app's own update. observe()
// comes before the other two checks because it settles inMatch_, which both of them read.
void OnlineClient::frame() {
    app_.advance(kFrame);
    // Set by onTableComplete(); cleared before the call so that the match is started once.
    if (startAt_ && app_.time().time() >= *startAt_) {
        startAt_.reset();
        room().WaitAndStartGame();
    }
    // The controls are dropped before the scene they act on.
    if (toLobby_) {
        toLobby_ = false;
        driver_.reset();
        events_.reset();
        app_.scenes().createEmptyScene("GameSelection");
    }
    if (rejoinedPending_) {
        rejoinedPending_ = false;
        // isServer marks the player whose turn it is, so this names who shoots next.
        emitResumed("rejoined", room().isServer ? ownId() : opponentId());
    }
    observe();
    watchConnection();
    checkFault();
    // Real time: the backend's clocks and the other client run on the wall clock.
    nextFrame_ +=
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(kFrameTime / options_.speed);
    // The deadline moves on by a fixed step, not from the present time, so a frame that ends 5 ms
    // late is made up for by a shorter sleep. More than 250 ms behind, the schedule starts afresh.
    const auto now = std::chrono::steady_clock::now();
    if (nextFrame_ > now)
        std::this_thread::sleep_until(nextFrame_);
    else if (now - nextFrame_ > std::chrono::milliseconds(250))
        nextFrame_ = now; // no sprint after a slow stretch
}

// The limit is in game time: at speed 2, 20 s are over after about 10 s on the wall. The condition
// is tested before a frame is run, so one that already holds costs nothing. A miss throws
// ClientError, which ends run().
void OnlineClient::waitUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
    const double until = app_.time().time() + seconds;
    while (!done()) {
        if (app_.time().time() > until)
            throw ClientError{"no " + what + " within " + std::to_string(int(seconds)) + " s"};
        frame();
    }
}

// Creates a new account and returns once it has an id and stands in the room service's lobby. It
// must come before playGame(), which needs both.
void OnlineClient::signIn() {
    auto* socket = game::SocketHandler::Inst;
    waitUntil([&] { return socket->IsConnected(); }, 20, "backend connection");

    // A new mobile account: a number of its own, the one-time password read from the dev backend.
    std::mt19937 rng(options_.seed * 7919u + static_cast<std::uint32_t>(getpid()));
    // Ten digits in all: a 9 and nine drawn ones.
    std::string contact = "9";
    for (int i = 0; i < 9; ++i)
        contact += static_cast<char>('0' + rng() % 10);
    auto* requests = game::SocketEventManager::Inst;
    socket->SendData(requests->SendLogin("", "", contact, kCountryCode));

    auto& queue = app_.mainThread();
    // Replies are posted to the app's main-thread queue, so they run while frame() advances the
    // app and not beside this code.
    platform::HttpClient http([&queue](std::function<void()> fn) { queue.post(std::move(fn)); });
    std::string otp;
    // A backend with a fixed development code (DEV_OTP, which it shares with the app that started
    // it) makes no codes to look up.
    if (const char* fixed = std::getenv("DEV_OTP"); fixed && *fixed) otp = fixed;
    bool refused = false;
    // The form in which the list names the player: country code, a space, the number.
    const std::string address = std::string(kCountryCode) + " " + contact;
    // The code may not be listed at the first look. There are at most 50 tries with six frames,
    // 0.1 s of game time, between them.
    for (int tries = 0; otp.empty() && !refused && tries < 50; ++tries) {
        bool done = false;
        http.send({"GET", options_.baseUrl.substr(0, options_.baseUrl.size() - 4) + "debug/otps", {}, {}},
                  [&](platform::HttpResponse r) {
                      done = true;
                      // The list is not offered at all, so asking again would not help.
                      if (r.status == 404) refused = true;
                      const json list = json::parse(r.body, nullptr, false);
                      // Entries are matched by address; when there are several for this one, the
                      // last in the list is kept.
                      if (list.is_array())
                          for (const json& e : list)
                              if (e.is_object() && e.value("address", "") == address && e.contains("otp"))
                                  otp = platform::JsonRead::text(e["otp"]);
                  });
        waitUntil([&] { return done; }, 10, "answer from the dev backend's one-time passwords");
        if (otp.empty() && !refused)
            for (int i = 0; i < 6; ++i)
                frame();
    }
    if (refused) throw ClientError{"the dev backend shows no one-time passwords (start it with --debug-otp)"};
    if (otp.empty()) throw ClientError{"no one-time password was issued for the new player"};
    socket->SendData(requests->SendLoginOTP(otp, contact, kCountryCode));
    // The account and the room service answer separately, and the search for a table needs both.
    waitUntil([&] { return !ownId().empty() && room().IsInLobby(); }, 20, "sign-in and room-service lobby");
    contact_ = contact;
    emit_(ordered_json{{"event", "signedIn"}, {"name", options_.name}, {"uid", ownId()}, {"chips", chips()}});
}

// Makes the choices that the lobby's buttons would make: mode, game and tier. StartRandomGame() in
// playGame() comes after it. When no tier has the wanted fee it throws instead of taking another.
void OnlineClient::chooseTier() {
    auto* tc = game::TabrixController::Inst;
    tc->_gameMode = game::GameMode::Cash;
    const bool nine = options_.game == GameKind::NineBall;
    tc->_tabrixSelectionType =
        nine ? game::TabrixSelectionType::NineBallPool : game::TabrixSelectionType::EightBallPool;
    tc->CurrentGameType = nine ? "9ballpool" : "8ballpool";
    // The list is asked for once; later games find it already filled.
    if (tc->bootValueList.empty()) {
        game::SendRequest(&game::SocketEventManager::BVL);
        waitUntil([&] { return !tc->bootValueList.empty(); }, 10, "tier list");
    }
    for (const json& tier : tc->bootValueList) {
        const json* fee = platform::JsonRead::field(tier, "fee");
        const json* level = platform::JsonRead::field(tier, "leveltype");
        const auto f = fee ? platform::JsonRead::toDouble(*fee) : std::nullopt;
        // An exact comparison, so the wanted boot value has to be one of the listed fees.
        if (f && level && *f == options_.boot) {
            // The tier name as the lobby's tier button records it ("Bronze" for "bronze"): the room
            // matches on it, so a house player meets players of the window.
            const std::string levelType = platform::JsonRead::text(*level);
            const auto tier = game::MainDashboard::tierOfLevel(levelType);
            tc->PoolTableType = tier ? std::string(tier->tierName) : levelType;
            tc->CurrentPlaingBootValue = *f;
            return;
        }
    }
    throw ClientError{"no table tier has the boot value " + std::to_string(options_.boot)};
}

// Called by observe() when a match scene is up that it has not handled yet, be it a new match or
// one rebuilt by a rejoin.
void OnlineClient::matchSceneStarted() {
    inMatch_ = true;
    // Kept just to be compared: a rebuilt scene has another controller, which is how observe()
    // notices the change.
    matchScene_ = game::GamePlayController::Inst;
    events_ = std::make_unique<engine::EventSystem>(app_);
    // The ring on the ghost ball is decoration; it must not take a press meant for the cue ball.
    if (engine::GameObject* ring = app_.find("Ring_Canvas"); ring && ring->child(0))
        if (auto* img = ring->child(0)->getComponent<engine::Image>()) img->raycastTarget = false;
    // The driver gets frame() so that time can pass while it places, aims and strikes. Callbacks
    // can therefore run in the middle of playShot().
    driver_ = std::make_unique<ShotDriver>(app_, [this] { frame(); });
    // A scene rebuilt by a rejoin continues a match already announced, so it gets a line of its
    // own and no second matchStart.
    if (game::TabrixController::Inst->IsFromRJT) {
        emit_(ordered_json{{"event", "rejoinScene"}, {"table", game::GS::Inst->CurrentPoolPlayingTableId}});
        return;
    }
    emit_(ordered_json{{"event", "matchStart"},
                       {"table", game::GS::Inst->CurrentPoolPlayingTableId},
                       {"owner", room().IsRoomOwner},
                       {"opponent", opponentId()}});
}

// Finds changes by comparing this frame with what was remembered from the last one: the match
// scene coming or going, the shooter's table coming to rest, the watcher's replay starting or
// ending.
void OnlineClient::observe() {
    const bool poolScene = app_.scenes().activeSceneName() == "Pool" && game::GamePlayController::Inst;
    if (inMatch_ && (!poolScene || matchScene_ != game::GamePlayController::Inst)) {
        // The match scene went (a rejoin rebuilds it): its controls go with it.
        inMatch_ = false;
        driver_.reset();
        events_.reset();
    }
    if (!inMatch_ && poolScene) matchSceneStarted();
    auto* gpc = game::GamePlayController::Inst;
    if (!inMatch_ || !gpc || !game::TabrixRoomManager::Inst) return;
    // Takes the first frame at rest after the shot was sent. playShot() sets the time back to -1,
    // which opens it for the next shot.
    if (room().isServer && room().dataSent && shooterRestAt_ < 0 && gpc->IsTableAtRest())
        shooterRestAt_ = wallMs();
    // The watcher's rest report went out: its own table as it came to rest, before any correction.
    if (wasReporting_ && !gpc->opponentShotStart) {
        OwnTable t;
        for (const engine::GameObject* g : gpc->AllBallList)
            if (g) t.positions[g->name()] = g->transform().position();
        t.pots = cumulativePots();
        t.at = wallMs();
        t.correction = gpc->LastSnapshotCorrection;
        ownRest_ = std::move(t);
    }
    // A new replay: a rest of an earlier shot whose report never came is not this one's.
    if (!wasReporting_ && gpc->opponentShotStart) ownRest_.reset();
    // Has to come last, as both tests above need the value from the frame before.
    wasReporting_ = gpc->opponentShotStart;
}

// Reports the shot as the shooter saw it. The watcher returns at the first test and counts the
// same shot in onAdopted(), so shots_ goes up once on either side.
void OnlineClient::onJudged(bool turnPassed, const std::vector<std::string>& potted) {
    if (!inMatch_ || !game::TabrixRoomManager::Inst || !room().isServer) return;
    ++shots_;
    lastProgress_ = app_.time().time();
    ordered_json line;
    line["event"] = "shot";
    line["n"] = shots_;
    line["role"] = "shooter";
    line["shooter"] = ownId();
    line["potted"] = potted;
    line["turn"] = turnPassed ? "passed" : "kept";
    line["next"] = turnPassed ? opponentId() : ownId();
    line["pots"] = cumulativePots();
    line["table"] = tableHash(ownBallStates());
    // Still -1 when observe() saw no rest before the judgement; the match runner then leaves out
    // the lag.
    line["restAt"] = shooterRestAt_;
    // RaisedPayloadBytes keeps growing, so the value noted before the strike is taken off.
    line["bytes"] = room().RaisedPayloadBytes - bytesAtStrike_;
    emitShot(std::move(line));
}

// Reports the shot as the watcher saw it, comparing its own rest, saved by observe(), with the
// shooter's report. Without a saved rest there is nothing to compare, and no shot is counted.
void OnlineClient::onAdopted(const json& report) {
    if (!inMatch_ || !ownRest_) return;
    ++shots_;
    lastProgress_ = app_.time().time();
    const bool nine = options_.game == GameKind::NineBall;
    // The shooter's pots, in the same form as this table's books.
    std::vector<std::string> theirPots;
    // The nine-ball report lists the balls still in play, so the potted ones are those of BallList
    // that it does not name, the same way cumulativePots() works them out.
    if (nine) {
        const json avail = report.value("availableballList", json::array());
        if (auto* gpc = game::GamePlayController::Inst)
            for (const game::Ball* b : gpc->BallList) {
                if (!b) continue;
                const std::string n = b->gameObject().name();
                if (std::find(avail.begin(), avail.end(), json(n)) == avail.end()) theirPots.push_back(n);
            }
    } else {
        for (const json& n : report.value("potedballList", json::array()))
            theirPots.push_back(platform::JsonRead::text(n));
    }
    // Needed by the binary search below and for the comparison with the saved pots, which are
    // sorted too.
    std::sort(theirPots.begin(), theirPots.end());
    // Starts from the correction noted at rest and grows to the largest distance of any ball
    // compared below.
    double drift = ownRest_->correction;
    for (const json& b : report.value("allballs", json::array())) {
        const std::string name = b.value("ballName", std::string{});
        // Balls the shooter potted are skipped, as their place says nothing about the replay.
        if (std::binary_search(theirPots.begin(), theirPots.end(), name)) continue;
        const auto it = ownRest_->positions.find(name);
        if (it == ownRest_->positions.end()) continue;
        const Vector3 p{b.value("x", 0.0f), b.value("y", 0.0f), b.value("z", 0.0f)};
        // Measured in the plane of the table: offsets of 0.003 in x and 0.004 in z give 0.005,
        // whatever y is.
        const Vector3 d = p - it->second;
        drift = std::max(drift, static_cast<double>(std::sqrt(d.x * d.x + d.z * d.z)));
    }
    ordered_json line;
    line["event"] = "shot";
    line["n"] = shots_;
    line["role"] = "watcher";
    line["shooter"] = opponentId();
    line["next"] = platform::JsonRead::text(report.value("tid", json("")));
    // pots and table are read now, after the adoption. ownPotsMatched, drift and restAt come from
    // the rest this client reached by itself.
    line["pots"] = cumulativePots();
    line["table"] = tableHash(ownBallStates());
    line["ownPotsMatched"] = ownRest_->pots == theirPots;
    line["drift"] = std::round(drift * 1e6) / 1e6;
    line["restAt"] = ownRest_->at;
    emitShot(std::move(line));
    // A saved rest serves one report, so the next shot needs its own.
    ownRest_.reset();
}

// True once every condition has held without a break for kCalmSeconds, which is 30 frames. One
// frame that fails starts the wait over, so a rule that acts shortly after the balls stop still
// gets its turn before the bot does.
bool OnlineClient::myShotReady() {
    auto* gpc = game::GamePlayController::Inst;
    const auto* cue = game::CueBall::Inst;
    const bool ready = inMatch_ && !result_ && gpc && cue && room().isServer && !room().dataSent &&
                       probe::turnCount() >= 1 && gpc->IsTableAtRest() && !probe::shotPending() &&
                       !probe::rulesBusy() && !cue->IsCueBallPoted && !cue->canCreateNewBall;
    if (!ready) {
        calmSince_ = -1;
        noteLongWait();
        return false;
    }
    waitingSince_ = -1;
    if (calmSince_ < 0) calmSince_ = app_.time().time();
    return app_.time().time() - calmSince_ >= kCalmSeconds;
}

// Measures how long this client has had the turn without being ready, and says why once the wait
// gets long. The time starts over when the turn goes or the table is ready.
void OnlineClient::noteLongWait() {
    auto* gpc = game::GamePlayController::Inst;
    const auto* cue = game::CueBall::Inst;
    if (!inMatch_ || result_ || !gpc || !cue || !room().isServer) {
        waitingSince_ = -1;
        return;
    }
    const double now = app_.time().time();
    if (waitingSince_ < 0) waitingSince_ = now;
    // waitNoted_ holds the start of the wait already reported, so one wait gives one note, and a
    // later wait with another start gives a new one.
    if (now - waitingSince_ < kLongWaitSeconds || waitNoted_ == waitingSince_) return;
    // Why the turn is not played: the first line to read when a match stalls.
    waitNoted_ = waitingSince_;
    emit_(ordered_json{{"event", "note"},
                       {"message", "the turn is held but not played"},
                       {"dataSent", room().dataSent},
                       {"atRest", gpc->IsTableAtRest()},
                       {"allStable", gpc->IsAllBallStable()},
                       {"cueOnGrill", gpc->IsCueBallOnGrill},
                       {"potAnimation", gpc->IsAnyBallOnPotAnimation()},
                       {"cueInPocketMouth", cue->IsCueBallTriggerGoal},
                       {"cuePotted", cue->IsCueBallPoted},
                       {"newCueBallDue", cue->canCreateNewBall},
                       {"shotPending", probe::shotPending()},
                       {"rulesBusy", probe::rulesBusy()},
                       {"turnCount", probe::turnCount()}});
}

// Plans and plays one shot. The driver runs frames in between, so the turn or the match may be
// gone after any of its calls.
void OnlineClient::playShot() {
    calmSince_ = -1;
    game::BotTable table = game::PracticeBot::readTable();
    if (options_.game == GameKind::EightBall && shots_ >= kEightEndgameAfter) table.targets = {"8"};
    const game::BotShot plan = bot_->plan(table);
    // The base for the byte count in onJudged(), so it must be read before the strike sends
    // anything.
    bytesAtStrike_ = room().RaisedPayloadBytes;
    shooterRestAt_ = -1;
    ownRest_.reset();
    if (plan.place) {
        // An empty text means the ball was placed. Otherwise the places around the planned one are
        // tried until one is accepted, and why keeps the last refusal for the note.
        std::string why = driver_->placeCueBall({plan.place->x, plan.place->z});
        if (!why.empty())
            for (const auto& p : bot_->placesAround(table, *plan.place))
                if ((why = driver_->placeCueBall({p.x, p.z})).empty()) break;
        if (!why.empty())
            emit_(ordered_json{{"event", "note"}, {"message", "no place for the cue ball: " + why}});
    }
    if (result_ || !room().isServer) return; // the turn went while the ball was placed
    // Without an aim there is no strike. The main loop comes back here after the table has been
    // calm for another half second.
    if (!driver_->aimAt({plan.aim.x, plan.aim.z})) return;
    driver_->strike(plan.power);
}

// Plays one game from the choice of tier to the return to the lobby, and tells whether it got a
// result. The state of the last game is cleared first because the callbacks add to it.
bool OnlineClient::playGame(int index) {
    result_.reset();
    shots_ = 0;
    // Unlike shots_, this goes on counting through a rejoin; checkFault() relies on it.
    totalShots_ = 0;
    epoch_ = 0;
    reconnecting_ = false;
    ownRest_.reset();
    wasReporting_ = false;
    chooseTier();
    // Read before the search for a table, so the difference to the chips at the end takes in the
    // fee.
    const double before = chips();
    // The table's own draws (the break's transfer factor above all) follow the seed too, so a
    // seed replays the same break; unseeded, one break in a few dozen ended the game at once.
    game::TableRandom::seed(options_.seed + static_cast<std::uint32_t>(index));
    room().StartRandomGame();
    // Two players searching at the same moment each create a room (or one joins the room the
    // other is just giving up); like a person closing the matchmaking screen, a player alone in
    // its room gives it up after a while and searches again.
    std::mt19937 rng(options_.seed + static_cast<std::uint32_t>(index));
    double searchSince = app_.time().time();
    // Between 2 and just under 5 s: a draw of 1500 gives 3.5 s. The clients have different seeds,
    // so they do not keep giving up in the same rhythm.
    double patience = 2.0 + (rng() % 3000) / 1000.0;
    waitUntil(
        [&] {
            if (inMatch_) return true;
            const auto* r = room().currentRoom();
            const bool alone = r && r->playerCount() < 2;
            // Once the table is complete startAt_ is set, and the room is no longer given up.
            if (alone && !startAt_ && app_.time().time() - searchSince > patience) {
                room().ClearCurrentCreatedRoom();
                room().StartRandomGame();
                searchSince = app_.time().time();
                patience = 2.0 + (rng() % 3000) / 1000.0;
            }
            return false;
        },
        120, "seat at a table and match scene");
    const double start = app_.time().time();
    const auto wallStart = std::chrono::steady_clock::now();
    lastProgress_ = start;
    while (!result_) {
        // Leaves without a result; the line below then says "timeout".
        if (app_.time().time() - start > kGameLimitSeconds) break;
        frame();
        if (myShotReady()) playShot();
    }
    // The chips notice follows the result.
    for (int i = 0; i < 45; ++i)
        frame();
    // The reason differs from that of a failed rejoin, so the match runner does not take this for
    // a table lost in a restart.
    ordered_json line = result_ ? *result_ : ordered_json{{"result", "timeout"}, {"reason", "no result"}};
    ordered_json out;
    out["game"] = index;
    for (auto& [k, v] : line.items())
        out[k] = v;
    out["chips"] = {before, chips()};
    out["shots"] = shots_;
    out["seconds"] =
        rounded3(std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
    out["gameSeconds"] = rounded3(app_.time().time() - start);
    emit_(out);
    // Saved first, because backToLobby() runs frames in which callbacks may still set result_.
    const bool had = result_.has_value();
    backToLobby();
    return had;
}

// Drops the controls, then the room, then the scene. The 30 frames at the end are half a second in
// which the leaving can take effect before the next search.
void OnlineClient::backToLobby() {
    driver_.reset();
    events_.reset();
    room().ClearCurrentRoomData();
    room().ClearCurrentCreatedRoom();
    inMatch_ = false;
    app_.scenes().createEmptyScene("GameSelection");
    for (int i = 0; i < 30; ++i)
        frame();
}

// Takes over the seats of a complete table, as the matchmaking screen would, and leaves the start
// to frame() a second later.
void OnlineClient::onTableComplete(const json& data) {
    auto* gs = game::GS::Inst;
    auto* tc = game::TabrixController::Inst;
    gs->CurrentPoolPlayingTableId = platform::JsonRead::text(data.value("tbid", json("")));
    // Empties the seats of the game before, which would otherwise be looked through for the
    // opponent too.
    tc->_PoolUsersData.clear();
    tc->SetPlayingUserData(data);
    for (const auto& seat : tc->_PoolUsersData)
        if (seat.UserId != gs->_userData.Id) {
            gs->_opponentData.Id = seat.UserId;
            gs->_opponentData.Name = seat.UserName;
        }
    emit_(ordered_json{
        {"event", "seated"}, {"table", gs->CurrentPoolPlayingTableId}, {"opponent", gs->_opponentData.Id}});
    startAt_ = app_.time().time() + kStartDelaySeconds;
}

// Adds the epoch, without which shot 1 after a rejoin could not be told from shot 1 of the game.
void OnlineClient::emitShot(ordered_json line) {
    line["epoch"] = epoch_;
    ++totalShots_;
    emit_(line);
}

// Opens a new epoch and says where the match stands. Both clients come through here after a rejoin
// and start again at shot 1, so their numbers fit even when one missed a shot before. After a
// rejoin during shot 3, the next shot is shot 1 of epoch 1.
void OnlineClient::emitResumed(const char* event, const ordered_json& next) {
    ++epoch_;
    shots_ = 0;
    lastProgress_ = app_.time().time();
    emit_(ordered_json{{"event", event},
                       {"epoch", epoch_},
                       {"next", next},
                       {"pots", cumulativePots()},
                       {"table", tableHash(ownBallStates())},
                       {"balls", ownBallStates()}});
}

void OnlineClient::onResumed() {
    reconnecting_ = false;
    // A rest from before the break must not be compared with a report that comes after it.
    ownRest_.reset();
    // Said after the frame: a client that resumed on its own rejoin reply passes the turn at once.
    rejoinedPending_ = true;
}

void OnlineClient::onOpponentReturned() {
    // Coming back itself (both were away at once), it says so when its own rejoin resumes.
    if (game::TabrixController::Inst && game::TabrixController::Inst->IsFromRJT) return;
    emitResumed("resumed", room().isServer ? ownId() : opponentId());
}

// Reports a lost connection once: reconnecting_ silences it until the match resumes, the rejoin
// times out or a new game begins.
void OnlineClient::watchConnection() {
    // While a rejoin rebuilds the scene inMatch_ is false, so this flag keeps the watch going.
    const bool rejoining = game::TabrixController::Inst && game::TabrixController::Inst->IsFromRJT;
    if (reconnecting_ || result_ || !(inMatch_ || rejoining)) return;
    const bool roomUp = room().IsConnectedToRoomService();
    const bool socketUp = game::SocketHandler::Inst && game::SocketHandler::Inst->IsConnected();
    if (roomUp && socketUp) return;
    reconnecting_ = true;
    emit_(ordered_json{{"event", "reconnecting"}, {"room", roomUp}, {"socket", socketUp}});
}

// Looks after each frame whether the planned shot is under way in the planned role, and brings the
// fault on once.
void OnlineClient::checkFault() {
    if (!options_.fault || faultDone_ || !inMatch_ || result_) return;
    const FaultPlan& f = *options_.fault;
    auto* gpc = game::GamePlayController::Inst;
    // Counted before any rejoin: both clients see the same shots until then.
    if (!gpc || epoch_ != 0 || totalShots_ + 1 != f.shot) return;
    // The watcher in the middle of its replay; the shooter between the strike and the rest.
    const bool watcherNow = !room().isServer && gpc->opponentShotStart;
    const bool shooterNow = room().isServer && room().dataSent && !gpc->IsTableAtRest();
    const bool now = f.role == FaultPlan::Role::Watcher   ? watcherNow
                     : f.role == FaultPlan::Role::Shooter ? shooterNow
                                                          : watcherNow || shooterNow;
    if (now) bringFault();
}

void OnlineClient::bringFault() {
    const FaultPlan& f = *options_.fault;
    // Not reset by playGame(), so the fault strikes once in the life of the client, however many
    // games it plays.
    faultDone_ = true;
    // Said before the fault itself, because a kill leaves no chance afterwards and the match
    // runner learns of a kill or a restart from this line.
    emit_(ordered_json{{"event", "fault"},
                       {"kind", FaultPlan::kindName(f.kind)},
                       {"shot", f.shot},
                       {"role", room().isServer ? "shooter" : "watcher"}});
    switch (f.kind) {
    case FaultPlan::Kind::RoomDrop: {
        // As a lost connection: the room service closes this player's socket.
        const std::string body = ordered_json{{"userId", game::GS::Inst->_userData.Name}}.dump();
        // Kept as a member so that the client is still there when the reply comes, after this
        // function has returned.
        if (!faultHttp_) {
            auto& queue = app_.mainThread();
            faultHttp_ = std::make_unique<platform::HttpClient>(
                [&queue](std::function<void()> fn) { queue.post(std::move(fn)); });
        }
        faultHttp_->send({"POST", options_.baseUrl.substr(0, options_.baseUrl.size() - 4) + "debug/room-drop",
                          body, "application/json"},
                         [this](platform::HttpResponse r) {
                             if (r.status != 200)
                                 emit_(ordered_json{
                                     {"event", "note"},
                                     {"message", "the room drop was refused: " + std::to_string(r.status)}});
                         });
        break;
    }
    case FaultPlan::Kind::SocketDrop:
        if (game::SocketHandler::Inst) game::SocketHandler::Inst->CloseSocket();
        break;
    case FaultPlan::Kind::Pause:
        // Nothing of the game runs while the app is in the background.
        app_.setPaused(true);
        // Blocks this thread, so no frame runs, while the clocks of the backend and the opponent
        // go on.
        std::this_thread::sleep_for(std::chrono::duration<double>(f.seconds));
        app_.setPaused(false);
        // The pause must not look like frames to catch up with.
        nextFrame_ = std::chrono::steady_clock::now();
        break;
    case FaultPlan::Kind::Kill:
        // Ends at once without destructors, so nothing is said to the opponent or the services and
        // no result line follows.
        std::_Exit(3);
    case FaultPlan::Kind::ServicesRestart:
        break; // the match runner restarts the dev services on this line
    }
}

// Signs in once and plays the games one after another. Returns 0 when each of them got a result,
// won or lost, and 1 otherwise.
int OnlineClient::run() {
    // The matchmaking screen's part, headless: the complete table "SET" starts the match.
    auto set = game::BackendReplies::subscribe(
        "SET", "MatchMacking.OnMatchPlayerFind",
        [this](const game::BackendReplies::Reply& r) { onTableComplete(r.data); });
    int failed = 0;
    // A ClientError from the sign-in or from any game ends the whole run; the games left are not
    // tried.
    try {
        app_.scenes().createEmptyScene("GameSelection");
        signIn();
        for (int g = 1; options_.forever || g <= options_.games; ++g)
            if (!playGame(g)) ++failed;
    } catch (const ClientError& e) {
        emit_(ordered_json{{"event", "error"}, {"message", e.message}});
        return 1;
    }
    return failed ? 1 : 0;
}

} // namespace sim
