#include "game/rules/PracticeBot.h"

#include "engine/app/Application.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/BallInfo.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/MatchFacts.h"
#include "game/rules/MatchTable.h"
#include "game/rules/ShotControls.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using engine::Vector3;

namespace {

constexpr float kDiameter = 2 * PracticeBot::kRadius;
// Speed a rolling ball loses per unit of travel (the cloth's drag), and the share of the impact
// speed an object ball takes from a cue-ball hit.
constexpr float kLossPerUnit = 0.6f;
constexpr float kObjectShare = 0.7f;
constexpr float kStrikePerPower = 40.0f;
// A cut thinner than this (cosine of the angle between the cue ball's travel and the object ball's
// line) is not tried.
constexpr float kMinCutCos = 0.35f;
// Speed left on the object ball when it reaches the pocket, so that it drops rather than stops.
constexpr float kArrivalSpeed = 1.5f;

Vector3 flat(Vector3 v) {
    return {v.x, 0, v.z};
}

float distXZ(Vector3 a, Vector3 b) {
    return flat(b - a).length();
}

float distToSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = flat(b - a), ap = flat(p - a);
    const float len2 = Vector3::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(Vector3::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return flat(p - (a + ab * t)).length();
}

bool onTable(Vector3 p, bool breakArea) {
    const float maxX = breakArea ? PracticeBot::kBreakMaxX : PracticeBot::kMaxX;
    return p.x >= PracticeBot::kMinX && p.x <= maxX && p.z >= PracticeBot::kMinZ && p.z <= PracticeBot::kMaxZ;
}

// No ball other than `skip` lies within a ball's width of the path from a to b.
bool pathClear(const BotTable& t, Vector3 a, Vector3 b, const std::string& skip) {
    for (const auto& ball : t.balls) {
        if (ball.name == skip) continue;
        if (distToSegment(ball.position, a, b) < kDiameter * 0.98f) return false;
    }
    return true;
}

// A cue ball running past a pocket mouth this close drops in.
constexpr float kMouthClearance = 1.0f;

// The cue ball's path from a to b passes no pocket mouth.
bool clearOfPockets(const BotTable& t, Vector3 a, Vector3 b) {
    for (const Vector3& pk : t.pockets)
        if (distToSegment(pk, a, b) < kMouthClearance) return false;
    return true;
}

const BotTable::BallOnTable* ballNamed(const BotTable& t, const std::string& name) {
    for (const auto& b : t.balls)
        if (b.name == name) return &b;
    return nullptr;
}

bool isMiddlePocket(Vector3 pocket) {
    return std::fabs(pocket.x - 0.335f) < 1.0f;
}

void collectPockets(engine::GameObject& g, std::vector<Vector3>& out) {
    if (g.name().find("Goal") != std::string::npos && g.getComponent<engine::Collider>())
        out.push_back(g.transform().position());
    for (std::size_t i = 0; i < g.childCount(); ++i)
        if (engine::GameObject* c = g.child(i)) collectPockets(*c, out);
}

} // namespace

float PracticeBot::powerFor(float toBall, float toPocket) {
    const float atObject = kLossPerUnit * toPocket + kArrivalSpeed;
    const float atHit = atObject / kObjectShare;
    const float atStrike = atHit + kLossPerUnit * toBall;
    return std::clamp(atStrike / kStrikePerPower, 0.08f, 0.7f);
}

std::size_t PracticeBot::nextPick(const std::vector<std::string>& keys) {
    // The same table again means the last choice failed: take the one after it.
    std::size_t i = 0;
    if (repeats_ > 0) {
        const auto at = std::find(keys.begin(), keys.end(), lastPick_);
        i = at == keys.end() ? 0 : static_cast<std::size_t>(at - keys.begin() + 1) % keys.size();
    }
    lastPick_ = keys[i];
    return i;
}

float PracticeBot::jitter() {
    return std::uniform_real_distribution<float>(0.0f, 0.05f)(rng_);
}

bool PracticeBot::spotFree(const BotTable& t, Vector3 p) const {
    if (!onTable(p, t.breakArea)) return false;
    for (const auto& b : t.balls)
        if (distXZ(b.position, p) < kDiameter + 0.05f) return false;
    // Not at a pocket mouth: the drop would be refused or the ball would fall in.
    for (const Vector3& pk : t.pockets)
        if (distXZ(pk, p) < kMouthClearance + 0.1f) return false;
    return true;
}

std::vector<PracticeBot::Pot> PracticeBot::pots(const BotTable& t, Vector3 cue, bool needCueLine) const {
    std::vector<Pot> out;
    for (const std::string& name : t.targets) {
        const auto* ball = ballNamed(t, name);
        if (!ball) continue;
        const Vector3 T = flat(ball->position);
        for (std::size_t i = 0; i < t.pockets.size(); ++i) {
            const Vector3 P = flat(t.pockets[i]);
            const float toPocket = distXZ(T, P);
            if (toPocket < 1e-3f) continue;
            const Vector3 u = flat(P - T) / toPocket;
            // The middle pockets only take a ball that comes in steeply.
            if (isMiddlePocket(P) && std::fabs(u.z) < 0.45f) continue;
            const Vector3 ghost = T - u * kDiameter;
            if (!onTable(ghost, false)) continue;
            if (!pathClear(t, T, P, name)) continue;
            float score = toPocket * 0.4f + (isMiddlePocket(P) ? 0.6f : 0.0f);
            if (needCueLine) {
                const float toGhost = distXZ(cue, ghost);
                if (toGhost < 1e-3f) continue;
                const float cut = Vector3::dot(flat(ghost - cue) / toGhost, u);
                if (cut < kMinCutCos) continue;
                if (!pathClear(t, cue, ghost, name) || !clearOfPockets(t, cue, ghost)) continue;
                score += toGhost * 0.15f + (1.0f - cut) * 6.0f;
            }
            out.push_back({name, static_cast<int>(i), ghost, score});
        }
    }
    std::sort(out.begin(), out.end(), [](const Pot& a, const Pot& b) { return a.score < b.score; });
    return out;
}

std::optional<BotShot> PracticeBot::bestPlacement(const BotTable& t) {
    // Straight in: the cue ball a short way behind the ghost ball, on the pot line.
    std::vector<std::pair<float, BotShot>> options;
    for (const Pot& p : pots(t, {}, false)) {
        const auto* ball = ballNamed(t, p.target);
        if (!ball) continue;
        const Vector3 pocket = t.pockets[static_cast<std::size_t>(p.pocket)];
        const Vector3 u = flat(flat(pocket) - flat(ball->position)).normalized();
        for (float back : {1.5f, 2.5f, 1.0f, 3.5f}) {
            const Vector3 place = p.ghost - u * back;
            if (!spotFree(t, place) || !pathClear(t, place, p.ghost, p.target) ||
                !clearOfPockets(t, place, p.ghost))
                continue;
            BotShot s;
            s.kind = "pot";
            s.target = p.target;
            s.pocket = p.pocket;
            s.aim = p.ghost;
            s.place = place;
            s.power = powerFor(back, distXZ(ball->position, pocket));
            options.emplace_back(p.score + back * 0.1f + jitter(), s);
            break;
        }
    }
    if (options.empty()) return std::nullopt;
    std::sort(options.begin(), options.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> keys;
    for (const auto& o : options)
        keys.push_back(o.second.target + "/" + std::to_string(o.second.pocket));
    return options[nextPick(keys)].second;
}

BotShot PracticeBot::safeShot(const BotTable& t, Vector3 cue) const {
    // No pot open: a plain full hit on the nearest legal ball keeps the shot legal.
    BotShot s;
    s.kind = "safe";
    const BotTable::BallOnTable* pick = nullptr;
    bool pickClear = false;
    float pickDist = std::numeric_limits<float>::max();
    for (const std::string& name : t.targets) {
        const auto* b = ballNamed(t, name);
        if (!b) continue;
        const bool clear = pathClear(t, cue, b->position, name);
        const float d = distXZ(cue, b->position);
        if ((clear && !pickClear) || (clear == pickClear && d < pickDist)) {
            pick = b;
            pickClear = clear;
            pickDist = d;
        }
    }
    if (!pick) {
        // Nothing legal is left on the table (cannot happen in a running game): roll up the table.
        s.aim = cue + Vector3{1, 0, 0};
        s.power = 0.1f;
        return s;
    }
    s.target = pick->name;
    s.aim = flat(pick->position);
    s.power = powerFor(pickDist, 3.0f);
    return s;
}

BotShot PracticeBot::plan(const BotTable& t) {
    std::vector<float> sig = {t.cue.x, t.cue.z, t.ballInHand ? 1.0f : 0.0f};
    for (const auto& b : t.balls) {
        sig.push_back(b.position.x);
        sig.push_back(b.position.z);
    }
    repeats_ = sig == lastTable_ ? repeats_ + 1 : 0;
    lastTable_ = std::move(sig);

    Vector3 cue = flat(t.cue);
    std::optional<Vector3> place;
    if (t.rackIntact) {
        // The break: from the head spot (or where the ball lies) straight into the apex, hard.
        BotShot s;
        s.kind = "break";
        if (t.ballInHand && spotFree(t, {-5.2f, 0, -1.0f})) {
            cue = {-5.2f, 0, -1.0f};
            s.place = cue;
        }
        const BotShot aimAt = safeShot(t, cue);
        s.target = aimAt.target;
        s.aim = aimAt.aim;
        s.power = 0.6f;
        return s;
    }
    if (t.ballInHand)
        if (auto placed = bestPlacement(t)) return *placed;
    if (t.mustPlace) {
        // Held with no pot to set up: put it down where it is if free, else nearest free spot.
        place = spotFree(t, cue) ? cue : placesAround(t, cue).front();
        cue = *place;
    }
    const auto open = pots(t, cue, true);
    BotShot s;
    if (!open.empty()) {
        // Near-equal choices are broken by the seed, not by list order; a repeated table (the last
        // choice failed) moves on to the next pot.
        std::size_t pickIdx = 0;
        float pickScore = open.front().score + jitter();
        for (std::size_t i = 1; i < open.size() && open[i].score < open.front().score + 0.05f; ++i) {
            const float sc = open[i].score + jitter();
            if (sc < pickScore) {
                pickScore = sc;
                pickIdx = i;
            }
        }
        if (repeats_ > 0) {
            std::vector<std::string> keys;
            for (const Pot& o : open)
                keys.push_back(o.target + "/" + std::to_string(o.pocket));
            pickIdx = nextPick(keys);
        }
        const Pot& p = open[pickIdx];
        lastPick_ = p.target + "/" + std::to_string(p.pocket);
        const auto* ball = ballNamed(t, p.target);
        s.kind = "pot";
        s.target = p.target;
        s.pocket = p.pocket;
        s.aim = p.ghost;
        s.power =
            powerFor(distXZ(cue, p.ghost),
                     ball ? distXZ(ball->position, t.pockets[static_cast<std::size_t>(p.pocket)]) : 3.0f);
    } else {
        s = safeShot(t, cue);
        if (repeats_ > 0) {
            // The same hit failed before: come in off-centre on one side or the other.
            const Vector3 d = flat(s.aim - cue).normalized();
            const float side =
                (repeats_ % 2 ? 1.0f : -1.0f) * std::min(0.4f, 0.1f * static_cast<float>(repeats_));
            s.aim = s.aim + Vector3{-d.z, 0, d.x} * side;
            s.power = std::min(0.7f, s.power + 0.05f * static_cast<float>(repeats_ % 5));
        }
    }
    s.place = place;
    return s;
}

std::vector<Vector3> PracticeBot::placesAround(const BotTable& t, Vector3 refused) const {
    std::vector<Vector3> out;
    const float maxX = t.breakArea ? kBreakMaxX : kMaxX;
    for (float x = kMinX + 0.3f; x <= maxX - 0.3f; x += 0.5f)
        for (float z = kMinZ + 0.3f; z <= kMaxZ - 0.3f; z += 0.5f)
            if (spotFree(t, {x, 0, z})) out.push_back({x, 0, z});
    std::sort(out.begin(), out.end(),
              [&](Vector3 a, Vector3 b) { return distXZ(a, refused) < distXZ(b, refused); });
    if (out.empty()) out.push_back({-5.2f, 0, -1.0f});
    return out;
}

BotTable PracticeBot::readTable() {
    BotTable t;
    // The bot plays a whole table: each of these is part of it.
    const GamePlayController* gpc = &GamePlayController::required();
    t.cue = match_table::requiredCueBallPosition();
    for (const match_table::BallInPlay& b : match_table::ballsInPlay(gpc->BallList))
        t.balls.push_back({b.name, b.position});

    // Legal first contacts, as the rules and the aim guide's ring judge them.
    const int me = match_facts::currentTurn();
    for (const auto& b : t.balls) {
        const int n = ballNumber(b.name);
        bool legal = false;
        if (match_facts::isNineBall()) {
            int lowest = 100;
            for (const auto& o : t.balls)
                lowest = std::min(lowest, ballNumber(o.name));
            legal = n == lowest;
        } else if (!gpc->IsBallDecided) {
            legal = n != 8;
        } else {
            const bool mineSolid = gpc->solid == me;
            const auto& group = mineSolid ? gpc->SolidBall_List : gpc->StripesBall_List;
            legal = n == 8 ? group.empty() : (mineSolid ? isSolid(n) : isStripe(n));
        }
        if (legal) t.targets.push_back(b.name);
    }
    // Groups open with only the 8 left among the legal ones cannot be played legally: take the 8.
    if (t.targets.empty())
        for (const auto& b : t.balls)
            if (b.name == "8") t.targets.push_back(b.name);

    if (auto* app = engine::Application::currentOrNull())
        if (engine::Scene* scene = app->scenes().activeScene())
            for (std::size_t i = 0; i < scene->rootCount(); ++i)
                if (engine::GameObject* r = scene->root(i)) collectPockets(*r, t.pockets);

    t.mustPlace = shot_controls::placingBall();
    t.ballInHand = shot_controls::ballInHand();
    t.breakArea = match_facts::turnCount() == 1;
    t.rackIntact = !gpc->IsBallBreaked();
    return t;
}

} // namespace game
