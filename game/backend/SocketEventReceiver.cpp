#include "game/backend/SocketEventReceiver.h"

#include "engine/app/Application.h"
#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/account/LoadAssetBundle.h"
#include "game/account/Login.h"
#include "game/account/LoginProcess.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketHandler.h"
#include "game/core/JsonRead.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/lobby/UserProfile.h"
#include "game/match_ui/PlayingChat.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/match_ui/Winning.h"
#include "game/multiplayer/MatchMacking.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/UserController.h"
#include "game/shot/StickDragController.h"
#include "game/wallet_social/FeedBack.h"
#include "game/wallet_social/FindFriend.h"
#include "platform/log/Log.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/SettingsStore.h"

#include <array>
#include <optional>
#include <utility>

namespace game {

using Outcome = SocketEventReceiver::Dispatch::Outcome;
using Dispatch = SocketEventReceiver::Dispatch;

namespace {
const Json kNull;

Dispatch handled(const std::string& code, std::string handler) {
    return {code, Outcome::Handled, std::move(handler)};
}
Dispatch dropped(const std::string& code, std::string missing) {
    return {code, Outcome::Dropped, std::move(missing)};
}
Dispatch ignored(const std::string& code) {
    return {code, Outcome::Ignored, {}};
}
Dispatch rejected(const std::string& code, const std::string& why) {
    platform::Log::error("res " + code + ": " + why + "; ignored");
    return {code, Outcome::Rejected, {}};
}

/// Text of a string, number or boolean field; nullopt for objects, arrays, null, or huge text.
std::optional<std::string> scalarText(const Json* v) {
    if (!v || !(v->is_string() || v->is_number() || v->is_boolean())) return std::nullopt;
    std::string t = JsonRead::text(*v);
    if (t.size() > SocketEventReceiver::kMaxTextField) return std::nullopt;
    return t;
}

void showPopup(const std::string& title, const std::string& msg, const std::string& type) {
    ErrorPopUp::Inst->ShowErrorMsg(title, msg);
    ErrorPopUp::Inst->SetBtnPosition(1);
    ErrorPopUp::Inst->PopUpType = type;
}

void loadGameSelection() {
    if (LoadAssetBundle::Inst) LoadAssetBundle::Inst->assetsLoadAfterBundle("gameselection", "GameSelection");
}

void send(const Json& request) {
    if (SocketHandler::Inst) SocketHandler::Inst->SendData(request);
}
} // namespace

void SocketEventReceiver::onEnable() {
    subscription_ = SocketHandler::OnSocketResponse.subscribe([this](const Json& e) { ReceiveData(e); });
}

void SocketEventReceiver::onDisable() {
    SocketHandler::OnSocketResponse.unsubscribe(subscription_);
    subscription_ = 0;
}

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

void SocketEventReceiver::ReceiveData(const Json& e) {
    Dispatch result;
    if (!e.is_object()) {
        result = rejected("?", "response is not a JSON object");
    } else {
        const Json* en = JsonRead::field(e, "en");
        auto code = scalarText(en);
        if (!code) {
            result = rejected("?", "response has no readable \"en\"");
        } else {
            const Json* data = JsonRead::field(e, "data");
            result = route(*code, e, data ? *data : kNull);
        }
    }
    if (OnDispatched.hasListeners()) OnDispatched.raise(result);
}

Dispatch SocketEventReceiver::route(const std::string& code, const Json& e, const Json& data) {
    if (code == "HB") {
        if (!SocketHandler::Inst) return dropped(code, "SocketHandler");
        SocketHandler::Inst->OnReceivePong();
        return handled(code, "SocketHandler.OnReceivePong");
    }
    if (code == "SP") return onLogin(data);
    if (code == "UC") {
        auto chips = JsonRead::field(data, "chips") ? JsonRead::toDouble(*JsonRead::field(data, "chips"))
                                                    : std::nullopt;
        if (!chips) return rejected(code, "\"chips\" missing or not a number");
        if (!GS::Inst) return dropped(code, "GS");
        GS::Inst->_userData.Chips = *chips;
        GlobalClass::UpdateChips(*chips);
        return handled(code, "GlobalClass.UpdateChips");
    }
    if (code == "UGS") {
        std::string error;
        if (!applySoundSettings(data, error)) return rejected(code, error);
        return handled(code, "AudioManager.SetSound");
    }
    if (code == "NR" || code == "WP" || code == "POP") {
        std::string msg;
        if (code == "POP") {
            auto m = scalarText(JsonRead::field(e, "msg"));
            if (!m) return rejected(code, "top-level \"msg\" missing or not text");
            msg = *m;
        }
        if (!ErrorPopUp::Inst) return dropped(code, "ErrorPopUp");
        if (code == "NR")
            showPopup("Registration", "User Not Registered.", "NR");
        else if (code == "WP")
            showPopup("Wrong Password", "Wrong Password Entered !!", "");
        else
            showPopup("Alert", msg, "");
        return handled(code, "ErrorPopUp.ShowErrorMsg");
    }
    if (code == "MLGN") {
        if (!Login::Inst) return dropped(code, "Login");
        Login::Inst->OnReceiveLogin();
        return handled(code, "Login.OnReceiveLogin");
    }
    if (code == "MP" || code == "GAL") {
        if (!UserProfile::Inst) return dropped(code, "UserProfile");
        if (code == "MP") {
            UserProfile::Inst->OnReceiveMPData(data);
            return handled(code, "UserProfile.OnReceiveMPData");
        }
        UserProfile::Inst->OnReceiveGALEvent(data);
        return handled(code, "UserProfile.OnReceiveGALEvent");
    }
    if (code == "UPAV") {
        auto image = scalarText(JsonRead::field(data, "image"));
        if (!image) return rejected(code, "\"image\" missing or not text");
        if (!GS::Inst) return dropped(code, "GS");
        GS::Inst->_userData.ProfilePicture = *image;
        if (!UserProfile::Inst) return handled(code, "GS._userData.ProfilePicture");
        UserProfile::Inst->updateProfilePicture();
        return handled(code, "UserProfile.updateProfilePicture");
    }
    if (code == "IU" || code == "ALLF" || code == "LPR") {
        if (!FindFriend::Inst) return dropped(code, "FindFriend");
        if (code == "IU") {
            FindFriend::Inst->OnReceveSearchFriendData(data);
            return handled(code, "FindFriend.OnReceveSearchFriendData");
        }
        if (code == "ALLF") {
            FindFriend::Inst->OnReceiveRequestedUserList(data);
            return handled(code, "FindFriend.OnReceiveRequestedUserList");
        }
        FindFriend::Inst->OnReceivePendingFriendList(data);
        return handled(code, "FindFriend.OnReceivePendingFriendList");
    }
    if (code == "GAF") {
        if (!FeedBack::Inst) return dropped(code, "FeedBack");
        FeedBack::Inst->OnReceiveFeedbackUsers(data);
        return handled(code, "FeedBack.OnReceiveFeedbackUsers");
    }
    if (code == "BVL") {
        if (!TabrixController::Inst) return dropped(code, "TabrixController");
        TabrixController::Inst->OnReceiveBootValueForEightBallPool(e);
        return handled(code, "TabrixController.OnReceiveBootValueForEightBallPool");
    }
    if (code == "PGTI") {
        platform::Log::info("table information received");
        if (!TabrixController::Inst) return dropped(code, "TabrixController");
        TabrixController::Inst->SetGameTableInformation(e);
        return handled(code, "TabrixController.SetGameTableInformation");
    }
    if (code == "PJT") {
        const Json* uinfo = JsonRead::field(data, "uinfo");
        if (!uinfo || !uinfo->is_array() || uinfo->empty() || !(*uinfo)[0].is_object() || (*uinfo)[0].empty())
            return ignored(code);
        if (!TabrixController::Inst) return dropped(code, "TabrixController");
        TabrixController::Inst->SetAndSitPlayerOnTable((*uinfo)[0]);
        return handled(code, "TabrixController.SetAndSitPlayerOnTable");
    }
    if (code == "SET") {
        if (!MatchMacking::Inst) return dropped(code, "MatchMacking");
        MatchMacking::Inst->OnMatchPlayerFind(data);
        return handled(code, "MatchMacking.OnMatchPlayerFind");
    }
    if (code == "RPOOL") {
        if (!TabrixController::Inst) return dropped(code, "TabrixController");
        TabrixController::Inst->OnRecievdRJT(data);
        return handled(code, "TabrixController.OnRecievdRJT");
    }
    if (code == "TURNPASS") {
        if (TabrixController::Inst && TabrixController::Inst->IsFromRJT) {
            if (!ReConnectionHandler::Inst) return dropped(code, "ReConnectionHandler");
            ReConnectionHandler::Inst->PassTurnSetDataOnTableAndResumePlaying(data);
            return handled(code, "ReConnectionHandler.PassTurnSetDataOnTableAndResumePlaying");
        }
        if (!RoomPlayingManager::Inst) return dropped(code, "RoomPlayingManager");
        RoomPlayingManager::Inst->CheckAndMatchBallPositions(data);
        return handled(code, "RoomPlayingManager.CheckAndMatchBallPositions");
    }
    if (code == "TURNSTART") {
        if (!ReConnectionHandler::Inst) return dropped(code, "ReConnectionHandler");
        if (!(TabrixController::Inst && TabrixController::Inst->IsFromRJT)) return ignored(code);
        ReConnectionHandler::Inst->SetBallPositionOnTurnStartAndResumePlaying(data);
        return handled(code, "ReConnectionHandler.SetBallPositionOnTurnStartAndResumePlaying");
    }
    if (code == "BALLSTABLE") {
        if (!JsonRead::has(data, "uid")) return ignored(code);
        platform::Log::info("opponent's table at rest");
        if (!TabrixRoomManager::Inst) return dropped(code, "TabrixRoomManager");
        TabrixRoomManager::Inst->OnOpponentBallStopedEventRecieved(data);
        return handled(code, "TabrixRoomManager.OnOpponentBallStopedEventRecieved");
    }
    if (code == "TAKESHORT") {
        if (!UserController::Inst) return dropped(code, "UserController");
        UserController::Inst->OnUserTurnTaken();
        return handled(code, "UserController.OnUserTurnTaken");
    }
    if (code == "TIMEOUT") return onTimeOut(data);
    if (code == "BL" || code == "POOLL") {
        if (!GamePlayController::Inst) return dropped(code, "GamePlayController");
        GamePlayController::Inst->OnUserExitGame(data);
        return handled(code, "GamePlayController.OnUserExitGame");
    }
    if (code == "WD") {
        if (Winning::Inst) {
            Winning::Inst->OnReceiveWinningData(data);
            return handled(code, "Winning.OnReceiveWinningData");
        }
        if (!GS::Inst) return dropped(code, "GS");
        GS::Inst->AddRemainingEvent(e);
        return {code, Outcome::Queued, "GS.RemainingEventList"};
    }
    if (code == "WUL") {
        if (!Winning::Inst) return dropped(code, "Winning");
        Winning::Inst->CheckOpponentAndDecideWinner(data);
        return handled(code, "Winning.CheckOpponentAndDecideWinner");
    }
    if (code == "GQCM" || code == "SMIT" || code == "SEMOJI") {
        if (!PlayingChat::Inst) return dropped(code, "PlayingChat");
        if (code == "GQCM") {
            PlayingChat::Inst->SetSeverPredefineMsg(data);
            return handled(code, "PlayingChat.SetSeverPredefineMsg");
        }
        if (code == "SMIT") {
            PlayingChat::Inst->DisplyMsgOnUserProfile(data);
            return handled(code, "PlayingChat.DisplyMsgOnUserProfile");
        }
        PlayingChat::Inst->DisplayImojiOnUserProfile(data);
        return handled(code, "PlayingChat.DisplayImojiOnUserProfile");
    }
    // "DONE" and the rest-report echoes are accepted with no action; every other code has no handler.
    return ignored(code);
}

bool SocketEventReceiver::applySoundSettings(const Json& data, std::string& error) {
    static constexpr std::array<std::pair<const char*, const char*>, 3> kKeys{
        {{"enableMusic", "MusicOn"}, {"enableSound", "SoundOn"}, {"enableVibration", "VibrationOn"}}};
    std::array<std::optional<std::string>, 3> texts;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const Json* v = JsonRead::field(data, kKeys[i].first);
        if (!v) continue;
        auto t = scalarText(v);
        if (!t || !JsonRead::parseBool(*t)) {
            error = std::string("\"") + kKeys[i].first + "\" is not a boolean";
            return false;
        }
        texts[i] = *t;
    }
    auto& settings = platform::SettingsStore::instance();
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (texts[i]) settings.setString(kKeys[i].second, *texts[i]);
    if (AudioManager::Inst) AudioManager::Inst->SetSound();
    return true;
}

Dispatch SocketEventReceiver::onLogin(const Json& data) {
    const std::string code = "SP";
    if (!data.is_object()) return rejected(code, "\"data\" is not an object");
    auto id = scalarText(JsonRead::field(data, "_id"));
    auto name = scalarText(JsonRead::field(data, "name"));
    auto image = scalarText(JsonRead::field(data, "image"));
    if (!id || !name || !image) return rejected(code, "\"_id\", \"name\" or \"image\" missing or not text");
    const Json* chipsV = JsonRead::field(data, "chips");
    const Json* bonusV = JsonRead::field(data, "dailyBonusChips");
    const Json* showV = JsonRead::field(data, "showDailyBonus");
    auto chips = chipsV ? JsonRead::toDouble(*chipsV) : std::nullopt;
    auto bonus = bonusV ? JsonRead::toDouble(*bonusV) : std::nullopt;
    auto show = showV ? JsonRead::toBool(*showV) : std::nullopt;
    if (!chips || !bonus || !show)
        return rejected(code, "\"chips\", \"dailyBonusChips\" or \"showDailyBonus\" unreadable");
    const Json* loginTypeV = JsonRead::field(data, "loginType");
    std::optional<std::string> loginType, contact, gt, game, tbid;
    if (loginTypeV && !(loginType = scalarText(loginTypeV)))
        return rejected(code, "\"loginType\" is not text");
    if (const Json* v = JsonRead::field(data, "contact"); v && !(contact = scalarText(v)))
        return rejected(code, "\"contact\" is not text");
    if (const Json* v = JsonRead::field(data, "gt"); v && !(gt = scalarText(v)))
        return rejected(code, "\"gt\" is not text");
    if (const Json* v = JsonRead::field(data, "game"); v && !(game = scalarText(v)))
        return rejected(code, "\"game\" is not text");
    if (const Json* v = JsonRead::field(data, "tbid"); v && !(tbid = scalarText(v)))
        return rejected(code, "\"tbid\" is not text");
    for (const char* key : {"enableMusic", "enableSound", "enableVibration"}) {
        const Json* v = JsonRead::field(data, key);
        if (!v) continue;
        auto t = scalarText(v);
        if (!t || !JsonRead::parseBool(*t))
            return rejected(code, std::string("\"") + key + "\" is not a boolean");
    }
    if (!GS::Inst) return dropped(code, "GS");

    UserData& user = GS::Inst->_userData;
    user.Id = *id;
    user.Name = *name;
    user.Chips = *chips;
    user.ProfilePicture = *image;
    user.BonusChips = *bonus;
    user.isBonusShow = *show;
    user.RoomToken = scalarText(JsonRead::field(data, "roomToken")).value_or("");

    auto& settings = platform::SettingsStore::instance();
    if (loginType) {
        platform::Log::info("login type " + *loginType);
        if (LoginProcess::Inst) LoginProcess::Inst->Ult = *loginType;
        user.Ult = *loginType;
        settings.setString("ult", *loginType);
        settings.setString("number", contact.value_or(""));
    }
    if (!settings.hasKey("ULT")) settings.setString("ULT", user.Ult);
    if (gt) user.GameType = *gt;
    settings.setString("USERNAME", user.Name);
    settings.setString("EMAILID", user.EmailId);
    platform::CredentialStore::instance().set("PASSWORD", user.PassWord);
    if (TabrixController::Inst) {
        TabrixController::Inst->isOpponentFind = false;
        TabrixController::Inst->isUserAlowed = false;
        TabrixController::Inst->isOpponentAlowed = false;
    }
    if (TabrixRoomManager::Inst) TabrixRoomManager::Inst->IsRoomOwner = false;

    const std::string table = tbid.value_or("");
    const bool hasTable = !table.empty() && table != "null";
    std::string reached = "LoadAssetBundle.assetsLoadAfterBundle";
    if (game.value_or("") == "8ballPool") {
        bool rejoin = false;
        if (hasTable) {
            GS::Inst->isCanRejoin = true;
            user.CurrentTableId = table;
            user.Id = *id;
            if (settings.getString("APP_PAUSE") == "F") {
                rejoin = true;
            } else {
                GS::Inst->isCanRejoin = false;
            }
        }
        if (rejoin) {
            loadGameSelection();
            if (SocketEventManager::Inst)
                send(SocketEventManager::Inst->RPOOL(user.CurrentTableId, user.GameType));
            reached = "SocketEventManager.RPOOL";
        } else {
            if (TabrixRoomManager::Inst)
                TabrixRoomManager::Inst->ConectRoomServerUsingUserData(user.Id, user.Name);
            loadGameSelection();
            reached = "TabrixRoomManager.ConectRoomServerUsingUserData";
        }
    } else if (hasTable) {
        if (SocketEventManager::Inst) send(SocketEventManager::Inst->SendEmptyData("RJG"));
        reached = "SocketEventManager.RJG";
    } else {
        loadGameSelection();
    }
    std::string unused;
    applySoundSettings(data, unused); // already checked above
    return handled(code, reached);
}

Dispatch SocketEventReceiver::onTimeOut(const Json& data) {
    const std::string code = "TIMEOUT";
    if (GlobalClass::GetCurrentScene() != GlobalClass::Pool) return ignored(code);
    const Json* timeoutV = JsonRead::field(data, "timeout");
    if (!timeoutV) return ignored(code);
    auto timeout = scalarText(timeoutV);
    if (!timeout) return rejected(code, "\"timeout\" is not text");

    UserController* users = UserController::Inst;
    GamePlayController* play = GamePlayController::Inst;
    TabrixRoomManager* room = TabrixRoomManager::Inst;
    if (users) users->IsTimeOut = true;
    if (PlayingInstructionController::Inst) PlayingInstructionController::Inst->ShowTimeUpInstruction();
    if (StickDragController::Inst) StickDragController::Inst->ResetStick();

    const std::string ownId = GS::Inst ? GS::Inst->_userData.Id : std::string{};
    // An empty id would match every notice; before login nothing is "mine".
    const bool mine = !ownId.empty() && timeout->size() >= ownId.size() &&
                      timeout->compare(timeout->size() - ownId.size(), ownId.size(), ownId) == 0;
    const bool shooter = room && room->isServer;
    const bool opponentAway = room && room->WhenOpponentLeft;
    if (mine) {
        if (!(shooter || opponentAway)) return handled(code, "UserController.IsTimeOut");
        if (!play) return dropped(code, "GamePlayController");
        play->TurnManagement("TIMEOUT");
        return handled(code, "GamePlayController.TurnManagement");
    }
    if (!shooter && !opponentAway) return handled(code, "UserController.IsTimeOut");
    if (!play || !room) return dropped(code, !play ? "GamePlayController" : "TabrixRoomManager");
    if (users) users->IsTimeOut = false;
    room->TellOponentSetMyTurn(play->IsCueBallMovable);
    room->SetMyTurn(play->IsCueBallMovable);
    if (users) users->IsHitCue = false;
    const bool rejoining = TabrixController::Inst && TabrixController::Inst->IsFromRJT;
    if (rejoining || !shooter) play->IsTurnTaken = false;
    play->ShareTableDataToOurServer(ownId, "TIMEOUT");
    return handled(code, "GamePlayController.ShareTableDataToOurServer");
}

} // namespace game
