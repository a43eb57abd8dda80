/*
 * Drives the lobby: the player's name, chips and picture, the daily bonus box, and the buttons
 * that choose a game or send a request to the backend. start fills the header from the user data
 * in GS; between onEnable and onDisable the name and chips events of GlobalClass keep it current.
 * OnClickBtn acts on the name of the pressed button, and a pool game goes on through chooseGame to
 * the table controller. Opening or leaving the option screen swaps it with the selection screen.
 */
#include "game/lobby/GameSelection.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/account/LoadAssetBundle.h"
#include "game/backend/SendRequest.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/lobby/IMGLoader.h"
#include "game/lobby/MainDashboard.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/wallet_social/FeedBack.h"
#include "platform/json/FloatText.h"
#include "platform/log/Log.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/SettingsStore.h"

using platform::FloatText;

namespace game {

namespace {

using engine::Vector3;

void setText(engine::GameObject* g, const std::string& s) {
    // A null object or one without a Text is passed over, so a scene may leave such a slot
    // unassigned.
    if (auto* t = g ? g->getComponent<engine::Text>() : nullptr) t->setText(s);
}

void loadPicture(engine::GameObject* g, const std::string& path) {
    if (auto* l = g ? g->getComponent<IMGLoader>() : nullptr) l->LoadIMG(path);
}

void send(const char* what, bool sent) {
    // A request that could not be sent is logged and not repeated; `what` names it in the error
    // line.
    if (!sent) platform::Log::error(std::string("lobby: no backend connection for the ") + what + " request");
}

} // namespace

void GameSelection::deserialize(engine::FieldReader& f) {
    f.ref("GameSelectionScreen", GameSelectionScreen);
    f.ref("GameOptionScreen", GameOptionScreen);
    f.ref("ProfilePic", ProfilePic);
    f.ref("PName", PName);
    f.ref("GSchips", GSchips);
    f.ref("bonusChips", bonusChips);
}

void GameSelection::onEnable() {
    // Both callbacks hold `this`, so the ids are kept for onDisable, which must remove them before
    // the lobby goes away.
    chipsId_ = GlobalClass::OnupdateChips.subscribe([this](double v) { UpdateChips(v); });
    nameId_ = GlobalClass::OnupdateName.subscribe([this] { UpdateName(); });
}

void GameSelection::onDisable() {
    GlobalClass::OnupdateChips.unsubscribe(chipsId_);
    GlobalClass::OnupdateName.unsubscribe(nameId_);
}

void GameSelection::start() {
    // The window is always landscape: no orientation to fix.
    SetGameSelectionData();
    if (GameOptionScreen) GameOptionScreen->setActive(false);
    if (GameSelectionScreen) GameSelectionScreen->setActive(true);
    // Has no effect while music is off. In that case SetSound gives an empty music source this
    // same clip once music is turned on.
    if (auto* a = AudioManager::Inst) a->PlayBGSound(a->bgClip(0));

    // Looked up before the bonus check and kept even when no bonus is due, because the claim and
    // close buttons hide the box through this pointer.
    claimChipsScreen = engine::GameObject::find("DailyBonusScreen");
    if (!claimChipsScreen || !GS::Inst) return;
    UserData& me = GS::Inst->_userData;
    if (!me.isBonusShow) return;
    setText(bonusChips, FloatText::general(me.BonusChips) + kBonusSuffix);
    claimChipsScreen->transform().setLocalScale(Vector3::one());
    me.isBonusShow = false; // once per login
}

void GameSelection::SetGameSelectionData() {
    if (!GS::Inst) return;
    const UserData& me = GS::Inst->_userData;
    setText(PName, me.Name);
    setText(GSchips, FloatText::general(me.Chips));
    loadPicture(ProfilePic, me.ProfilePicture);
}

void GameSelection::UpdateName() {
    if (GS::Inst) setText(PName, GS::Inst->_userData.Name);
}

void GameSelection::UpdateChips(double val) {
    // Shows the amount the event carries, while UpdateName reads the user data afresh.
    setText(GSchips, FloatText::general(val));
}

void GameSelection::UpdateHeaderProfile() {
    // This picture is not ProfilePic but a separate object, looked up by name on each call.
    if (GS::Inst)
        loadPicture(engine::GameObject::find("UserProfile_Header"), GS::Inst->_userData.ProfilePicture);
}

void GameSelection::OpenGameOptionScreen() {
    if (GameOptionScreen) GameOptionScreen->setActive(true);
    if (GameSelectionScreen) GameSelectionScreen->setActive(false);
    if (MainDashboard::Inst) MainDashboard::Inst->SetDashboardOptionData();
}

void GameSelection::ClickBackBtn() {
    if (GameSelectionScreen) GameSelectionScreen->setActive(false);
}

void GameSelection::OnClickFooterBackBtn() {
    // The first press leaves the options for the selection screen; a press while the options are
    // closed asks whether to quit the app.
    if (GameOptionScreen && GameOptionScreen->activeSelf()) {
        GameOptionScreen->setActive(false);
        if (GameSelectionScreen) GameSelectionScreen->setActive(true);
        return;
    }
    if (auto* p = ErrorPopUp::Inst) {
        // ShowErrorMsg leaves type and buttons as they were, so both are set here: "ExitGame"
        // makes "ok" quit, and 2 shows "cancel" beside it.
        p->PopUpType = "ExitGame";
        p->ShowErrorMsg("ExitGame", kExitMessage);
        p->SetBtnPosition(2);
    }
}

void GameSelection::chooseGame(const std::string& gameType) {
    auto* room = TabrixRoomManager::Inst;
    auto* tc = TabrixController::Inst;
    if (!room || !tc) {
        platform::Log::error("lobby: no table controller or room manager; no game can be chosen");
        return;
    }
    // The choice is not recorded before the room service is connected: this press just starts the
    // connection, with the values of a default UserData when GS does not exist.
    if (!room->IsConnectedToRoomService()) {
        // The player presses again once connected.
        const UserData me = GS::Inst ? GS::Inst->_userData : UserData{};
        room->ConectRoomServerUsingUserData(me.Id, me.Name);
        return;
    }
    tc->CurrentGameType = gameType;
    // OnClickBtn passes "8ballpool" or "9ballpool" and nothing else, so the other branch means
    // nine-ball. A third game sent through here would need its own case.
    tc->_tabrixSelectionType =
        gameType == "8ballpool" ? TabrixSelectionType::EightBallPool : TabrixSelectionType::NineBallPool;
    // Called for both pool games, despite its name, and after both fields above hold the new
    // choice.
    tc->RequestBootValueForEightBallPool();
}

void GameSelection::OnClickBtn(const std::string& btnName) {
    // The click sounds before the name is looked at, so a button without a branch below is heard
    // too.
    if (AudioManager::Inst) AudioManager::Inst->PlayClickSound();
    if (btnName == "8ballpool" || btnName == "9ballpool") {
        chooseGame(btnName);
    } else if (btnName == "snooker") {
        // Snooker just records the selection: CurrentGameType keeps its value, and neither the
        // connection check nor the boot value request runs.
        if (auto* tc = TabrixController::Inst) tc->_tabrixSelectionType = TabrixSelectionType::Snooker;
    } else if (btnName == "ClaimDailyBonus") {
        // The box closes at once, without waiting for the backend's answer, and stays closed if
        // the request cannot be sent.
        if (claimChipsScreen) claimChipsScreen->transform().setLocalScale(Vector3::zero());
        send("daily bonus", SendRequest(&SocketEventManager::SendEmptyData, std::string("CDB")));
    } else if (btnName == "CloseDailyBonus") {
        if (claimChipsScreen) claimChipsScreen->transform().setLocalScale(Vector3::zero());
    } else if (btnName == "LogOut") {
        // Every remembered setting and login goes, so the next start asks for a login.
        platform::SettingsStore::instance().deleteAll();
        // The settings just deleted include the sound, music and vibration keys;
        // AudioManager::SetSound stores them as "true" again on its next run.
        platform::CredentialStore::instance().clear();
        if (LoadAssetBundle::Inst)
            LoadAssetBundle::Inst->assetsLoadAfterBundle("login", std::string(GlobalClass::Login));
        else
            platform::Log::error("lobby: no scene loader for the login scene");
    } else if (btnName == "profile") {
        send("profile", SendRequest(&SocketEventManager::MP));
    } else if (btnName == "feedback") {
        // Without a FeedBack instance no request goes out and no error is logged.
        if (FeedBack::Inst) send("feedback list", SendRequest(&SocketEventManager::GAF));
    } else if (btnName == "reffProgramme") {
        // Two independent requests: the second is tried even when the first could not be sent, and
        // each logs its own failure.
        send("referral", SendRequest(&SocketEventManager::RU));
        send("referral list", SendRequest(&SocketEventManager::RL));
    }
    // "settings" is bound in scene data to the settings screen itself; "help", "information",
    // "support", "addmoney" and "friends" open screens this lobby does not carry; "addchips" is
    // the click alone.
}

} // namespace game
