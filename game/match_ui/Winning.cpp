/*
 * Presents the end of a match from the backend's "WD" notice and reports the winner this device
 * judged under that same event. A notice is read whole before anything changes, then the winner's
 * id picks the path: the instruction controller for the local player, the result screen for the
 * opponent. The screen runs as a chain of named, timed sequences: opening, crown, chips with coin
 * sound, new total. The chain's last step reads upadetdChipsAfterAnim, so that field has to be set
 * before the chain starts. Panels show and hide by scale, which leaves their objects and
 * subscriptions alive.
 */
#include "game/match_ui/Winning.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/backend/SendRequest.h"
#include "game/backend/SocketEventReceiver.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/match_ui/ScreenAccount.h"
#include "game/match_ui/ScreenLobby.h"
#include "game/match_ui/ScreenMatch.h"
#include "game/match_ui/ScreenRoom.h"
#include "platform/json/FloatText.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"

using platform::FloatText;
using platform::Json;
using platform::JsonRead;

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;
using Result = BackendReplies::Result;

// Key of the delayed stop: StartChipsAnim cancels and schedules under this one name.
constexpr const char* kStopCoin = "StopCoinMusic";
constexpr const char* kLeftReason = "Opponent Has Left the Room, You Won The Game.";

bool soundOn() {
    return screen_lobby::soundOn();
}

// Null is accepted, so the result of a failed find can be passed straight in.
void setShown(GameObject* g, bool shown) {
    if (g) g->transform().setLocalScale(shown ? Vector3::one() : Vector3::zero());
}

// A missing object or one without a Text component is passed over silently.
void setText(const char* name, const std::string& value) {
    GameObject* g = GameObject::find(name);
    if (auto* t = g ? g->getComponent<engine::Text>() : nullptr) t->setText(value);
}

std::string chipsText(double chips) {
    return FloatText::shortest(chips);
}

// With an empty url or no holder nothing is requested, and the holder keeps the picture it has.
void loadPicture(const std::string& url, GameObject* holder) {
    if (!url.empty() && holder) screen_account::loadPicture(url, holder);
}

std::string localId() {
    return screen_account::ownId();
}

// A number the notice must carry.
bool readNumber(const Json& data, const char* key, double& out, std::string& why) {
    const Json* v = JsonRead::field(data, key);
    auto n = v && SocketEventReceiver::ScalarText(v) ? JsonRead::toDouble(*v) : std::nullopt;
    if (!n) {
        why = std::string("\"") + key + "\" missing or not a finite number";
        return false;
    }
    // Written only on success, so a caller's default survives a failed read.
    out = *n;
    return true;
}

// An optional text: absent reads as empty, present must be short text.
bool readText(const Json& data, const char* key, std::string& out, std::string& why) {
    const Json* v = JsonRead::field(data, key);
    if (!v) return true;
    auto t = SocketEventReceiver::ScalarText(v);
    if (!t) {
        why = std::string("\"") + key + "\" is not text or too long";
        return false;
    }
    out = std::move(*t);
    return true;
}

// The two optionals mean different things. An empty outer one is an unreadable entry and refuses
// the whole notice; an empty inner one is a null or {} entry, which is kept. So [null,
// {"uid":"a"}] reads as two players, the first of them empty.
std::optional<std::optional<Winning::NoticePlayer>> readPlayer(const Json& entry, std::string& why) {
    if (entry.is_null() || (entry.is_object() && entry.empty()))
        return std::optional<Winning::NoticePlayer>{};
    if (!entry.is_object()) {
        why = "a \"players\" entry is not an object";
        return std::nullopt;
    }
    Winning::NoticePlayer p;
    if (!readText(entry, "uid", p.uid, why) || !readText(entry, "name", p.name, why) ||
        !readText(entry, "image", p.image, why))
        return std::nullopt;
    // Chips may be absent, and fillPlayers then shows 0, but a value that is present must be a
    // number.
    if (JsonRead::has(entry, "chips")) {
        double chips = 0;
        if (!readNumber(entry, "chips", chips, why)) return std::nullopt;
        p.chips = chips;
    }
    return std::optional<Winning::NoticePlayer>{std::move(p)};
}

} // namespace

void Winning::onAwake() {
    UserProfile_Winning = GameObject::find("UserProfile_Winning");
    OpponentProfile_Winning = GameObject::find("OpponentProfile_Winning");
}

void Winning::onEnable() {
    using Reply = BackendReplies::Reply;
    // The result of receive goes back to the dispatcher, so a refused notice is reported as
    // Rejected there. The handlers capture this, which is why onDisable drops the subscriptions.
    replies_.push_back(BackendReplies::subscribe("WD", [this](const Reply& r) { return receive(r.data); }));
    replies_.push_back(
        BackendReplies::subscribe("WUL", "Winning.CheckOpponentAndDecideWinner",
                                  [this](const Reply& r) { CheckOpponentAndDecideWinner(r.data); }));
}

void Winning::onDisable() {
    replies_.clear();
}

void Winning::ShareWinningData(int UserIndex) {
    // Marked before sending, so a "WUL" handled later stops at winnerDecided and reports no second
    // winner.
    screen_match::decideWinner();
    const std::string winner = UserIndex == 0 ? screen_account::ownId() : screen_account::opponentId();
    if (!SendRequest(&SocketEventManager::WD, winner))
        platform::Log::error("Winning: no backend connection to report the result on");
}

void Winning::CheckOpponentAndDecideWinner(const Json& /*data*/) {
    // The payload is not consulted; the match and the room are asked for their present state
    // instead. Both must agree before the local player, index 0, is reported.
    if (screen_match::winnerDecided()) return;
    if (screen_room::opponentInRoom()) return;
    ShareWinningData(0);
}

std::optional<Winning::Notice> Winning::ReadNotice(const Json& data, std::string& why) {
    if (!data.is_object()) {
        why = "\"data\" is not an object";
        return std::nullopt;
    }
    Notice n;
    // The id is required because the choice between the two presentations rests on comparing it
    // with the local one.
    auto uid = SocketEventReceiver::ScalarText(JsonRead::field(data, "uid"));
    if (!uid || uid->empty()) {
        why = "\"uid\" missing, empty or not text";
        return std::nullopt;
    }
    n.uid = std::move(*uid);
    if (!readNumber(data, "chips", n.chips, why) || !readNumber(data, "totalChips", n.totalChips, why))
        return std::nullopt;
    // An absent flag leaves isLeft false; one that is present but not a boolean refuses the
    // notice.
    if (const Json* left = JsonRead::field(data, "isLeft")) {
        auto b = SocketEventReceiver::ScalarText(left) ? JsonRead::toBool(*left) : std::nullopt;
        if (!b) {
            why = "\"isLeft\" is not a boolean";
            return std::nullopt;
        }
        n.isLeft = *b;
    }
    // The list must be present but may be empty, in which case fillPlayers turns to the room's
    // seats. Eight entries pass, nine are refused.
    const Json* players = JsonRead::field(data, "players");
    if (!players || !players->is_array() || players->size() > kMaxPlayers) {
        why = "\"players\" missing, not a list or too long";
        return std::nullopt;
    }
    for (const Json& entry : *players) {
        auto p = readPlayer(entry, why);
        if (!p) return std::nullopt;
        n.players.push_back(std::move(*p));
    }
    return n;
}

void Winning::OnReceiveWinningData(const Json& data) {
    (void)receive(data);
}

Result Winning::receive(const Json& data) {
    std::string why;
    // Reading comes first and touches no state, so a refused notice leaves the screens, the room
    // and resultTaken_ as they were.
    const auto notice = ReadNotice(data, why);
    if (!notice) {
        platform::Log::error("res WD: " + why + "; ignored");
        return {{}, Result::Outcome::Rejected, {}};
    }
    const std::string& winner = notice->uid;
    resultTaken_ = true;
    // This is the notice's "chips"; "totalChips" appears later, on the winner's side.
    setText("Txt_TotalWinningChips", chipsText(notice->chips));
    // A result ends a rejoin still under way: nothing is coming back to this table.
    screen_room::endRejoin();
    screen_lobby::closeErrorPopUp();
    // The match is over: an absence of the opponent no longer matters.
    if (auto* m = PlayingInstructionController::Inst) m->HideDisconnectionFooterInstruction();
    // The notice decides, whatever this device judged.
    if (winner == localId()) {
        if (PlayingInstructionController::Inst)
            PlayingInstructionController::Inst->ShowResultInstruction(0, data);
    } else {
        SetAndOpenWinningScreen(1, 0.2f, data);
    }
    // Leaving the room follows the opponent's branch, because fillPlayers may still ask the room
    // for its seats there.
    screen_room::clearRoomData();
    // Listeners get a reference to the local notice, so one that needs it after the call must copy
    // it.
    OnResultNotice.raise(*notice);
    return Result::handled("Winning.OnReceiveWinningData");
}

void Winning::SetAndOpenWinningScreen(int UserIndex, float startWaiting, const Json& winningUsersData) {
    // Practice: no result screen, only the banner taken down.
    if (!winningUsersData.is_object() || winningUsersData.empty()) {
        if (auto* m = PlayingInstructionController::Inst) m->StopYouWinAnimation();
        return;
    }
    std::string why;
    // The raw data is read again here because this method is public and cannot count on receive
    // having checked it.
    auto notice = ReadNotice(winningUsersData, why);
    if (!notice) {
        platform::Log::error("Winning: result data unreadable (" + why + "); no result screen");
        return;
    }
    // Set before the sequence starts, since chipsAfterAnim picks it up at the very end.
    upadetdChipsAfterAnim = notice->totalChips;
    // The empty text clears a reason left from an earlier result.
    setText("Txt_WinReson", notice->isLeft ? kLeftReason : "");
    fillPlayers(*notice);
    // An opening still in progress is dropped, so a second call restarts the wait instead of
    // running two openings side by side.
    stopSequence("SetAndOpenWinningScreen");
    startSequence(openSequence(UserIndex, startWaiting), "SetAndOpenWinningScreen");
}

void Winning::fillPlayers(const Notice& notice) {
    const std::string me = localId();
    auto fill = [&](const std::string& id, const std::string& name, double chips,
                    const std::string& picture) {
        // Sides are chosen by id, not by list position, so the order of the players does not
        // matter.
        const bool local = id == me;
        setText(local ? "Txt_WinningUserName" : "Txt_WinningOpponentName", local ? "You" : name);
        setText(local ? "Txt_WinningUserChips" : "Txt_WinningOpponentChips", chipsText(chips));
        loadPicture(picture, local ? UserProfile_Winning : OpponentProfile_Winning);
    };
    // The notice's list is used only with exactly two entries and nobody gone. Empty entries
    // count: [null, player] still takes this path and fills one side, while a single entry falls
    // through to the seats.
    if (notice.players.size() == 2 && !notice.isLeft) {
        for (const auto& p : notice.players)
            if (p) fill(p->uid, p->name, p->chips.value_or(0), p->image);
        return;
    }
    // A left opponent or an incomplete list: the table's own seat records.
    for (const screen_room::Seat& seat : screen_room::seats())
        fill(seat.id, seat.name, seat.chips, seat.picture);
}

// With the 0.2 s that receive passes, the screen opens at 0.2 s, the crown comes at 1.7 s, chips
// and coin sound start at 3.2 s, the sound stops at 4.4 s and the new total shows at 4.5 s.
engine::Sequence Winning::openSequence(int UserIndex, float startWaiting) {
    co_await engine::WaitSeconds{startWaiting};
    // Inst is looked up after the wait, so a controller that went away meanwhile is not used.
    if (auto* m = PlayingInstructionController::Inst) setShown(m->WinningAnimationScreen, false);
    OpenWinningScreen();
    co_await engine::WaitSeconds{kCrownWait};
    StartWinningAnimation(UserIndex);
}

void Winning::StartWinningAnimation(int userIndex) {
    startSequence(winningAnimation(userIndex), "StartWinningAnimation");
}

engine::Sequence Winning::winningAnimation(int userIndex) {
    GameObject* side = GameObject::find(userIndex == 0 ? "Winning_User" : "Winning_Opponent");
    // Searched below the winner's side because the crown's name does not tell the sides apart. The
    // object name and the clip name are spelled differently, and each must match its asset.
    GameObject* crown = side ? side->findChild("WinnigCrownAnim") : nullptr;
    // The crown stays hidden on the other side: its clip is what brings it in.
    setShown(crown, true);
    if (auto* a = crown ? crown->getComponent<engine::Animator>() : nullptr) a->play("WinningCrownAnim");
    co_await engine::WaitSeconds{kChipsWait};
    StartChipsAnim(userIndex);
    // The side turns from an index into a word here; chipsAfterAnim knows just these two.
    UpdateChipsSfterAnim(userIndex == 0 ? "user" : "opp");
}

engine::AudioSource* Winning::coinSound() const {
    return gameObject().getComponent<engine::AudioSource>();
}

void Winning::StartChipsAnim(int userIndex) {
    if (soundOn()) {
        if (auto* coin = coinSound()) coin->play();
        // A stop still pending from an earlier run would cut the new sound short.
        cancelInvoke(kStopCoin);
        invoke(kStopCoin, kCoinSoundTime, [this] { StopCoinMusic(); });
    }
    GameObject* chips = GameObject::find("WinningChipsAnim");
    // The sound above has already started by now; an index other than 0 or 1 skips only the
    // animation.
    if (!chips || (userIndex != 0 && userIndex != 1)) return;
    // Only y is replaced, 180 for the local player and 0 for the opponent; x and z keep their
    // scene values.
    Vector3 angles = chips->transform().localEulerAngles();
    angles.y = userIndex == 0 ? 180.0f : 0.0f;
    chips->transform().setLocalEulerAngles(angles);
    setShown(chips, true);
    if (auto* a = chips->getComponent<engine::Animator>()) a->play("WinningChipsAnim");
}

void Winning::UpdateChipsSfterAnim(const std::string& userName) {
    startSequence(chipsAfterAnim(userName), "UpdateChipsSfterAnim");
}

// The name is taken by value: the sequence outlives the call that started it, and a reference to
// the caller's temporary string would dangle after the wait.
engine::Sequence Winning::chipsAfterAnim(std::string userName) {
    co_await engine::WaitSeconds{kChipsShowWait};
    if (userName == "user")
        setText("Txt_WinningUserChips", chipsText(upadetdChipsAfterAnim));
    else if (userName == "opp")
        setText("Txt_WinningOpponentChips", chipsText(upadetdChipsAfterAnim));
}

void Winning::StopCoinMusic() {
    if (auto* coin = coinSound()) coin->stop();
}

void Winning::OpenWinningScreen() {
    setShown(&gameObject(), true);
}

void Winning::CloseWinningScreen() {
    // The object is scaled, not disabled, so onDisable does not run and "WD" is still received.
    setShown(&gameObject(), false);
}

void Winning::OpenLossScreen() {
    setShown(GameObject::find("YouLoss"), true);
}

void Winning::CloseLossScreen() {
    setShown(GameObject::find("YouLoss"), false);
}

void Winning::LoadGameSelection() {
    // False means there is no bundle loader; the player then stays on the current scene.
    if (!screen_account::openThroughBundle("gameselection", "GameSelection"))
        platform::Log::error("Winning: no bundle loader; the game selection cannot be shown");
}

void Winning::OnCLickCloseLossScreen() {
    CloseLossScreen();
    LoadGameSelection();
    // Runs even when the game selection could not be opened, so the mode returns to cash either
    // way.
    screen_room::backToCash();
}

} // namespace game
