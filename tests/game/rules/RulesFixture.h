#pragma once
// The real "Pool" scene with the match rules running: practice or an online match, eight-ball or
// nine-ball. Shots are real strikes; the balls a case needs potted are dropped over a pocket hole
// once the cue ball has made its first contact, and then run the real pocket path and report.
#include "game/PoolSceneFixture.h"

#include "game/core/GameMode.h"
#include "game/rules/GamePlayController.h"
#include "platform/json/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace game {
class SocketTransport;
class TabrixController;
class TabrixRoomManager;
} // namespace game

namespace rulestest {

/// The backend as the rules see it: every request sent, nothing answered.
struct RecordedRequests {
    std::vector<platform::Json> sent;
    /// The last request with code `en`, or null.
    [[nodiscard]] const platform::Json* last(const std::string& en) const;
    [[nodiscard]] int count(const std::string& en) const;
};

class RulesFixture : public pooltest::PoolSceneFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// A fresh table for `mode` and the game (nine-ball when `nine`).
    void startMatch(game::GameMode mode, bool nine);
    /// Online only: a backend that records requests and the two players' account ids.
    void connectFakeBackend();

    /// One shot: the cue ball from (-6, -1) at ball `firstBall` put at (-3.5, -1) (0: at the head
    /// cushion, no ball; -1: into the bottom-left pocket), then `drops` go down after the first
    /// contact. Returns once the cue ball has made that contact and the drops are placed.
    void shoot(int firstBall, const std::vector<int>& drops, float power = 0.15f);
    /// Runs until the shot is judged (practice) or the table rests with every repair done.
    bool settle(double maxSeconds = 30.0);
    /// Runs until the table is at rest and no repair of the rules is pending (and, unless
    /// `shotJudged` is false, the shot was judged).
    bool settleTable(double maxSeconds = 30.0, bool shotJudged = true);

    [[nodiscard]] game::TabrixRoomManager& room() const;
    [[nodiscard]] std::string footerText() const;
    /// Every footer text shown since the last call.
    std::vector<std::string> takeFooters();
    [[nodiscard]] int judgedShots() const { return static_cast<int>(judged_.size()); }
    [[nodiscard]] const game::ShotJudgement& lastJudged() const { return judged_.back(); }
    /// Every object ball number still in play on the table (not potted).
    [[nodiscard]] bool onTable(int n) const;

    game::TabrixController* table = nullptr;
    std::shared_ptr<RecordedRequests> backend;

  private:
    void watchFooter();
    [[nodiscard]] bool ballLifted() const;
    std::vector<game::ShotJudgement> judged_;
    std::vector<std::string> footers_;
    std::string lastFooter_;
    std::uint64_t judgedSub_ = 0;
};

} // namespace rulestest
