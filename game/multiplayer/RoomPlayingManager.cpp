#include "game/multiplayer/RoomPlayingManager.h"

#include "engine/app/Application.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/backend/SendRequest.h"
#include "game/core/BallInfo.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/RoomAccount.h"
#include "game/multiplayer/RoomMatch.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"
#include "game/table/PotedBall.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

using platform::Json;
using platform::JsonRead;

namespace game {

namespace {

using platform::Log;

constexpr const char* kCheckIsOpponentReady = "CheckIsOpponentReady";

// The room manager lives for the whole run; a match screen started without it (tools, tests)
// brings one along, as the practice turns go through it.
TabrixRoomManager* roomManager() {
    if (TabrixRoomManager::Inst) return TabrixRoomManager::Inst;
    auto* app = engine::Application::currentOrNull();
    if (!app) return nullptr;
    return app->scenes()
        .persistentScene()
        .createObject("TabrixRoomManager")
        ->addComponent<TabrixRoomManager>();
}

bool rejoined() {
    return TabrixController::Inst && TabrixController::Inst->IsFromRJT;
}

std::optional<float> coordinate(const Json& entry, const char* key) {
    const Json* v = JsonRead::field(entry, key);
    if (!v) return std::nullopt;
    const auto f = JsonRead::toFloat(*v);
    if (!f || !std::isfinite(*f)) return std::nullopt;
    return f;
}

engine::GameObject* ballNamed(const GamePlayController& gpc, const std::string& name) {
    for (engine::GameObject* g : gpc.AllBallList)
        if (g && g->name() == name) return g;
    return nullptr;
}

// A list of ball names of the report: every name an object ball of the match, at most one each.
std::optional<std::vector<std::string>> objectBallNames(const GamePlayController& gpc, const Json& data,
                                                        const char* key, std::string& why) {
    std::vector<std::string> out;
    const Json* list = JsonRead::field(data, key);
    if (!list) return out;
    if (!list->is_array() || list->size() > gpc.BallList.size()) {
        why = std::string("\"") + key + "\" is not a list of at most " + std::to_string(gpc.BallList.size()) +
              " balls";
        return std::nullopt;
    }
    for (const Json& e : *list) {
        const std::string name = JsonRead::text(e);
        engine::GameObject* g = ballNamed(gpc, name);
        if (!e.is_string() || !g || !g->getComponent<Ball>() ||
            std::find(out.begin(), out.end(), name) != out.end()) {
            why =
                std::string("\"") + key + "\" names \"" + name + "\", not an object ball of this table once";
            return std::nullopt;
        }
        out.push_back(name);
    }
    return out;
}

// A ball the shooter's table has on the cloth while this one dropped it (or is dropping it):
// its pocket run ends and it plays on where the report puts it.
void putBackOnTable(Ball& ball) {
    if (!(ball.IsBallPoted || ball.IsBallSendForMovement || ball.IsPotAnimationRunning)) return;
    ball.IsBallPoted = false;
    ball.IsBallOnGrill = false;
    ball.IsBallTouch_Turn = false;
    ball.IsBallTouch_End = false;
    ball.IsBallTouch_Bottom = false;
    ball.IsPotAnimationRunning = false;
    ball.ResetPotedAnimationVariables();
    if (ball.body) {
        ball.body->setIsKinematic(false);
        ball.body->setUseGravity(false);
        ball.body->setConstraints(engine::kFreezePositionY);
        ball.body->setVelocity({});
        ball.body->setAngularVelocity({});
    }
    ball.setVisible(true);
    ball.setTrigger(false);
}

// The shooter's table report always has its cue ball on the cloth: one this table dropped (or
// holds in a pocket mouth) comes back as a new cue ball would, where the report puts it.
void putCueBallBackOnTable(GamePlayController& gpc) {
    CueBall* cue = CueBall::Inst;
    if (!cue || !(cue->IsCueBallPoted || cue->IsCueBallTriggerGoal || cue->IsCueBallPotAnimationRunning ||
                  gpc.IsCueBallOnGrill || cue->canCreateNewBall))
        return;
    cue->ClearPotState();
    cue->canCreateNewBall = false;
    if (PotedBall::Inst) PotedBall::Inst->StopCueBallOnGrill();
    gpc.IsCueBallOnGrill = false;
    if (cue->body) {
        cue->body->setIsKinematic(false);
        cue->body->setVelocity({});
        cue->body->setAngularVelocity({});
    }
}

} // namespace

void RoomPlayingManager::onEnable() {
    replies_.push_back(BackendReplies::subscribe("TURNPASS", [this](const BackendReplies::Reply& r) {
        if (TabrixController::Inst && TabrixController::Inst->IsFromRJT)
            return ReConnectionHandler::TakeTurnPassWhileRejoining(r);
        CheckAndMatchBallPositions(r.data);
        return BackendReplies::Result::handled("RoomPlayingManager.CheckAndMatchBallPositions");
    }));
}

void RoomPlayingManager::onDisable() {
    replies_.clear();
}

// --- Match start ------------------------------------------------------------------------------

void RoomPlayingManager::start() {
    // Without a table controller no match was set up: a bare table takes no turns.
    if (!TabrixController::Inst || TabrixController::Inst->IsFromRJT) return;
    auto* room = roomManager();
    if (!room) return;
    if (TabrixController::currentMode() == GameMode::Cash) {
        room->IamInPlaying = true;
        room->TellOpponentThatIamInPlaying();
        invokeRepeating(kCheckIsOpponentReady, 1.0f, 1.0f, [this] { CheckIsOpponentReady(); });
        return;
    }
    // Practice: the single player holds every turn.
    room->SetMyTurn(GamePlayController::Inst && GamePlayController::Inst->IsCueBallMovable);
}

void RoomPlayingManager::CheckIsOpponentReady() {
    auto* room = TabrixRoomManager::Inst;
    if (!room) return;
    if (room->WhenOpponentLeft) {
        takeFirstTurn();
        cancelInvoke(kCheckIsOpponentReady);
        return;
    }
    if (room->IamInPlaying && room->OpponentInPlaying &&
        (TabrixController::currentMode() == GameMode::Cash)) {
        if (room->IsRoomOwner) takeFirstTurn();
        cancelInvoke(kCheckIsOpponentReady);
    }
}

void RoomPlayingManager::takeFirstTurn() {
    auto* room = TabrixRoomManager::Inst;
    auto* gpc = GamePlayController::Inst;
    if (!room || !gpc) return;
    opponentBallsStoped = true;
    const bool inHand = gpc->IsCueBallMovable;
    room->TellOponentSetMyTurn(inHand);
    room->SetMyTurn(inHand);
    gpc->ShareTableDataToOurServer(room_account::ownId(), "first turn");
}

// --- Rest detection ---------------------------------------------------------------------------

void RoomPlayingManager::update() {
    auto* gpc = GamePlayController::Inst;
    auto* room = TabrixRoomManager::Inst;
    if (!gpc || !room || !(TabrixController::currentMode() == GameMode::Cash)) return;
    const bool atRest = gpc->IsTableAtRest();

    // The opponent is away: the shooter decides on its own table.
    if (atRest && room->WhenOpponentLeft && room->isServer && gpc->IsTurnTaken) {
        gpc->TurnManagementWhenOpponentLeft();
        // The shot is decided: nothing waits on the absent watcher's rest any more.
        room->dataSent = false;
    }

    // Watcher: its replay came to rest (with every snapshot of the shot played).
    if (gpc->opponentShotStart) {
        ++updatesCount;
        const bool drained = gpc->multiplayerDataArray.empty() && !gpc->startMovement;
        drainedFrames = drained ? drainedFrames + 1 : 0;
        if (updatesCount > kWatcherRestFrames && gpc->multiplayerDataArray.empty() &&
            (atRest || drainedFrames > kWatcherGiveUpFrames)) {
            if (!atRest)
                Log::info(
                    "RoomPlayingManager: this table did not settle after the replay; reporting it at rest");
            drainedFrames = 0;
            gpc->opponentShotStart = false;
            if (!rejoined()) {
                sendRestReports();
                room->TellOpponentBallStoped();
                SendRequest(&SocketEventManager::BALLSTABLE);
            }
            updatesCount = 0;
        }
    }

    // Shooter: the final table once both sides are at rest.
    updateCount = (updateCount + 1) % kShooterRestPeriod;
    if (updateCount != 0 || !opponentBallsStoped || !atRest) return;
    // A decision put off by the rules (the cue ball was still in a pocket mouth) is taken now.
    if (room->isServer && room->dataSent && room_match::shotTaken())
        gpc->TurnManagement("When Opponent Ball Stoped And Turn Pass");
    if (!room->dataSent) return;
    gpc->ballsInMovement = false;
    gpc->canRun = false;
    room->dataSent = false;
    gpc->a = 2;
    sendRestReports();
}

void RoomPlayingManager::sendRestReports() {
    auto* gpc = GamePlayController::Inst;
    if (!gpc || !CanSendRequest()) return;
    const Json report = gpc->BuildTableReport("");
    const Json& d = report.is_object() && report.contains("data") ? report["data"] : Json::object();
    auto list = [&d](const char* key) { return d.contains(key) ? d[key] : Json::array(); };
    SendRequest(&SocketEventManager::FINALBALLSPOS, list("finalballposlist"));
    SendRequest(&SocketEventManager::POTEDBALL, list("potedballList"));
    SendRequest(&SocketEventManager::STRIPSBALL, list("stripesballList"));
    SendRequest(&SocketEventManager::SOLIDBALL, list("solidballList"));
}

void RoomPlayingManager::ResetVariables() {
    updateCount = 0;
    updatesCount = 0;
    drainedFrames = 0;
    opponentBallsStoped = false;
}

void RoomPlayingManager::ShotMyTurn() {
    auto* room = TabrixRoomManager::Inst;
    if (room) {
        room->TellOpponentShotTaken();
        room->dataSent = true;
    }
    if (auto* gpc = GamePlayController::Inst) gpc->finalSnapshotSent = false;
    opponentBallsStoped = false;
}

// --- The shooter's table report ---------------------------------------------------------------

std::optional<RoomPlayingManager::BallEntry> RoomPlayingManager::ReadBallEntry(const Json& entry,
                                                                               std::string& why) {
    if (!entry.is_object()) {
        why = "a ball state that is not an object";
        return std::nullopt;
    }
    const Json* name = JsonRead::field(entry, "ballName");
    if (!name || !name->is_string()) {
        why = "a ball state without \"ballName\"";
        return std::nullopt;
    }
    BallEntry out;
    out.ballName = JsonRead::text(*name);
    const auto x = coordinate(entry, "x"), y = coordinate(entry, "y"), z = coordinate(entry, "z");
    if (!x || !y || !z) {
        why = "ball \"" + out.ballName + "\" lacks a finite \"x\", \"y\" or \"z\"";
        return std::nullopt;
    }
    out.position = {*x, *y, *z};
    // The rotation is not applied; a missing one reads as none.
    const auto rx = coordinate(entry, "rotx"), ry = coordinate(entry, "roty"), rz = coordinate(entry, "rotz");
    out.rotation = {rx.value_or(0.0f), ry.value_or(0.0f), rz.value_or(0.0f)};
    return out;
}

void RoomPlayingManager::CheckAndMatchBallPositions(const Json& data) {
    auto* gpc = GamePlayController::Inst;
    if (!gpc) return;
    // Read all of it first: a report that does not read moves nothing.
    std::string why;
    std::vector<BallEntry> balls;
    const Json* all = JsonRead::field(data, "allballs");
    if (all && (!all->is_array() || all->size() > gpc->AllBallList.size()))
        why = "\"allballs\" is not a list of at most " + std::to_string(gpc->AllBallList.size()) + " balls";
    if (all && why.empty())
        for (const Json& e : *all) {
            auto entry = ReadBallEntry(e, why);
            if (!entry) break;
            if (!ballNamed(*gpc, entry->ballName)) {
                why = "\"allballs\" names \"" + entry->ballName + "\", not a ball of this table";
                break;
            }
            balls.push_back(std::move(*entry));
        }
    std::optional<std::vector<std::string>> potted, available;
    if (why.empty()) potted = objectBallNames(*gpc, data, "potedballList", why);
    if (why.empty()) available = objectBallNames(*gpc, data, "availableballList", why);
    if (!why.empty()) {
        Log::error("RoomPlayingManager: the table report " + why + "; nothing adopted");
        return;
    }

    auto listed = [](const std::vector<std::string>& names, const Ball& b) {
        return std::find(names.begin(), names.end(), b.gameObject().name()) != names.end();
    };
    // The shooter's pots stand as it sent them, an empty list too (no ball potted yet): keeping
    // this table's own pots then would leave the two tables' books apart for the whole match.
    const bool hasPots = JsonRead::field(data, "potedballList") != nullptr;
    if (!TabrixController::playsNineBall() && hasPots)
        for (Ball* b : gpc->BallList)
            if (b && !listed(*potted, *b)) putBackOnTable(*b);
    if (TabrixController::playsNineBall())
        for (Ball* b : gpc->BallList)
            if (b && listed(*available, *b)) {
                putBackOnTable(*b);
                // Off the books too: a ball back in play that drops again is potted once, and
                // this table's next report names it once.
                std::erase(gpc->AllPotedBall_List, b);
            }
    if (std::any_of(balls.begin(), balls.end(), [](const BallEntry& b) { return b.ballName == "CueBall"; }))
        putCueBallBackOnTable(*gpc);
    for (const BallEntry& b : balls)
        UpdateUserBallPositions(b.ballName, b.position, b.rotation);
    // The hand-over may have come first and put the ball-in-hand target on this table's own cue
    // ball: it follows the cue ball to where the report puts it, or a press on the cue ball misses.
    room_match::handFollowsCueBall();
    if (!TabrixController::playsNineBall() && hasPots) {
        ResetBallFirst();
        for (const std::string& name : *potted) {
            engine::GameObject* g = ballNamed(*gpc, name);
            if (Ball* ball = g ? g->getComponent<Ball>() : nullptr) TakePottedBall(*gpc, *ball);
        }
        // The groups' books follow the shooter's pots, so that this table judges its own next
        // shot from the same table.
        gpc->SolidBall_List.clear();
        gpc->StripesBall_List.clear();
        for (Ball* ball : gpc->BallList) {
            if (!ball || ball->IsBallPoted) continue;
            if (isSolid(ball->number())) gpc->SolidBall_List.push_back(ball);
            if (isStripe(ball->number())) gpc->StripesBall_List.push_back(ball);
        }
    }
    if (TabrixController::playsNineBall() && !available->empty())
        room_match::updateAvailableBalls(data["availableballList"]);
    OnTableAdopted.raise(data);
}

void RoomPlayingManager::UpdateUserBallPositions(const std::string& BallName, engine::Vector3 position,
                                                 engine::Vector3 /*rotation*/) {
    auto* gpc = GamePlayController::Inst;
    if (!gpc) return;
    for (engine::GameObject* g : gpc->AllBallList) {
        if (!g || g->name() != BallName) continue;
        if (auto* body = g->getComponent<engine::Rigidbody>())
            body->setPosition(position);
        else
            g->transform().setPosition(position);
    }
}

void RoomPlayingManager::TakePottedBall(GamePlayController& gpc, Ball& ball) {
    gpc.AllPotedBall_List.push_back(&ball);
    ball.IsBallPoted = true;
    if (ball.body) ball.body->setIsKinematic(true);
    ball.IsBallTouch_End = true;
    ball.IsBallOnGrill = true;
    ball.IsBallTouch_Turn = true;
}

void RoomPlayingManager::ResetBallFirst() {
    auto* gpc = GamePlayController::Inst;
    if (!gpc) return;
    gpc->AllPotedBall_List.clear();
    for (engine::GameObject* g : gpc->AllBallList) {
        Ball* ball = g ? g->getComponent<Ball>() : nullptr;
        if (!ball) continue;
        ball->IsBallPoted = false;
        ball->IsBallTouch_End = false;
        ball->IsBallOnGrill = false;
        ball->IsBallTouch_Turn = false;
        if (ball->body) ball->body->setIsKinematic(false);
    }
}

} // namespace game
