#include "ShotReport.h"

#include "GameProbe.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/rules/GamePlayController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"

#include <cmath>

namespace sim {

using nlohmann::ordered_json;

double rounded(double v) {
    const double r = std::round(v * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r; // no "-0"
}

namespace {

ordered_json pointJson(engine::Vector3 p) {
    return ordered_json::array({rounded(p.x), rounded(p.z)});
}

ordered_json ownerJson(std::optional<int> owner) {
    return owner ? ordered_json(*owner) : ordered_json(nullptr);
}

} // namespace

void ShotReport::begin(int shotNumber) {
    shot_ = shotNumber;
    moved_ = false;
    guide_ = {};
    firstContact_.reset();
    potted_.clear();
    // The per-shot list was emptied when the last shot was judged; count from what it holds now.
    auto* gpc = game::GamePlayController::Inst;
    seenPotted_ = gpc ? gpc->LastCollectedBall_List.size() : 0;
    cuePotted_ = false;
    wrongBall_ = false;
    contactsBefore_ = game::CueBall::Inst ? game::CueBall::Inst->CueBallColliderObjs.size() : 0;
}

void ShotReport::struck(bool moved, const AimGuide& guide) {
    moved_ = moved;
    guide_ = guide;
}

void ShotReport::poll() {
    pollFooter();
    auto* gpc = game::GamePlayController::Inst;
    auto* cue = game::CueBall::Inst;
    if (!gpc || !moved_) return;
    if (!firstContact_ && cue) {
        // The first ball among this shot's contacts, as the rules' first-ball check reads it.
        const auto& contacts = cue->CueBallColliderObjs;
        if (contacts.size() < contactsBefore_) contactsBefore_ = 0;
        for (std::size_t i = contactsBefore_; i < contacts.size() && !firstContact_; ++i)
            if (contacts[i] && contacts[i]->tagContains("ball")) firstContact_ = contacts[i]->name();
    }
    const auto& list = gpc->LastCollectedBall_List;
    if (list.size() < seenPotted_) seenPotted_ = 0; // judged and emptied
    for (; seenPotted_ < list.size(); ++seenPotted_)
        if (list[seenPotted_]) potted_.push_back(list[seenPotted_]->gameObject().name());
    if (!gpc->CueBall_List.empty() || (cue && cue->IsCueBallPoted)) cuePotted_ = true;
    if (gpc->IsHitedWrongBall) wrongBall_ = true;
}

void ShotReport::pollFooter() {
    auto* pic = game::PlayingInstructionController::Inst;
    engine::GameObject* footer = pic ? pic->FooterInstruction : nullptr;
    const auto* text = footer ? footer->getComponent<engine::Text>() : nullptr;
    if (!text) return;
    const bool shown =
        !(footer->transform().localScale() == engine::Vector3::zero()) && !text->text().empty();
    // A text counts once per showing: when it appears, or when another replaces it.
    if (shown && (!footerShown_ || text->text() != lastFooter_)) footer_.push_back(text->text());
    footerShown_ = shown;
    lastFooter_ = shown ? text->text() : std::string{};
}

ordered_json ShotReport::ballsOnTable() {
    ordered_json balls = ordered_json::object();
    auto* gpc = game::GamePlayController::Inst;
    auto* cue = game::CueBall::Inst;
    // A cue ball in the hand is not on the table until it is put down.
    const bool held = game::CueBallMoveHandler::Inst && game::CueBallMoveHandler::Inst->IsBallDragging;
    if (cue && !cue->IsCueBallPoted && !cue->IsCueBallOnGrill && !held)
        balls["CueBall"] = pointJson(cue->transform().position());
    if (gpc)
        for (const game::Ball* b : gpc->BallList)
            if (b && !b->IsBallPoted && b->gameObject().activeInHierarchy())
                balls[b->gameObject().name()] = pointJson(b->transform().position());
    return balls;
}

ordered_json ShotReport::line(bool ballInHand) {
    ordered_json j;
    j["shot"] = shot_;
    j["struck"] = moved_;
    j["firstContact"] = firstContact_ ? ordered_json(*firstContact_) : ordered_json(nullptr);
    j["potted"] = potted_;
    j["cuePotted"] = cuePotted_;
    j["wrongBall"] = wrongBall_;
    j["ballInHand"] = ballInHand;
    j["turnCount"] = probe::turnCount();
    j["groups"] = {{"solid", ownerJson(probe::groupOwner(true))},
                   {"stripes", ownerJson(probe::groupOwner(false))}};
    j["footer"] = footer_;
    j["balls"] = ballsOnTable();
    // What the aim guide showed when the stick was released: the strike follows it.
    j["guide"] = {{"met", guide_.met.empty() ? ordered_json(nullptr) : ordered_json(guide_.met)},
                  {"ghost", pointJson(guide_.ghost)}};
    footer_.clear();
    return j;
}

} // namespace sim
