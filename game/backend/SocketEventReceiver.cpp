/*
 * Turns one decoded response into one Dispatch result. ReceiveData reads the code, route finds its
 * row in kRoutes and runs that row's check, and deliver calls whichever receiver is subscribed at
 * that moment. The checks only read, so a refused reply reaches no receiver and stores nothing.
 * "UGS" skips the table because its values are stored here even when nothing is subscribed to
 * apply them. OnDispatched is raised last, once the outcome is final.
 */
#include "game/backend/SocketEventReceiver.h"

#include "engine/app/Application.h"
#include "game/backend/SocketHandler.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"
#include "platform/prefs/SettingsStore.h"

#include <array>
#include <string_view>
#include <utility>

using platform::Json;
using platform::JsonRead;

namespace game {

using Outcome = SocketEventReceiver::Dispatch::Outcome;
using Dispatch = SocketEventReceiver::Dispatch;
using Reply = BackendReplies::Reply;

namespace {
// Stands in for a missing "data", so the checks can take a reference instead of a pointer. It has
// static storage, so that reference outlives the dispatch.
const Json kNull;

// A quiet outcome: unlike `rejected` it logs nothing, so it suits replies that are well formed but
// not meant for the current moment.
Dispatch ignored(const std::string& code) {
    return {code, Outcome::Ignored, {}};
}
Dispatch rejected(const std::string& code, const std::string& why) {
    platform::Log::error("res " + code + ": " + why + "; ignored");
    return {code, Outcome::Rejected, {}};
}

/// What the reading of a reply decided before it is routed.
enum class Verdict { Route, Ignore, Reject };
using Check = Verdict (*)(const Json& e, const Json& data, std::string& why);

// The reply's field name comes first, the key it is stored under second. SoundTexts takes its size
// from this table and shares its indexes, so a new row needs no other change here.
constexpr std::array<std::pair<const char*, const char*>, 3> kSoundKeys{
    {{"enableMusic", "MusicOn"}, {"enableSound", "SoundOn"}, {"enableVibration", "VibrationOn"}}};

using SoundTexts = std::array<std::optional<std::string>, kSoundKeys.size()>;

/// The texts of the sound settings present in `data`; false when one is not a boolean.
bool readSoundSettings(const Json& data, SoundTexts& texts, std::string& why) {
    for (std::size_t i = 0; i < kSoundKeys.size(); ++i) {
        const Json* v = JsonRead::field(data, kSoundKeys[i].first);
        // An absent field leaves its slot empty, which later means "keep the stored value".
        if (!v) continue;
        auto t = SocketEventReceiver::ScalarText(v);
        // ScalarText goes first, so an object, an array or an overlong text is refused before
        // parseBool sees it. On failure earlier slots may already be filled, so callers must not
        // use `texts` after a false.
        if (!t || !JsonRead::parseBool(*t)) {
            why = std::string("\"") + kSoundKeys[i].first + "\" is not a boolean";
            return false;
        }
        // The text is kept as it arrived; the parsed boolean only proves that it can be read.
        texts[i] = std::move(t);
    }
    return true;
}

// Both results are thrown away; this only proves that they can be read. The sound fields are
// checked here because `route` applies them after the receiver has taken the login, when it is too
// late to refuse the reply. The first failure ends the test, so `why` describes that one.
Verdict readsAsLogin(const Json&, const Json& data, std::string& why) {
    SoundTexts sound;
    if (!SocketEventReceiver::ReadLoginReply(data, why) || !readSoundSettings(data, sound, why))
        return Verdict::Reject;
    return Verdict::Route;
}

Verdict readsAsChips(const Json&, const Json& data, std::string& why) {
    const Json* chips = JsonRead::field(data, "chips");
    if (chips && JsonRead::toDouble(*chips)) return Verdict::Route;
    why = "\"chips\" missing or not a number";
    return Verdict::Reject;
}

// Reads the envelope `e`, not "data": this text sits beside "en".
Verdict hasPopUpText(const Json& e, const Json&, std::string& why) {
    if (SocketEventReceiver::ScalarText(JsonRead::field(e, "msg"))) return Verdict::Route;
    why = "top-level \"msg\" missing or not text";
    return Verdict::Reject;
}

Verdict hasPicture(const Json&, const Json& data, std::string& why) {
    if (SocketEventReceiver::ScalarText(JsonRead::field(data, "image"))) return Verdict::Route;
    why = "\"image\" missing or not text";
    return Verdict::Reject;
}

Verdict tableInformation(const Json&, const Json&, std::string&) {
    platform::Log::info("table information received");
    return Verdict::Route;
}

Verdict hasFirstSeat(const Json&, const Json& data, std::string&) {
    const Json* uinfo = JsonRead::field(data, "uinfo");
    // The order matters: the array must be known to be non-empty before element 0 is read. An
    // empty first seat is a normal state and not an error, so "uinfo" of [] or [{}] is ignored
    // without an error line, while [{"a":1}] is routed.
    if (!uinfo || !uinfo->is_array() || uinfo->empty() || !(*uinfo)[0].is_object() || (*uinfo)[0].empty())
        return Verdict::Ignore;
    return Verdict::Route;
}

Verdict opponentAtRest(const Json&, const Json& data, std::string&) {
    // Only the presence of "uid" is tested; its value is left to the receiver.
    if (!JsonRead::has(data, "uid")) return Verdict::Ignore;
    platform::Log::info("opponent's table at rest");
    return Verdict::Route;
}

Verdict isMatchTimeOut(const Json&, const Json& data, std::string& why) {
    // Only the match scene acts on the turn clock.
    auto* app = engine::Application::currentOrNull();
    // The scene is tested before the field, so a malformed "timeout" arriving in another scene is
    // ignored rather than logged as an error.
    if (!app || app->scenes().activeSceneName() != "Pool") return Verdict::Ignore;
    const Json* timeout = JsonRead::field(data, "timeout");
    if (!timeout) return Verdict::Ignore;
    if (SocketEventReceiver::ScalarText(timeout)) return Verdict::Route;
    why = "\"timeout\" is not text";
    return Verdict::Reject;
}
/// One routed code: the screen or controller that takes it (named when it is not loaded) and
/// what is read before it goes there.
struct Route {
    std::string_view code;
    const char* owner;
    // Null means the reply needs no check and is routed straight away.
    Check check = nullptr;
};

// "UGS" is handled in `route` itself.
constexpr Route kRoutes[] = {
    {"HB", "SocketHandler"},
    {"SP", "GS", readsAsLogin},
    {"UC", "GS", readsAsChips},
    {"NR", "ErrorPopUp"},
    {"WP", "ErrorPopUp"},
    {"POP", "ErrorPopUp", hasPopUpText},
    {"MLGN", "Login"},
    // The registration reply opens the mobile verification; "FPWD" says a reset code was sent.
    {"REG", "Registration"},
    {"FPWD", "ForgotPassword"},
    {"MP", "UserProfile"},
    {"GAL", "UserProfile"},
    {"UPAV", "GS", hasPicture},
    {"IU", "FindFriend"},
    {"ALLF", "FindFriend"},
    {"LPR", "FindFriend"},
    {"GAF", "FeedBack"},
    {"BVL", "TabrixController"},
    {"PGTI", "TabrixController", tableInformation},
    {"PJT", "TabrixController", hasFirstSeat},
    {"SET", "MatchMacking"},
    {"RPOOL", "TabrixController"},
    {"TURNPASS", "RoomPlayingManager"},
    {"TURNSTART", "ReConnectionHandler"},
    {"BALLSTABLE", "TabrixRoomManager", opponentAtRest},
    {"TAKESHORT", "UserController"},
    {"TIMEOUT", "GamePlayController", isMatchTimeOut},
    {"BL", "GamePlayController"},
    {"POOLL", "GamePlayController"},
    {"WD", "GS"}, // the result screen takes it, else the account keeps it for the match scene
    {"WUL", "Winning"},
    {"GQCM", "PlayingChat"},
    {"SMIT", "PlayingChat"},
    {"SEMOJI", "PlayingChat"},
};

// The first matching row wins, so a second row with the same code would never be reached. The
// pointer refers to the static table and stays valid.
const Route* findRoute(std::string_view code) {
    for (const Route& r : kRoutes)
        if (r.code == code) return &r;
    return nullptr;
}
} // namespace

// The callback captures `this`, so it must be removed in onDisable before the object goes away.
void SocketEventReceiver::onEnable() {
    subscription_ = SocketHandler::OnSocketResponse.subscribe([this](const Json& e) { ReceiveData(e); });
}

void SocketEventReceiver::onDisable() {
    SocketHandler::OnSocketResponse.unsubscribe(subscription_);
    subscription_ = 0;
}

// There is no default case, which lets a compiler warn about an enumerator without a name. The
// final "?" covers values that match no case.
const char* SocketEventReceiver::OutcomeName(Dispatch::Outcome o) {
    switch (o) {
    case Outcome::Handled:
        return "handled";
    case Outcome::Dropped:
        return "dropped";
    case Outcome::Queued:
        return "queued";
    case Outcome::Ignored:
        return "ignored";
    case Outcome::Rejected:
        return "rejected";
    }
    return "?";
}

std::optional<std::string> SocketEventReceiver::ScalarText(const Json* v) {
    if (!v || !(v->is_string() || v->is_number() || v->is_boolean())) return std::nullopt;
    std::string t = JsonRead::text(*v);
    // The limit applies to the converted text and counts bytes, not characters: 2048 pass, 2049 do
    // not. Callers cannot tell an overlong field from a missing one.
    if (t.size() > kMaxTextField) return std::nullopt;
    return t;
}

std::optional<SocketEventReceiver::LoginReply> SocketEventReceiver::ReadLoginReply(const Json& data,
                                                                                   std::string& why) {
    if (!data.is_object()) {
        why = "\"data\" is not an object";
        return std::nullopt;
    }
    // Filled locally and returned only when everything has been read, so a caller never sees half
    // a record.
    LoginReply r;
    auto id = ScalarText(JsonRead::field(data, "_id"));
    auto name = ScalarText(JsonRead::field(data, "name"));
    auto image = ScalarText(JsonRead::field(data, "image"));
    if (!id || !name || !image) {
        why = "\"_id\", \"name\" or \"image\" missing or not text";
        return std::nullopt;
    }
    const Json* chipsV = JsonRead::field(data, "chips");
    const Json* bonusV = JsonRead::field(data, "dailyBonusChips");
    const Json* showV = JsonRead::field(data, "showDailyBonus");
    // A missing field and an unreadable one both end up as nullopt, so a single test below covers
    // both.
    auto chips = chipsV ? JsonRead::toDouble(*chipsV) : std::nullopt;
    auto bonus = bonusV ? JsonRead::toDouble(*bonusV) : std::nullopt;
    auto show = showV ? JsonRead::toBool(*showV) : std::nullopt;
    if (!chips || !bonus || !show) {
        why = "\"chips\", \"dailyBonusChips\" or \"showDailyBonus\" unreadable";
        return std::nullopt;
    }
    r.id = std::move(*id);
    r.name = std::move(*name);
    r.image = std::move(*image);
    r.chips = *chips;
    r.bonusChips = *bonus;
    r.showBonus = *show;
    // Optional texts: absent is fine, present but not text refuses the reply.
    const std::pair<const char*, std::optional<std::string>*> optional[] = {{"loginType", &r.loginType},
                                                                            {"contact", &r.contact},
                                                                            {"gt", &r.gt},
                                                                            {"game", &r.game},
                                                                            {"tbid", &r.tbid}};
    // Each slot points into `r`, so `r` must stay where it is until the loop ends.
    for (const auto& [key, slot] : optional) {
        const Json* v = JsonRead::field(data, key);
        if (!v) continue;
        // Assigns and tests in one step. A "gt" of 7 is stored as text, while a "gt" of [] leaves
        // the slot empty and refuses the whole reply.
        if (!(*slot = ScalarText(v))) {
            why = std::string("\"") + key + "\" is not text";
            return std::nullopt;
        }
    }
    // The room ticket is optional: a reply without a readable one still signs the player in.
    r.roomToken = ScalarText(JsonRead::field(data, "roomToken")).value_or("");
    return r;
}

// Each path sets `result`, so listeners hear about unreadable responses too. When no code could be
// read, "?" takes its place.
void SocketEventReceiver::ReceiveData(const Json& e) {
    Dispatch result;
    if (!e.is_object()) {
        result = rejected("?", "response is not a JSON object");
    } else {
        const Json* en = JsonRead::field(e, "en");
        auto code = ScalarText(en);
        if (!code) {
            result = rejected("?", "response has no readable \"en\"");
        } else {
            const Json* data = JsonRead::field(e, "data");
            result = route(*code, e, data ? *data : kNull);
        }
    }
    // Raised after the receiver has returned, so listeners see the state it left behind.
    if (OnDispatched.hasListeners()) OnDispatched.raise(result);
}

Dispatch SocketEventReceiver::route(const std::string& code, const Json& e, const Json& data) {
    // One Reply serves both the delivery and the sound settings that follow a login.
    const Reply reply{code, e, data};
    std::string why;
    if (code == "UGS") {
        // Stored even with no sound manager loaded; the stored values are what it applies.
        if (!applySoundSettings(reply, why)) return rejected(code, why);
        // Reported as handled whether or not a receiver was subscribed, because storing the values
        // already completes the work.
        return {code, Outcome::Handled, "AudioManager.SetSound"};
    }
    // "DONE" and the rest-report echoes are accepted with no action; every other code has no handler.
    const Route* r = findRoute(code);
    if (!r) return ignored(code);
    // A row without a check counts as Route. `why` is filled only on the way to Reject.
    switch (r->check ? r->check(e, data, why) : Verdict::Route) {
    case Verdict::Ignore:
        return ignored(code);
    case Verdict::Reject:
        return rejected(code, why);
    case Verdict::Route:
        break;
    }
    Dispatch d = deliver(reply, r->owner);
    // The login reply ends by applying the sound settings it carries (already checked above).
    if (code == "SP" && d.outcome == Outcome::Handled) applySoundSettings(reply, why);
    return d;
}

Dispatch SocketEventReceiver::deliver(const Reply& reply, const char* missing) {
    // Looked up anew for each reply, since screens come and go. The shared pointer keeps the
    // handler alive during the call, even if the handler ends its own subscription.
    const auto receiver = BackendReplies::receiver(reply.code);
    if (!receiver) return {reply.code, Outcome::Dropped, missing};
    Dispatch d = (*receiver)(reply);
    // Overwrites whatever code the receiver put in its result, so handlers need not fill it in.
    d.code = reply.code;
    return d;
}

bool SocketEventReceiver::applySoundSettings(const Reply& reply, std::string& error) {
    SoundTexts texts;
    // All fields are read before the first is written. If "enableMusic" is good but
    // "enableVibration" is not, neither is stored.
    if (!readSoundSettings(reply.data, texts, error)) return false;
    auto& settings = platform::SettingsStore::instance();
    for (std::size_t i = 0; i < kSoundKeys.size(); ++i)
        if (texts[i]) settings.setString(kSoundKeys[i].second, *texts[i]);
    // Called after storing, so the receiver finds the new values in the settings. After a login it
    // is handed the "SP" reply, so it must not rely on reply.code being "UGS". Its result is not
    // used.
    if (const auto receiver = BackendReplies::receiver("UGS")) (*receiver)(reply);
    return true;
}

} // namespace game
