/*
 * Carries a match being rejoined from the backend's reply to a rebuilt table and back into play.
 * ManageReconnection starts the match scene, whose handler takes over the held state in onAwake;
 * SetReconectionDataOnTable then lays the table out and sets tableRebuilt_. After that a turn
 * result, or the rejoin reply itself, goes through PassTurnSetDataOnTableAndResumePlaying, which
 * clears IsFromRJT and so ends the rejoin. Ball lists are held as raw Json and read whole by
 * readRebuild before a ball is moved, so a bad list cannot leave the table half rebuilt.
 */
#include "game/multiplayer/ReConnectionHandler.h"

#include "engine/app/Application.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/account/Preloader.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <optional>

using platform::Json;
using platform::JsonRead;

namespace game {

namespace {

using platform::Log;

// Every live handler, oldest first, and the state of the last one destroyed: the lobby's handler
// takes the rejoin reply in, the match scene's carries it on.
std::vector<ReConnectionHandler*> liveHandlers;
// Written when the last live handler goes. It is not emptied on reading, but the next time no
// handler is left it is overwritten with newer state.
std::optional<Json> keptState;

// Empty without an account object, so callers must not take a match between two empty ids for
// ownership.
std::string ownId() {
    return GS::Inst ? GS::Inst->_userData.Id : std::string{};
}

// Empty when no application runs, which makes the comparisons with the match scene's name below
// fail instead of touching a missing scene.
std::string activeScene() {
    auto* app = engine::Application::currentOrNull();
    return app ? app->scenes().activeSceneName() : std::string{};
}

// Searches BallList, not the AllBallList that the ball states are checked against; the name must
// match exactly.
Ball* objectBall(const GamePlayController& gpc, const std::string& name) {
    for (Ball* b : gpc.BallList)
        if (b && b->gameObject().name() == name) return b;
    return nullptr;
}

// A list of the reply's ball names, each an object ball of this table once.
bool readNames(const GamePlayController& gpc, const Json& list, const char* what, std::vector<Ball*>& out,
               std::string& why) {
    // An empty array is valid and gives an empty result. On failure out may hold the names read so
    // far, so callers drop it.
    out.clear();
    if (!list.is_array() || list.size() > gpc.BallList.size()) {
        why = std::string("the ") + what + " list is not a list of at most " +
              std::to_string(gpc.BallList.size()) + " balls";
        return false;
    }
    for (const Json& e : list) {
        Ball* b = e.is_string() ? objectBall(gpc, e.get<std::string>()) : nullptr;
        // Refuses entries that are not strings, unknown names and repeats: a list naming one ball
        // twice fails at the second entry.
        if (!b || std::find(out.begin(), out.end(), b) != out.end()) {
            why = std::string("the ") + what + " list names " + e.dump() +
                  ", not an object ball of this table once";
            return false;
        }
        out.push_back(b);
    }
    return true;
}

// The lists a rebuild reads: the ball states and the four name lists.
struct Lists {
    // listsOf fills these by position, and they share one type, so reordering the fields would
    // swap lists without a compile error.
    Json all, potted, solids, stripes, available;
};

// Returns copies, so a turn result can be laid over them and refused without touching the
// handler's own lists.
Lists listsOf(const ReConnectionHandler& rc) {
    return {rc.UpdatedAllBallPosList, rc.UpdatedPotedBallList, rc.UpdatedSolidBallList,
            rc.UpdatedStripesBallList, rc.UpdateAvailableBallList};
}

// The table of the rejoin, read whole before anything moves.
struct Rebuild {
    // States keep the ball's name, which SetUserBallPos looks up again; the group lists already
    // hold pointers to this table's balls.
    std::vector<RoomPlayingManager::BallEntry> balls;
    std::vector<Ball*> potted, solids, stripes;
};

// Either the whole rebuild or nullopt with the reason in why; nothing on the table is changed
// here.
std::optional<Rebuild> readRebuild(const GamePlayController& gpc, const Lists& l, std::string& why) {
    Rebuild r;
    const Json& all = l.all;
    if (!all.is_array() || all.size() > gpc.AllBallList.size()) {
        why =
            "the ball states are not a list of at most " + std::to_string(gpc.AllBallList.size()) + " balls";
        return std::nullopt;
    }
    for (const Json& e : all) {
        auto entry = RoomPlayingManager::ReadBallEntry(e, why);
        if (!entry) return std::nullopt;
        // A state for a ball this table lacks would otherwise be skipped silently by
        // SetUserBallPos, so it refuses the whole rebuild.
        const bool known =
            std::any_of(gpc.AllBallList.begin(), gpc.AllBallList.end(),
                        [&](const engine::GameObject* g) { return g && g->name() == entry->ballName; });
        if (!known) {
            why = "the ball states name \"" + entry->ballName + "\", not a ball of this table";
            return std::nullopt;
        }
        r.balls.push_back(std::move(*entry));
    }
    // Read for the check alone; the nine-ball controller is later given the raw Json list, not
    // these pointers.
    std::vector<Ball*> available;
    if (!readNames(gpc, l.potted, "pocketed", r.potted, why) ||
        !readNames(gpc, l.solids, "solids", r.solids, why) ||
        !readNames(gpc, l.stripes, "stripes", r.stripes, why) ||
        !readNames(gpc, l.available, "available", available, why))
        return std::nullopt;
    return r;
}

} // namespace

// The state is taken before this handler joins the list, while back() is still the previous one.
// tableRebuilt_ is not carried over, so a new handler starts as not rebuilt.
void ReConnectionHandler::onAwake() {
    if (!liveHandlers.empty())
        copyStateFrom(*liveHandlers.back());
    else if (keptState) {
        // The keys and value types must match those written in onDestroyed.
        const Json& s = *keptState;
        ReconnectionData = s["data"];
        UpdatedAllBallPosList = s["all"];
        currentTurnId = s["turn"].get<std::string>();
        UpdatedPotedBallList = s["potted"];
        UpdatedStripesBallList = s["stripes"];
        UpdatedSolidBallList = s["solids"];
        UpdateAvailableBallList = s["available"];
        IsBallDecidedFlag = s["decided"].get<bool>();
        SolidUserId = s["solidUser"].get<std::string>();
        StripesUserId = s["stripesUser"].get<std::string>();
        IsRJTManged = s["managed"].get<bool>();
    }
    liveHandlers.push_back(this);
}

// This handler is removed first, so that back() is a survivor and not the object being destroyed.
void ReConnectionHandler::onDestroyed() {
    std::erase(liveHandlers, this);
    if (!liveHandlers.empty()) {
        // The handler that stays (the lobby's, kept across scenes) is the one reached again.
        Inst = liveHandlers.back();
        // The survivor gets the state as the departing handler left it, including lists that turn
        // results have updated since.
        Inst->copyStateFrom(*this);
        return;
    }
    keptState = Json{{"data", ReconnectionData},
                     {"all", UpdatedAllBallPosList},
                     {"turn", currentTurnId},
                     {"potted", UpdatedPotedBallList},
                     {"stripes", UpdatedStripesBallList},
                     {"solids", UpdatedSolidBallList},
                     {"available", UpdateAvailableBallList},
                     {"decided", IsBallDecidedFlag},
                     {"solidUser", SolidUserId},
                     {"stripesUser", StripesUserId},
                     {"managed", IsRJTManged}};
}

// A new piece of rejoin state has to be added here and to the Json written in onDestroyed and read
// in onAwake, or it is lost on one of the two ways between handlers. tableRebuilt_ and the
// subscriptions stay with their own handler.
void ReConnectionHandler::copyStateFrom(const ReConnectionHandler& o) {
    ReconnectionData = o.ReconnectionData;
    UpdatedAllBallPosList = o.UpdatedAllBallPosList;
    currentTurnId = o.currentTurnId;
    UpdatedPotedBallList = o.UpdatedPotedBallList;
    UpdatedStripesBallList = o.UpdatedStripesBallList;
    UpdatedSolidBallList = o.UpdatedSolidBallList;
    UpdateAvailableBallList = o.UpdateAvailableBallList;
    IsBallDecidedFlag = o.IsBallDecidedFlag;
    SolidUserId = o.SolidUserId;
    StripesUserId = o.StripesUserId;
    IsRJTManged = o.IsRJTManged;
}

void ReConnectionHandler::onEnable() {
    // The lambda holds this, so the subscription is kept in replies_ and let go in onDisable.
    replies_.push_back(BackendReplies::subscribe("TURNSTART", [this](const BackendReplies::Reply& r) {
        // Outside a rejoin the reply is reported as ignored, not handled.
        if (!(TabrixController::Inst && TabrixController::Inst->IsFromRJT))
            return BackendReplies::Result::ignored();
        SetBallPositionOnTurnStartAndResumePlaying(r.data);
        return BackendReplies::Result::handled(
            "ReConnectionHandler.SetBallPositionOnTurnStartAndResumePlaying");
    }));
}

void ReConnectionHandler::onDisable() {
    replies_.clear();
}

// Handled here means that the reply was claimed, not that play resumed: a result that comes too
// early or does not read is reported the same way.
BackendReplies::Result ReConnectionHandler::TakeTurnPassWhileRejoining(const BackendReplies::Reply& reply) {
    if (!Inst) return BackendReplies::Result::dropped("ReConnectionHandler");
    // A turn result before the rejoined table stands belongs to the table the reply described.
    if (!Inst->IsTableRebuilt() || activeScene() != GlobalClass::Pool) {
        Log::info("rejoin: a turn result before the match scene was rebuilt; ignored");
        return BackendReplies::Result::handled("ReConnectionHandler (not rebuilt yet)");
    }
    Inst->PassTurnSetDataOnTableAndResumePlaying(reply.data);
    return BackendReplies::Result::handled("ReConnectionHandler.PassTurnSetDataOnTableAndResumePlaying");
}

// Takes the same path as a turn result, with the reply in its place. It needs a rebuilt table, the
// match scene and a reply that is an object.
bool ReConnectionHandler::ResumeOnRejoinReply() {
    if (!tableRebuilt_ || activeScene() != GlobalClass::Pool || !ReconnectionData.is_object()) return false;
    Log::info("rejoin: nobody stayed at the table; resuming on the rejoin reply");
    PassTurnSetDataOnTableAndResumePlaying(ReconnectionData);
    // The resume returns nothing, but clears IsFromRJT once it has gone through; a flag still set
    // means the reply was refused.
    return !(TabrixController::Inst && TabrixController::Inst->IsFromRJT);
}

void ReConnectionHandler::ManageReconnection() {
    if (auto* p = Preloader::Inst) {
        p->StartPreLoader();
        p->SetPreLoaderText("Reconnecting...");
    }
    // Cleared before the scene loads, so a turn result arriving meanwhile is not applied to a
    // table that is not there yet.
    tableRebuilt_ = false;
    if (auto* room = TabrixRoomManager::Inst) {
        room->inMaster = true;
        room->startGameScene();
    }
}

// Group values are seen from this player: 0 is the own group, 1 the opponent's. If this player
// owns the solids, solid becomes 0 and stripes 1. When neither id matches, the decided flag is
// still set but both values stay as they were.
void ReConnectionHandler::setGroups() {
    auto* gpc = GamePlayController::Inst;
    if (!gpc) return;
    gpc->IsBallDecided = IsBallDecidedFlag;
    if (!IsBallDecidedFlag) return;
    const std::string me = ownId();
    // Without the empty check, a missing account id would match an owner id that was never filled
    // in.
    if (!me.empty() && SolidUserId == me) {
        gpc->solid = 0;
        gpc->stripes = 1;
    } else if (!me.empty() && StripesUserId == me) {
        gpc->solid = 1;
        gpc->stripes = 0;
    }
}

void ReConnectionHandler::SetReconectionDataOnTable() {
    if (ErrorPopUp::Inst) ErrorPopUp::Inst->CloseErrorPopUp();
    OpenReconnectingScreen();
    if (auto* room = TabrixRoomManager::Inst) {
        room->IamInPlaying = true;
        // The watcher until the first turn result says otherwise.
        room->isServer = false;
        room->dataSent = false;
    }
    setGroups();
    UpdateBallPosBeforeResumePlaying();
    // Set even when the reply's lists were refused, so a later turn result with readable lists can
    // still lay out the table.
    tableRebuilt_ = true;
    // Sent last, when this side is already prepared to take a turn result.
    if (auto* room = TabrixRoomManager::Inst) room->TellOpponentThatIamInPlaying();
}

// Shared by both rebuilds, and works from the handler's own lists, so new lists must be stored
// before the call. An empty list means no change: the table's matching list is left alone, not
// emptied.
void ReConnectionHandler::UpdateBallPosBeforeResumePlaying() {
    auto* gpc = GamePlayController::Inst;
    if (!gpc) return;
    std::string why;
    const auto r = readRebuild(*gpc, listsOf(*this), why);
    if (!r) {
        Log::error("rejoin: " + why + "; the table is not rebuilt");
        return;
    }
    // The states cover pocketed balls too, so these are placed first and taken off the table
    // afterwards.
    for (const auto& b : r->balls)
        SetUserBallPos(b.ballName, b.position, b.rotation);
    if (!r->potted.empty()) {
        if (auto* rpm = RoomPlayingManager::Inst) rpm->ResetBallFirst();
        // The rebuild runs for the reply and again for the turn result, so the pocketed list
        // starts afresh each time.
        gpc->AllPotedBall_List.clear();
        for (Ball* ball : r->potted)
            RoomPlayingManager::TakePottedBall(*gpc, *ball);
    }
    if (!r->solids.empty()) {
        gpc->SolidBall_List = r->solids;
        gpc->UpdateSolidBallListToShow();
    }
    if (!r->stripes.empty()) {
        gpc->StripesBall_List = r->stripes;
        gpc->UpdateStripesBallListToShow();
    }
    // The names were already checked in readRebuild, so the raw list can be passed on.
    if (auto* nine = NineBallPoolGameController::Inst;
        nine && TabrixController::playsNineBall() && !UpdateAvailableBallList.empty())
        nine->UpdateAvailableBallList(UpdateAvailableBallList);
}

// The rotation is given as Euler angles. A name that is not on the table changes nothing.
void ReConnectionHandler::SetUserBallPos(const std::string& BallName, engine::Vector3 position,
                                         engine::Vector3 rotation) {
    auto* gpc = GamePlayController::Inst;
    if (!gpc) return;
    for (engine::GameObject* g : gpc->AllBallList) {
        if (!g || g->name() != BallName) continue;
        const engine::Quaternion q = engine::Quaternion::euler(rotation);
        if (auto* body = g->getComponent<engine::Rigidbody>()) {
            body->setPosition(position);
            body->setRotation(q);
            // A body keeps its speed when it is moved, so both velocities are zeroed to make the
            // ball rest where it was put.
            body->setVelocity({});
            body->setAngularVelocity({});
        } else {
            g->transform().setPosition(position);
            g->transform().setRotation(q);
        }
    }
}

// Works in three stages: lay the result over copies of the held state, check the whole, then store
// it and resume. A return before the storing stage leaves IsFromRJT and the held state as they
// were.
void ReConnectionHandler::PassTurnSetDataOnTableAndResumePlaying(const Json& data) {
    if (activeScene() != GlobalClass::Pool) return;
    if (!data.is_object()) {
        Log::error("rejoin: a turn result that is not an object; the rejoin stays open");
        return;
    }
    // Read first: a result that does not read leaves the rejoin open for the next one.
    auto text = [&](const char* key, std::string& out) {
        // An absent field leaves out untouched, so the value already held stands.
        if (const Json* v = JsonRead::field(data, key)) out = JsonRead::text(*v);
    };
    auto list = [&](const char* key, Json& out) {
        if (const Json* v = JsonRead::field(data, key)) out = *v;
    };
    // Starting from the held lists allows a partial result: one with just "turnId" and "allballs"
    // keeps the four name lists from before.
    Lists next = listsOf(*this);
    std::string turnId = currentTurnId, solidUser = SolidUserId, stripesUser = StripesUserId;
    text("turnId", turnId);
    list("allballs", next.all);
    list("potedballList", next.potted);
    list("solidballList", next.solids);
    list("stripesballList", next.stripes);
    list("availableballList", next.available);
    bool decided = IsBallDecidedFlag;
    // Just the exact text "true" counts as decided; other text turns the flag off, while an absent
    // field keeps it.
    if (const Json* v = JsonRead::field(data, "isballdecided")) decided = JsonRead::text(*v) == "true";
    text("solidballuserid", solidUser);
    text("stripesballuserid", stripesUser);
    auto* gpc = GamePlayController::Inst;
    std::string why;
    // Checks the merged lists, not just the ones the result brought, because the rebuild below
    // reads all of them.
    if (!gpc || !readRebuild(*gpc, next, why)) {
        Log::error("rejoin: the turn result " + (gpc ? why : std::string("came without a match table")) +
                   "; the rejoin stays open");
        return;
    }
    // Stored before the steps below, since setGroups and the rebuild read these members and not
    // the local copies.
    UpdatedAllBallPosList = std::move(next.all);
    UpdatedPotedBallList = std::move(next.potted);
    UpdatedSolidBallList = std::move(next.solids);
    UpdatedStripesBallList = std::move(next.stripes);
    UpdateAvailableBallList = std::move(next.available);
    currentTurnId = std::move(turnId);
    IsBallDecidedFlag = decided;
    SolidUserId = std::move(solidUser);
    StripesUserId = std::move(stripesUser);

    setGroups();
    if (CueBall::Inst) CueBall::Inst->ClearColliderListOfCue();
    UpdateBallPosBeforeResumePlaying();
    // If the turn belongs to this player's id, this client becomes the shooter, otherwise the
    // watcher. With no turn id known the role is left alone.
    if (!currentTurnId.empty()) SetMyTurnOnReconnection(currentTurnId == ownId());
    if (!TabrixController::playsNineBall()) CheckIfUserOn8ballOnReconnection();
    // Must follow the rebuild, as it copies the cue ball's new position.
    UpdateBallMovehandlerOnReconnection();

    // Closes the rejoin: from here TURNSTART is ignored by this handler, and with tableRebuilt_
    // cleared a second resume needs a new rebuild.
    if (TabrixController::Inst) TabrixController::Inst->IsFromRJT = false;
    tableRebuilt_ = false;
    CloseReconnectingScreen();
    if (Preloader::Inst) Preloader::Inst->stopPreLoader();
    if (auto* room = TabrixRoomManager::Inst) room->TellOpponentThatResumePlayingAfterReconnecting();
    Log::info("rejoin: resumed, turn of " + currentTurnId);
    // Raised last, so listeners find the turn set, the rejoin flag cleared and the overlay hidden.
    OnResumed.raise(data);
}

// Empty on purpose: the subscriber still reports the reply as handled, while the table waits for a
// turn result.
void ReConnectionHandler::SetBallPositionOnTurnStartAndResumePlaying(const Json& /*data*/) {}

void ReConnectionHandler::SetMyTurnOnReconnection(bool isMyTurn) {
    isThisMyTurnOnReconnection = isMyTurn;
    if (TabrixRoomManager::Inst) TabrixRoomManager::Inst->isServer = isMyTurn;
}

void ReConnectionHandler::CheckIfUserOn8ballOnReconnection() {
    // Nobody can be on the eight ball while the groups are open, so the check waits until they are
    // decided.
    if (auto* gpc = GamePlayController::Inst; gpc && gpc->IsBallDecided) gpc->CheckIfUserOn8ball();
}

void ReConnectionHandler::UpdateBallMovehandlerOnReconnection() {
    if (CueBallMoveHandler::Inst && CueBall::Inst)
        CueBallMoveHandler::Inst->transform().setPosition(CueBall::Inst->transform().position());
}

void ReConnectionHandler::OpenReconnectingScreen() {
    if (ErrorPopUp::Inst && ErrorPopUp::Inst->Txt_ErrorPanelMsg)
        ErrorPopUp::Inst->Txt_ErrorPanelMsg->setText("");
    // The overlay is shown and hidden by its scale, one or zero; its active state is not changed.
    if (auto* overlay = engine::GameObject::find(kReconnectingObject))
        overlay->transform().setLocalScale(engine::Vector3::one());
}

void ReConnectionHandler::CloseReconnectingScreen() {
    if (ErrorPopUp::Inst && ErrorPopUp::Inst->Txt_ErrorPanelMsg)
        ErrorPopUp::Inst->Txt_ErrorPanelMsg->setText("");
    if (auto* overlay = engine::GameObject::find(kReconnectingObject))
        overlay->transform().setLocalScale(engine::Vector3{});
}

// Does nothing once the rejoin has reached the room. Otherwise the loading screen is stopped
// first, even if the match scene turns out to be open, in which case no time-out is reported.
void ReConnectionHandler::CheckIfTableIsPresentOrNot() {
    if (IsRJTManged) return;
    if (Preloader::Inst) Preloader::Inst->stopPreLoader();
    if (activeScene() == GlobalClass::Pool) return;
    // Ends the rejoin, so that later turn events are no longer treated as part of it.
    if (TabrixController::Inst) TabrixController::Inst->IsFromRJT = false;
    Log::info("rejoin: the room was not rejoined in time; back to the lobby");
    if (auto* popup = ErrorPopUp::Inst) {
        popup->ShowErrorMsg("Alert", kTimedOutMessage);
        popup->PopUpType.clear();
        popup->SetBtnPosition(1);
    }
    OnRejoinTimedOut.raise();
}

} // namespace game
