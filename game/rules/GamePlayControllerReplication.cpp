// The shot's replication: the shooter streams snapshots of its moving table, the watcher queues
// them and plays them back on its own physics, a fixed number of snapshots behind.
#include "game/rules/GamePlayController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/rules/MatchFacts.h"
#include "game/rules/MatchRoom.h"
#include "game/rules/MatchTable.h"
#include "game/rules/ShotControls.h"
#include "game/table/BallMotion.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vector3;

namespace {

bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool rejoined() {
    return match_facts::rejoining();
}

} // namespace

bool GamePlayController::IsTableAtRest() const {
    return IsAllBallStable() && !IsCueBallOnGrill && !IsAnyBallOnPotAnimation() &&
           !match_table::cueBallInPocketMouth();
}

std::vector<Vector3> GamePlayController::BuildSnapshot() const {
    std::vector<Vector3> out;
    out.reserve(AllBallList.size() * 3);
    for (const engine::GameObject* g : AllBallList) {
        const auto* body = g ? g->getComponent<engine::Rigidbody>() : nullptr;
        out.push_back(g ? g->transform().position() : Vector3{});
        out.push_back(body ? body->velocity() : Vector3{});
        out.push_back(body ? body->angularVelocity() : Vector3{});
    }
    return out;
}

bool GamePlayController::IsRestingSnapshot(const std::vector<Vector3>& snapshot) {
    for (std::size_t i = 1; i < snapshot.size(); i += 3)
        if (snapshot[i].length() > kRestSpeed) return false;
    return true;
}

void GamePlayController::sendData() {
    if (!match_facts::isCash()) return;
    if (match_room::inRoom()) match_room::sendBallValues(BuildSnapshot());
}

void GamePlayController::fixedUpdate() {
    const bool shooter = match_facts::holdsTurn();
    if (match_facts::isCash() && shooter) {
        if (!IsTableAtRest()) {
            if (a == 1 && canRun) sendData();
            a = (a + 1) % kSnapshotSteps;
        } else if (match_room::dataSent() && canRun && !finalSnapshotSent) {
            // The resting table ends the stream: the watcher replays a shot of any length at once
            // and reports its own rest, instead of waiting for a tenth snapshot that never comes.
            finalSnapshotSent = true;
            sendData();
        }
    }
    shotOpponentTurn();
}

void GamePlayController::BallSyncronizationForOpponent(std::vector<Vector3> snapshot) {
    if (snapshot.size() != AllBallList.size() * 3) {
        platform::Log::error("GamePlayController: a ball snapshot of " + std::to_string(snapshot.size()) +
                             " vectors for " + std::to_string(AllBallList.size()) + " balls; ignored");
        return;
    }
    for (const Vector3& v : snapshot)
        if (!finite(v)) {
            platform::Log::error("GamePlayController: a ball snapshot with a non-finite value; ignored");
            return;
        }
    const bool resting = IsRestingSnapshot(snapshot);
    multiplayerDataArray.push_back(std::move(snapshot));
    ++counterFixPositionMulti;
    // A full buffer starts the playback, and starts it again after the queue ran dry (snapshots
    // held up on the way); the resting table starts it at once, so a short shot plays too.
    if (!startMovement &&
        (multiplayerDataArray.size() >= static_cast<std::size_t>(std::max(1, PlaybackBuffer)) || resting))
        startPlayback();
}

void GamePlayController::startPlayback() {
    shot_controls::hideBallInHand();
    startMovement = true;
    opponentShotStart = true;
    shot_controls::resetStick();
}

void GamePlayController::shotOpponentTurn() {
    if (!startMovement) return;
    if (fixedCounter == 1) {
        if (multiplayerDataArray.empty()) {
            startMovement = false;
        } else {
            // Snapshots that came in a burst would keep the replay behind for the rest of the
            // shot: it skips ahead to the buffer's length instead.
            const std::size_t keep = static_cast<std::size_t>(std::max(1, PlaybackBuffer));
            if (multiplayerDataArray.size() > keep + 1)
                multiplayerDataArray.erase(multiplayerDataArray.begin(),
                                           multiplayerDataArray.end() - static_cast<std::ptrdiff_t>(keep));
            std::vector<Vector3> next = std::move(multiplayerDataArray.front());
            multiplayerDataArray.erase(multiplayerDataArray.begin());
            const bool shooter = match_facts::holdsTurn();
            if (!rejoined() && !shooter) applySnapshot(next);
        }
    }
    fixedCounter = (fixedCounter + 1) % kSnapshotSteps;
}

void GamePlayController::applySnapshot(const std::vector<Vector3>& snapshot) {
    LastSnapshotCorrection = 0;
    for (std::size_t i = 0; i < AllBallList.size() && 3 * i + 2 < snapshot.size(); ++i) {
        engine::GameObject* g = AllBallList[i];
        if (!g) continue;
        // A ball that dropped into a pocket here stays in it: the shooter's table decides the
        // pots through its table report, not through a later snapshot.
        if (match_table::onItsWayDown(*g)) continue;
        auto* body = g->getComponent<engine::Rigidbody>();
        if (!body || body->isKinematic()) continue;
        const Vector3 d = snapshot[3 * i] - g->transform().position();
        LastSnapshotCorrection = std::max(LastSnapshotCorrection, std::sqrt(d.x * d.x + d.z * d.z));
        body->setVelocity(snapshot[3 * i + 1]);
        body->setAngularVelocity(snapshot[3 * i + 2]);
        body->setPosition(snapshot[3 * i]);
    }
}

} // namespace game
