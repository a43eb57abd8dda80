/*
 * Drives whole shots on the pool scene and records what the rules do in answer. A test calls
 * startMatch, then connectFakeBackend if it plays online, then shoot and one of the settle calls,
 * and last reads the judgements, footers and requests gathered on the way. Judgements arrive
 * through a subscription, requests through a transport that shares its log with the fixture, and
 * footers by polling while the waits run. The match controller lives in the persistent scene, so
 * its settings outlast the reload that gives a fresh table.
 */
#include "RulesFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/account/GS.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketHandler.h"
#include "game/backend/SocketTransport.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/UserController.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"

namespace rulestest {

using engine::Vector3;

namespace {

// Stands in for the socket: handlers passed to on() are dropped, so no reply ever comes back
// through it. The log is shared, so the requests stay readable after the transport is gone.
class RecordingTransport : public game::SocketTransport {
  public:
    explicit RecordingTransport(std::shared_ptr<RecordedRequests> log) : log_(std::move(log)) {}
    bool setUrl(const std::string&) override { return true; }
    void connect() override {}
    void markNotConnected() override {}
    void on(const std::string&, Handler) override {}
    void emit(const std::string& event, const platform::Json& payload) override {
        // Only "req" events are kept; anything else emitted is ignored and does not disturb the
        // counts.
        if (event == "req") log_->sent.push_back(payload);
    }
    void close() override {}
    [[nodiscard]] std::string sessionId() const override { return {}; }
    void clearSessionId() override {}

  private:
    std::shared_ptr<RecordedRequests> log_;
};

// Pockets the drops go to, one each.
const char* const kDropPockets[] = {"Goal_TopRight", "Goal_TopLeft", "Goal_BottomRight", "Goal_TopMiddle",
                                    "Goal_BottomMiddle"};

} // namespace

bool RulesFixture::ballLifted() const {
    // A ball being re-spotted waits high above the table while the search runs.
    for (const game::Ball* b : gpc().BallList) {
        const float y = b->transform().position().y;
        // Both bounds are exclusive: a ball at height 6 is not lifted, one at 15 is, and one at 20
        // or above is not counted as waiting.
        if (y > 10.0f && y < 20.0f) return true;
    }
    return false;
}

// Searches from the newest request back. The pointer refers into `sent`, so use it before another
// request is recorded, which may move the elements.
const platform::Json* RecordedRequests::last(const std::string& en) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
        if ((*it)["en"] == en) return &*it;
    return nullptr;
}

int RecordedRequests::count(const std::string& en) const {
    int n = 0;
    for (const auto& r : sent)
        n += r["en"] == en ? 1 : 0;
    return n;
}

void RulesFixture::SetUp() {
    PoolSceneFixture::SetUp();
    // The callback captures this fixture, so the id is kept for TearDown to end the subscription
    // before the fixture is destroyed.
    judgedSub_ = game::GamePlayController::OnShotJudged.subscribe(
        [this](const game::ShotJudgement& j) { judged_.push_back(j); });
}

void RulesFixture::TearDown() {
    game::GamePlayController::OnShotJudged.unsubscribe(judgedSub_);
    // The factory is static; emptying it keeps the next test from recording into this test's log.
    game::SocketHandler::TransportFactory = {};
    PoolSceneFixture::TearDown();
}

void RulesFixture::startMatch(game::GameMode mode, bool nine) {
    engine::Scene& keep = app().scenes().persistentScene();
    // A second call in the same test reuses the controller and only changes its settings.
    if (!table) table = keep.createObject("TabrixController")->addComponent<game::TabrixController>();
    table->_gameMode = mode;
    table->_tabrixSelectionType =
        nine ? game::TabrixSelectionType::NineBallPool : game::TabrixSelectionType::EightBallPool;
    // Mode and game are set before the reload, so the new scene starts with them. The records are
    // cleared after it, so nothing from the old table counts.
    reload();
    judged_.clear();
    footers_.clear();
    lastFooter_.clear();
}

void RulesFixture::connectFakeBackend() {
    if (!game::TabrixRoomManager::Inst)
        app()
            .scenes()
            .persistentScene()
            .createObject("TabrixRoomManager")
            ->addComponent<game::TabrixRoomManager>();
    backend = std::make_shared<RecordedRequests>();
    // The factory captures a copy of the shared pointer, not the fixture, so the log stays alive
    // as long as the factory or a transport holds it.
    auto log = backend;
    // Set before SocketHandler is added, so that the handler finds this factory from its start.
    game::SocketHandler::TransportFactory = [log] { return std::make_unique<RecordingTransport>(log); };
    engine::Scene& keep = app().scenes().persistentScene();
    engine::GameObject* services = keep.createObject("Backend");
    services->addComponent<game::SocketHandler>();
    services->addComponent<game::SocketEventManager>();
    auto* gs = services->addComponent<game::GS>();
    gs->_userData.Id = "me";
    gs->_opponentData.Id = "opp";
}

game::TabrixRoomManager& RulesFixture::room() const {
    return *game::TabrixRoomManager::Inst;
}

std::string RulesFixture::footerText() const {
    engine::GameObject* g = find("FooterInstruction");
    auto* t = g ? g->getComponent<engine::Text>() : nullptr;
    // A footer scaled to zero counts as hidden, and its leftover text is reported as empty.
    const bool shown = g && !(g->transform().localScale() == Vector3::zero());
    return t && shown ? t->text() : std::string{};
}

// Records changes only: "A", "A", "", "A" on successive calls gives two entries, since the empty
// text resets lastFooter_. A text that comes and goes between two calls is missed.
void RulesFixture::watchFooter() {
    const std::string now = footerText();
    if (!now.empty() && now != lastFooter_) footers_.push_back(now);
    lastFooter_ = now;
}

std::vector<std::string> RulesFixture::takeFooters() {
    watchFooter();
    auto out = std::move(footers_);
    // A moved-from vector has no promised content, hence the clear. lastFooter_ stays, so a text
    // still on show is not returned again next time.
    footers_.clear();
    return out;
}

void RulesFixture::shoot(int firstBall, const std::vector<int>& drops, float power) {
    watchFooter();
    if (firstBall == -1) {
        place("CueBall", -7.9f, -4.7f);
        aimAt(pocket("Goal_BottomLeft"));
    } else {
        place("CueBall", -6.0f, -1.0f);
        if (firstBall > 0) {
            place(std::to_string(firstBall), -3.5f, -1.0f);
            aimAt(positionOf(std::to_string(firstBall)));
        } else {
            aim({-1, 0, 0});
        }
    }
    strike(power);
    // Until the cue ball's first contact the other balls are triggers; drop them after it.
    runUntil([&] { return !cue().CueBallColliderObjs.empty(); }, 3.0);
    for (std::size_t i = 0; i < drops.size(); ++i) {
        // The pockets are used in turn, so a sixth drop shares the first one's. Goal_BottomLeft is
        // not among them; it is where the cue ball is aimed when firstBall is -1.
        const Vector3 g = pocket(kDropPockets[i % 5]);
        place(std::to_string(drops[i]), g.x, g.z);
    }
    frames(1);
    watchFooter();
}

bool RulesFixture::settleTable(double maxSeconds, bool shotJudged) {
    // Polled until everything holds at once, as a resting table may still have a re-spot or a new
    // cue ball pending. Each poll also samples the footer, so short notices during the wait are
    // caught.
    auto ready = [this, shotJudged] {
        watchFooter();
        const auto& g = gpc();
        const auto* users = game::UserController::Inst;
        return tableAtRest() && !g.CanRePos8BallOnTable && !g.CanRePos9BallOnTable && !g.IsFinalBallPoted &&
               !cue().canCreateNewBall && !cue().IsCueBallTriggerGoal &&
               !(shotJudged && users && users->IsHitCue) && !gpc().isInvoking("CheckCueBallPoted") &&
               !ballLifted();
    };
    if (!runUntil(ready, maxSeconds)) return false;
    runFor(0.3); // the short waits of the rules (re-spot settling, ball-in-hand notice)
    watchFooter();
    return true;
}

bool RulesFixture::settle(double maxSeconds) {
    // Counted on entry, so in practice the shot must be judged after this call begins; an earlier
    // judgement does not end the wait.
    const int before = judgedShots();
    const bool practice = table == nullptr || table->_gameMode != game::GameMode::Cash;
    if (practice && !runUntil(
                        [&] {
                            watchFooter();
                            return judgedShots() > before;
                        },
                        maxSeconds))
        return false;
    // The limit applies to each wait separately: with 30 seconds a practice shot may take up to
    // about 60. A Cash match skips the first wait and relies on the IsHitCue check in settleTable.
    return settleTable(maxSeconds);
}

bool RulesFixture::onTable(int n) const {
    const auto& list = gpc().AllPotedBall_List;
    const game::Ball* b = &ball(n);
    // Either record is enough to call the ball potted: its place in the pot list or its own flag.
    return std::find(list.begin(), list.end(), b) == list.end() && !b->IsBallPoted;
}

} // namespace rulestest
