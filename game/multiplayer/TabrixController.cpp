/*
 * Turns backend replies into table state and hands seats on to the matchmaking screen. `onEnable`
 * subscribes the handlers, and each reply is read completely by the helpers below before its
 * contents are applied, so one that does not read is logged and changes nothing. The longest path
 * is the rejoin: the reply waits in a sequence, then `takeRejoinReply` fills the reconnection
 * handler, appends the seats, raises `IsFromRJT` and starts the way back to the room. That flag
 * also decides whether the fallback for table reports accepts them.
 */
#include "game/multiplayer/TabrixController.h"

#include "engine/app/Application.h"
#include "game/backend/SendRequest.h"
#include "game/lobby/GameSelection.h"
#include "game/multiplayer/MatchMacking.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/RoomAccount.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"

#include <utility>

using platform::Json;
using platform::JsonRead;

namespace game {

namespace {

// Returns nothing, so a void handler can refuse a reply in one statement with `return
// logBad(...)`.
void logBad(const std::string& what, const std::string& why) {
    platform::Log::error("TabrixController: " + what + ": " + why + "; ignored");
}

/// A scalar's text (quotes trimmed), or nullopt for objects, arrays and null.
std::optional<std::string> scalarText(const Json* v) {
    // A null pointer stands for a missing field, so callers get the same nullopt for a missing
    // value and for one of the wrong kind.
    if (!v || !(v->is_string() || v->is_number() || v->is_boolean())) return std::nullopt;
    return JsonRead::text(*v);
}

/// The seat entries of `data`."pi", all read, or nullopt with `why` set.
std::optional<std::vector<PoolUsersData>> readSeats(const Json& data, bool skipEmpty, std::string& why) {
    // The first seat that does not read refuses the whole list, so callers never see a partial
    // table.
    const Json* pi = JsonRead::field(data, "pi");
    if (!pi) {
        why = "\"pi\" missing";
        return std::nullopt;
    }
    if (!pi->is_array()) {
        why = "\"pi\" is not an array";
        return std::nullopt;
    }
    std::vector<PoolUsersData> seats;
    for (std::size_t i = 0; i < pi->size(); ++i) {
        const Json& seat = (*pi)[i];
        // For [{}, seat] with `skipEmpty` the result is one seat; without it the list is refused,
        // because {} has no "name". The index still counts skipped entries, so "seat 1" in the log
        // is the position in "pi".
        if (skipEmpty && seat.is_object() && seat.empty()) continue;
        std::string fieldWhy;
        auto record = TabrixController::ReadSeat(seat, fieldWhy);
        if (!record) {
            why = "seat " + std::to_string(i) + ": " + fieldWhy;
            return std::nullopt;
        }
        seats.push_back(std::move(*record));
    }
    return seats;
}

/// Everything the rejoin reply carries, read before any of it is applied.
struct RejoinReply {
    std::string tableId;
    // In these optionals nullopt means the key was absent from the reply; `takeRejoinReply` then
    // leaves the value it would have replaced as it was.
    std::optional<Json> allBalls, potted, solids, stripes, available;
    std::optional<std::string> turnId, solidUserId, stripesUserId, levelType, poolType;
    std::optional<bool> ballDecided;
    std::vector<PoolUsersData> seats;
};

std::optional<RejoinReply> readRejoin(const Json& data, std::string& why) {
    if (!data.is_object()) {
        why = "\"data\" missing or not an object";
        return std::nullopt;
    }
    RejoinReply r;
    // The one scalar that must be present and not empty: `ReConnectPlaying` needs it as the room
    // to go back to.
    auto tbid = scalarText(JsonRead::field(data, "tbid"));
    if (!tbid || tbid->empty()) {
        why = "\"tbid\" missing or not text";
        return std::nullopt;
    }
    r.tableId = *tbid;

    // An absent key succeeds and leaves `out` empty; only a value that is present but no array
    // fails. The array is copied because `data` is const and the result is later moved into the
    // handler.
    auto list = [&](const char* key, std::optional<Json>& out) {
        const Json* v = JsonRead::field(data, key);
        if (!v) return true;
        if (!v->is_array()) {
            why = std::string("\"") + key + "\" is not an array";
            return false;
        }
        out = *v;
        return true;
    };
    // Same rule as `list`: absent is fine, while a present object or array fails the reply.
    auto text = [&](const char* key, std::optional<std::string>& out) {
        const Json* v = JsonRead::field(data, key);
        if (!v) return true;
        out = scalarText(v);
        if (!out) why = std::string("\"") + key + "\" is not text";
        return out.has_value();
    };
    // The || chain stops at the first failure, so `why` names the first bad key and is not
    // overwritten by a later one.
    if (!list("allballs", r.allBalls) || !list("potedballList", r.potted) ||
        !list("solidballList", r.solids) || !list("stripesballList", r.stripes) ||
        !list("availableballList", r.available))
        return std::nullopt;
    if (!text("turnId", r.turnId) || !text("solidballuserid", r.solidUserId) ||
        !text("stripesballuserid", r.stripesUserId) || !text("leveltype", r.levelType) ||
        !text("pooltype", r.poolType))
        return std::nullopt;
    if (const Json* v = JsonRead::field(data, "isballdecided")) {
        // An unreadable value leaves the optional empty, which would look the same as an absent
        // key; refusing the reply here keeps the two apart.
        r.ballDecided = JsonRead::toBool(*v);
        if (!r.ballDecided) {
            why = "\"isballdecided\" is not true or false";
            return std::nullopt;
        }
    }
    // Empty entries are not skipped here: a rejoined table with an empty seat object is refused
    // whole.
    auto seats = readSeats(data, false, why);
    if (!seats) return std::nullopt;
    r.seats = std::move(*seats);
    return r;
}

} // namespace

void TabrixController::onEnable() {
    using Reply = BackendReplies::Reply;
    // The "BVL" and "PGTI" handlers take the whole envelope and look up "data" themselves; "PJT"
    // and "RPOOL" are given the data part directly.
    replies_.push_back(BackendReplies::subscribe(
        "BVL", "TabrixController.OnReceiveBootValueForEightBallPool",
        [this](const Reply& r) { OnReceiveBootValueForEightBallPool(r.envelope); }));
    replies_.push_back(
        BackendReplies::subscribe("PGTI", "TabrixController.SetGameTableInformation",
                                  [this](const Reply& r) { SetGameTableInformation(r.envelope); }));
    // The dispatcher checked that "uinfo" starts with a seat.
    replies_.push_back(
        BackendReplies::subscribe("PJT", "TabrixController.SetAndSitPlayerOnTable", [this](const Reply& r) {
            SetAndSitPlayerOnTable(r.data.at("uinfo").at(0));
        }));
    replies_.push_back(BackendReplies::subscribe("RPOOL", "TabrixController.OnRecievdRJT",
                                                 [this](const Reply& r) { OnRecievdRJT(r.data); }));
    // A rejoin may bring reports before the match scene and its replication manager are there.
    replies_.push_back(BackendReplies::subscribeFallback("TURNPASS", [this](const Reply& r) {
        // In this class only `takeRejoinReply` raises the flag, after its wait, so on a first
        // rejoin a report that arrives during the wait is answered as dropped.
        if (!IsFromRJT) return BackendReplies::Result::dropped("RoomPlayingManager");
        return ReConnectionHandler::TakeTurnPassWhileRejoining(r);
    }));
}

void TabrixController::onDisable() {
    // `onEnable` appends to this list, so it has to be emptied here or enabling again would hold a
    // second set of subscriptions.
    replies_.clear();
}

void TabrixController::RequestBootValueForEightBallPool() {
    // Success only means the request went out; the tiers arrive later through the "BVL"
    // subscription.
    if (!SendRequest(&SocketEventManager::BVL))
        platform::Log::error("TabrixController: no backend connection for the tier list request");
}

void TabrixController::OnReceiveBootValueForEightBallPool(const Json& envelope) {
    const Json* data = JsonRead::field(envelope, "data");
    if (!data || !data->is_object()) return logBad("BVL", "\"data\" missing or not an object");
    const Json* category = JsonRead::field(*data, "category");
    if (category && !category->is_array()) return logBad("BVL", "\"category\" is not an array");
    // Without a category the dashboard opens with the scene's own tier texts.
    bootValueList = category ? *category : Json::array();

    // The tier list is stored before this call, so the options screen can already read the new
    // entries when it opens.
    if (GameSelection::Inst) GameSelection::Inst->OpenGameOptionScreen();

    auto* app = engine::Application::currentOrNull();
    // Loaded only when another scene is active, so a reply that arrives on the selection scene
    // does not reload it.
    if (app && app->scenes().activeSceneName() != room_account::selectionScene())
        app->scenes().loadScene(std::string(room_account::selectionScene()));
}

// The seats go to the matchmaking screen only; this method does not add them to `_PoolUsersData`.
void TabrixController::SetGameTableInformation(const Json& envelope) {
    const Json* data = JsonRead::field(envelope, "data");
    if (!data || !data->is_object()) return logBad("PGTI", "\"data\" missing or not an object");
    std::string why;
    auto seats = readSeats(*data, true, why);
    if (!seats) return logBad("PGTI", why);
    if (!MatchMacking::Inst) return logBad("PGTI", "no matchmaking screen");
    for (const auto& s : *seats)
        MatchMacking::Inst->ShowPlayerOnMatchMackingScreen(s);
}

void TabrixController::SetAndSitPlayerOnTable(const Json& seat) {
    std::string why;
    auto record = ReadSeat(seat, why);
    if (!record) return logBad("seat entry", why);
    if (!MatchMacking::Inst) return logBad("seat entry", "no matchmaking screen");
    MatchMacking::Inst->ShowPlayerOnMatchMackingScreen(*record);
}

bool TabrixController::SetPlayingUserData(const Json& data) {
    std::string why;
    auto seats = readSeats(data, false, why);
    if (!seats) {
        logBad("playing seats", why);
        return false;
    }
    // Appends without clearing: two accepted replies of two seats each leave four entries. A
    // caller that wants only the new seats must empty the list first.
    _PoolUsersData.insert(_PoolUsersData.end(), seats->begin(), seats->end());
    return true;
}

void TabrixController::OnRecievdRJT(const Json& data) {
    // A newer rejoin reply replaces one still waiting.
    stopSequence(kRejoinSequence);
    if (!startSequence(rejoinAfterDelay(data), kRejoinSequence))
        platform::Log::error(
            "TabrixController: rejoin reply arrived while the controller is inactive; ignored");
}

// `data` is taken by value because the coroutine goes on after its caller has returned; a
// reference would dangle once the wait is over.
engine::Sequence TabrixController::rejoinAfterDelay(Json data) {
    // The lobby scene loaded by the login reply settles before the table is rebuilt.
    co_await engine::WaitSeconds(kRejoinDelay);
    takeRejoinReply(data);
}

// The reply and the handler are both checked before the first assignment, so a refusal leaves the
// previous rejoin state whole.
void TabrixController::takeRejoinReply(const Json& data) {
    std::string why;
    auto reply = readRejoin(data, why);
    if (!reply) return logBad("RPOOL", why);
    auto* rc = ReConnectionHandler::Inst;
    if (!rc) return logBad("RPOOL", "no reconnection handler");

    rc->ReconnectionData = data;
    if (reply->allBalls) rc->UpdatedAllBallPosList = std::move(*reply->allBalls);
    if (reply->turnId) rc->currentTurnId = *reply->turnId;
    if (reply->potted) rc->UpdatedPotedBallList = std::move(*reply->potted);
    if (reply->solids) rc->UpdatedSolidBallList = std::move(*reply->solids);
    if (reply->stripes) rc->UpdatedStripesBallList = std::move(*reply->stripes);
    if (reply->ballDecided) rc->IsBallDecidedFlag = *reply->ballDecided;
    if (reply->solidUserId) rc->SolidUserId = *reply->solidUserId;
    if (reply->stripesUserId) rc->StripesUserId = *reply->stripesUserId;
    if (reply->available) rc->UpdateAvailableBallList = std::move(*reply->available);

    if (reply->levelType) PoolTableType = *reply->levelType;
    // Any text other than "8ballpool" selects nine-ball; an absent "pooltype" keeps the current
    // selection.
    if (reply->poolType)
        _tabrixSelectionType = *reply->poolType == "8ballpool" ? TabrixSelectionType::EightBallPool
                                                               : TabrixSelectionType::NineBallPool;
    rc->IsRJTManged = false;
    // Added behind the seats already held, as in `SetPlayingUserData`; nothing here removes old
    // ones.
    _PoolUsersData.insert(_PoolUsersData.end(), reply->seats.begin(), reply->seats.end());
    IsFromRJT = true;

    if (TabrixRoomManager::Inst) TabrixRoomManager::Inst->ReConnectPlaying(reply->tableId);
    // The check is scheduled even without a room manager. The handler is looked up again when the
    // delay ends, since the one used above may be gone by then.
    invoke("CheckIfTableIsPresentOrNot", ReConnectionHandler::kRejoinCheckDelay, [] {
        if (ReConnectionHandler::Inst) ReConnectionHandler::Inst->CheckIfTableIsPresentOrNot();
    });
    platform::Log::info("rejoin reply taken in for table " + reply->tableId);
}

// Touches only these three flags: the seats, the game type and `IsFromRJT` keep their values.
void TabrixController::ResetVariable() {
    isOpponentFind = false;
    isUserAlowed = false;
    isOpponentAlowed = false;
}

void TabrixController::OnFindOponentUser() {
    if (!room_account::openThroughBundle("pool", std::string(room_account::matchScene())))
        platform::Log::error("TabrixController: no asset bundle loader for the match scene");
}

std::string TabrixController::GetCurrenScene() const {
    auto* app = engine::Application::currentOrNull();
    return app ? app->scenes().activeSceneName() : std::string{};
}

// Fills a local record and returns it only when all five fields have read. `why` names the first
// field that failed: with both "uid" and "si" missing it reports "uid".
std::optional<PoolUsersData> TabrixController::ReadSeat(const Json& seat, std::string& why) {
    if (!seat.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    PoolUsersData r;
    // Numbers and booleans are accepted as text too, so a "uid" sent as 7 reads as "7".
    auto text = [&](const char* key, std::string& out) {
        auto t = scalarText(JsonRead::field(seat, key));
        if (!t)
            why = std::string("\"") + key + "\" missing or not text";
        else
            out = std::move(*t);
        return t.has_value();
    };
    if (!text("name", r.UserName) || !text("uid", r.UserId) || !text("image", r.UserProfilePic))
        return std::nullopt;
    const Json* chips = JsonRead::field(seat, "chips");
    auto chipsValue = chips ? JsonRead::toDouble(*chips) : std::nullopt;
    if (!chipsValue) {
        why = "\"chips\" missing or not a number";
        return std::nullopt;
    }
    const Json* si = JsonRead::field(seat, "si");
    auto siValue = si ? JsonRead::toInt(*si) : std::nullopt;
    if (!siValue) {
        why = "\"si\" missing or not a whole number";
        return std::nullopt;
    }
    r.UserChips = *chipsValue;
    r.Index = *siValue;
    return r;
}

} // namespace game
