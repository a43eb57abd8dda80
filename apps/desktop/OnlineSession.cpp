/*
 * Plays one online match by wrapping the app's own hooks: each frame runs the app's hook first,
 * then the step of the current stage. All state sits in one Session shared by the hooks, and the
 * steps poll the game's singletons and the active scene's name instead of waiting, so a step that
 * is not ready returns and is tried again next frame. The usual path is SignIn, Otp, Lobby,
 * Dashboard, Searching, Playing, Result, Done. Searching can fall back to Dashboard, and a missing
 * password or tier button ends the run's steering early in Done.
 */
#include "apps/desktop/OnlineSession.h"

#include "apps/desktop/AppSession.h"
#include "apps/desktop/DesktopBot.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "game/account/GS.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketHandler.h"
#include "game/core/GameMode.h"
#include "game/lobby/GameSelection.h"
#include "game/lobby/MainDashboard.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/match_ui/Winning.h"
#include "game/multiplayer/MatchMacking.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "platform/json/JsonRead.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <unistd.h>

namespace desktop {

namespace {

// The same text goes into the login request, the password message, the stored settings and the
// address matched on the dev backend, so these have to stay equal.
constexpr const char* kCountryCode = "+91";
/// Seconds between asking for the one-time password and looking it up, and between looks.
constexpr double kOtpPoll = 0.3;
// With 0.3 s before each look this gives the backend about 12 s, plus the time of the requests
// themselves.
constexpr int kOtpTries = 40;
/// Seconds the lobby is shown before the game button, and the dashboard before the tier button.
constexpr double kLobbyPause = 1.0;
/// A player alone in the room it made gives it up after 3 to 6 s and takes the tier again: two
/// players who search at the same moment each make a room, and would wait in them for ever.
constexpr double kPatienceMin = 3.0, kPatienceSpread = 3.0;
/// Seconds the bot leaves the result screen up (its animations take about 6.3 s after the 2 s banner).
constexpr double kResultPause = 10.0;

// In the order of a normal run. Done does nothing, so the app simply carries on under the person's
// hands.
enum class Stage { SignIn, Otp, Lobby, Dashboard, Searching, Playing, Result, Done };

// Everything one run keeps between frames. The hooks share it through a shared_ptr, and its
// destructor undoes what prepareScene set up.
struct Session {
    Options options;
    FrontEndHooks app;
    std::filesystem::path dataDir;
    Stage stage = Stage::SignIn;
    // Game time from which the stage's pause counts. Steps also push it forward while their
    // precondition fails, so a pause measures unbroken readiness, not time since entry.
    double stageAt = 0;
    std::string contact;
    std::string otp;
    int otpTries = 0;
    // True while a lookup is on its way, which keeps requests from piling up when answers take
    // longer than the poll interval.
    bool otpAsked = false;
    std::unique_ptr<platform::HttpClient> http;
    std::optional<DesktopBot> bot;
    std::mt19937 rng{std::random_device{}()};
    double patience = kPatienceMin;
    // Compared with the live controller to notice a new match scene; it is not used to reach the
    // table.
    const game::GamePlayController* table = nullptr;
    // Filled by the result subscription and read by the next stepMatch, so the callback itself
    // changes no stage.
    std::optional<game::Winning::Notice> notice;
    std::uint64_t noticeSubscription = 0;
    bool subscribed = false;

    // The subscription holds a raw pointer to this session and so must end here. The folder goes
    // last, and the error_code overload keeps a failed removal from throwing out of a destructor.
    // An empty dataDir means that no folder was made.
    ~Session() {
        if (subscribed) game::Winning::OnResultNotice.unsubscribe(noticeSubscription);
        http.reset();
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
};

// Changes of stage go through here so that the clock restarts with them; a bare assignment would
// let the next stage inherit an old start time.
void enter(Session& s, Stage stage, engine::Application& app) {
    s.stage = stage;
    s.stageAt = app.time().time();
}

std::string ownId() {
    return game::GS::Inst ? game::GS::Inst->_userData.Id : std::string{};
}

/// A player of its own for this run: settings and credentials in a fresh folder.
bool freshDataFolder(Session& s) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tabrix-online-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so the string afterwards holds the real
    // path.
    if (!mkdtemp(tmpl.data())) return false;
    s.dataDir = tmpl;
    platform::SettingsStore::openDefault(s.dataDir / "settings.json");
    platform::CredentialStore::openDefault(s.dataDir / "credentials" / "credentials.json");
    return true;
}

/// The login scene is up with a connected socket: ask for a one-time password for a new number.
void askForOtp(Session& s, engine::Application& app) {
    auto* socket = game::SocketHandler::Inst;
    auto* requests = game::SocketEventManager::Inst;
    // The stage stays SignIn here, so the request is tried again on the next frame until the
    // socket is up.
    if (!socket || !requests || !socket->IsConnected()) return;
    std::mt19937 rng(std::random_device{}() ^ static_cast<std::uint32_t>(getpid()));
    // Ten digits in all: a fixed 8 and nine random ones, so that runs rarely meet on the same
    // number.
    s.contact = "8";
    for (int i = 0; i < 9; ++i)
        s.contact += static_cast<char>('0' + rng() % 10);
    socket->SendData(requests->SendLogin("", "", s.contact, kCountryCode));
    // As the login screen keeps them: the automatic login after a lost socket signs in by them.
    auto& settings = platform::SettingsStore::instance();
    settings.setString("PHONE_NUMBER", s.contact);
    settings.setString("CONTRY_CODE", kCountryCode);
    std::fprintf(stderr, "tabrix: signing in as a new player (%s %s)\n", kCountryCode, s.contact.c_str());
    // A password given by the environment makes the next stepOtp send it at once, without asking
    // the backend.
    if (const char* fixed = std::getenv("DEV_OTP"); fixed && *fixed) s.otp = fixed;
    enter(s, Stage::Otp, app);
}

/// Looks the number's one-time password up on the dev backend, then sends it.
void stepOtp(Session& s, engine::Application& app) {
    if (!s.otp.empty()) {
        game::SocketHandler::Inst->SendData(
            game::SocketEventManager::Inst->SendLoginOTP(s.otp, s.contact, kCountryCode));
        enter(s, Stage::Lobby, app);
        return;
    }
    // The answer restarts stageAt, so the interval runs from the last reply and not from the last
    // request.
    if (s.otpAsked || app.time().time() - s.stageAt < kOtpPoll) return;
    if (++s.otpTries > kOtpTries) {
        std::fprintf(stderr,
                     "tabrix: the dev backend issued no one-time password for the new player (it needs "
                     "--debug-otp, or DEV_OTP set for both)\n");
        enter(s, Stage::Done, app);
        return;
    }
    // Made on first use, as a run with DEV_OTP needs no client. It is handed a function that posts
    // work to the app's main thread, where the session is used.
    if (!s.http) {
        engine::Application* a = &app;
        s.http = std::make_unique<platform::HttpClient>(
            [a](std::function<void()> fn) { a->mainThread().post(std::move(fn)); });
    }
    s.otpAsked = true;
    // The form the backend's list is matched by: country code, one space, then the ten digits.
    const std::string address = std::string(kCountryCode) + " " + s.contact;
    s.http->get(backendRoot() + "debug/otps", [&s, &app, address](platform::HttpResponse r) {
        s.otpAsked = false;
        s.stageAt = app.time().time();
        // Parsing without exceptions turns a broken or empty body into a value that is no array,
        // so a failed request just costs one try.
        const platform::Json list = platform::Json::parse(r.body, nullptr, false);
        if (!list.is_array()) return;
        // There is no early exit, so when a number is listed more than once the last entry wins.
        for (const platform::Json& e : list)
            if (e.is_object() && e.value("address", "") == address && e.contains("otp"))
                s.otp = platform::JsonRead::text(e["otp"]);
    });
}

/// The dashboard's button of the tier whose fee is the run's boot value, or "".
std::string tierButton(int boot) {
    // Gives "" while the tiers are not loaded, when no fee equals the boot value, or when the
    // level has no button; the caller ends the run on it.
    auto* tc = game::TabrixController::Inst;
    if (!tc || !tc->bootValueList.is_array()) return {};
    for (const platform::Json& tier : tc->bootValueList) {
        const platform::Json* fee = platform::JsonRead::field(tier, "fee");
        const platform::Json* level = platform::JsonRead::field(tier, "leveltype");
        const auto f = fee ? platform::JsonRead::toDouble(*fee) : std::nullopt;
        if (!f || !level || *f != boot) continue;
        if (const auto t = game::MainDashboard::tierOfLevel(platform::JsonRead::text(*level));
            t && !t->button.empty())
            return std::string(t->button);
    }
    return {};
}

void stepLobby(Session& s, engine::Application& app) {
    auto* lobby = game::GameSelection::Inst;
    auto* room = game::TabrixRoomManager::Inst;
    if (app.scenes().activeSceneName() != "GameSelection" || !lobby || !room || !room->IsInLobby()) {
        // Holding the clock at now until scene, lobby and room are all ready means the pause
        // starts only once the lobby can really be used.
        s.stageAt = app.time().time();
        return;
    }
    if (app.time().time() - s.stageAt < kLobbyPause) return;
    lobby->OnClickBtn("CloseDailyBonus");
    lobby->OnClickBtn(s.options.game == GameKind::NineBall ? "9ballpool" : "8ballpool");
    enter(s, Stage::Dashboard, app);
}

// Waits for the table data to arrive, then for the pause. It is also the way back in after a
// search was given up.
void stepDashboard(Session& s, engine::Application& app) {
    auto* dash = game::MainDashboard::Inst;
    if (!dash || dash->_PoolTableData.empty()) {
        s.stageAt = app.time().time();
        return;
    }
    if (app.time().time() - s.stageAt < kLobbyPause) return;
    const std::string button = tierButton(s.options.boot);
    if (button.empty()) {
        std::fprintf(stderr, "tabrix: the dashboard has no tier button of fee %d\n", s.options.boot);
        enter(s, Stage::Done, app);
        return;
    }
    std::fprintf(stderr, "tabrix: choosing the tier \"%s\" (fee %d)\n", button.c_str(), s.options.boot);
    dash->OnClickButton(button);
    // Drawn anew for each search: a draw of 0.5 gives 4.5 s. Two players who gave up together are
    // thus unlikely to do so again.
    s.patience = kPatienceMin + kPatienceSpread * std::uniform_real_distribution<double>(0, 1)(s.rng);
    enter(s, Stage::Searching, app);
}

/// Alone in its own room for too long: the matchmaking screen's close button, then the tier again.
void stepSearch(Session& s, engine::Application& app) {
    auto* room = game::TabrixRoomManager::Inst;
    auto* screen = game::MatchMacking::Inst;
    const bool alone = room && room->IsRoomOwner && !room->IsfoundPlayer && game::GS::Inst &&
                       !game::GS::Inst->ISOpponentProfileLoadedOnMAtchMaking;
    if (!alone) {
        // Any sign of an opponent, or not owning the room, restarts the wait, so patience counts
        // only time spent alone without a break.
        s.stageAt = app.time().time();
        return;
    }
    if (!screen || app.time().time() - s.stageAt < s.patience) return;
    std::fprintf(stderr, "tabrix: nobody came to the table; looking again\n");
    screen->OnClickBtns("close");
    enter(s, Stage::Dashboard, app);
}

void stepMatch(Session& s, engine::Application& app) {
    auto* gpc = game::GamePlayController::Inst;
    if (app.scenes().activeSceneName() != "Pool" || !gpc) return;
    // A different controller means the match scene was loaded anew. A notice from the previous
    // table would otherwise end this match at once, and the bot starts afresh with its seed.
    if (s.table != gpc) {
        // A new match scene.
        s.table = gpc;
        s.notice.reset();
        if (s.options.bot)
            s.bot.emplace(s.options.seed ? *s.options.seed : std::random_device{}(),
                          s.options.game == GameKind::NineBall);
        if (game::TabrixController::Inst && game::TabrixController::Inst->IsFromRJT)
            std::fprintf(stderr, "tabrix: back at the table; the match is being rebuilt\n");
        else
            std::fprintf(stderr, "tabrix: the match starts (%s)\n",
                         s.options.bot ? "the bot plays this side" : "your pointer plays this side");
        enter(s, Stage::Playing, app);
    }
    if (s.notice) {
        // The notice carries the winner's id, so any id other than this player's reads as a loss.
        const bool won = s.notice->uid == ownId();
        std::fprintf(stderr, "tabrix: %s the online match%s\n", won ? "won" : "lost",
                     s.notice->isLeft ? " (the opponent left)" : "");
        enter(s, Stage::Result, app);
        return;
    }
    if (s.bot) s.bot->step(app);
}

// Without the bot this only watches for the lobby, and the person leaves the result screen by
// hand.
void stepResult(Session& s, engine::Application& app) {
    if (app.scenes().activeSceneName() == "GameSelection") {
        std::fprintf(stderr, "tabrix: back in the lobby\n");
        s.bot.reset();
        enter(s, Stage::Done, app);
        return;
    }
    if (!s.options.bot || app.time().time() - s.stageAt < kResultPause) return;
    if (auto* pic = game::PlayingInstructionController::Inst) {
        pic->OnClickBackToLobby();
        // The start lies far in the future, so the elapsed time stays negative and the button is
        // not pressed again while the lobby loads.
        s.stageAt = app.time().time() + 1e9; // once
    }
}

} // namespace

FrontEndHooks onlineHooks() {
    auto s = std::make_shared<Session>();
    s->app = appHooks();
    // Starts as a copy, so hooks not replaced below remain the app's own.
    FrontEndHooks h = s->app;
    h.prepareScene = [s](engine::Application& app, const Options& o) {
        s->options = o;
        // Runs before the app's prepareScene, so the app already finds the fresh settings and
        // credentials when it sets up its scene.
        if (!freshDataFolder(*s))
            std::fprintf(stderr, "tabrix: no data folder for the new player; using the app's\n");
        // Not owned by the subscription: the session ends it when it goes.
        Session* raw = s.get();
        s->noticeSubscription = game::Winning::OnResultNotice.subscribe(
            [raw](const game::Winning::Notice& n) { raw->notice = n; });
        s->subscribed = true;
        if (s->app.prepareScene) s->app.prepareScene(app, o);
    };
    h.beforeFrame = [s](engine::Application& app) {
        if (s->app.beforeFrame) s->app.beforeFrame(app);
        switch (s->stage) {
        case Stage::SignIn:
            if (app.scenes().activeSceneName() == "Login") askForOtp(*s, app);
            // Reaching the lobby without a login screen skips the password stage.
            if (app.scenes().activeSceneName() == "GameSelection") enter(*s, Stage::Lobby, app);
            break;
        case Stage::Otp:
            stepOtp(*s, app);
            break;
        case Stage::Lobby:
            stepLobby(*s, app);
            break;
        case Stage::Dashboard:
            stepDashboard(*s, app);
            break;
        case Stage::Searching:
            stepSearch(*s, app);
            // Runs even if stepSearch has just gone back to Dashboard: when the match scene is
            // already up, this moves the stage on to Playing.
            stepMatch(*s, app);
            break;
        case Stage::Playing:
            stepMatch(*s, app);
            break;
        case Stage::Result:
            stepResult(*s, app);
            break;
        case Stage::Done:
            break;
        }
    };
    return h;
}

} // namespace desktop
