/*
 * Runs one match of the "Pool" scene in fixed steps of 1/60 s. The constructor prepares the
 * process-wide state and the managers, loads the scene and lets it settle; setUp() may then
 * rearrange the balls before the first shot. play() aims and strikes through the shot driver, and
 * settle() steps the scene until its rules are done with the shot. Time moves through frame(),
 * which also polls the shot report and the result watch, and the driver gets it as a callback. The
 * game's controllers are reached through their static Inst pointers.
 */
#include "PracticeMatch.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/core/BallInfo.h"
#include "game/core/GameMode.h"
#include "game/lobby/AudioManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"
#include "game/table/TableRandom.h"

#include <cmath>
#include <sstream>

namespace sim {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kBallWidth = 0.5f;
/// How long the table must stay ready before the next shot: the rules' short waits (the ball in
/// hand is offered 0.2 s after rest) fall inside it.
constexpr double kCalmSeconds = 0.3;
/// After the 8 or the 9 went down: the early-8 loss is presented 2 s after the judgement.
constexpr double kResultWaitSeconds = 3.0;

// True when T has an accessible member _gameMode. It lets makePractice() compile with or without
// that member, as the assignment is dropped when the member is absent.
template <class T> constexpr bool hasGameMode = requires(T* t) {
    t->_gameMode;
};

template <class T> void makePractice(T* tc) {
    if constexpr (hasGameMode<T>) tc->_gameMode = game::GameMode::Practice;
}

// Each step is compiled in only if the type offers that method. The lowest ball is worked out
// first because the highlight at the end is chosen from it. A null controller is ignored.
template <class N> void refreshLowest(N* nine) {
    if (!nine) return;
    if constexpr (requires { nine->GetLowestBall(); }) nine->CurrentLowestBall = nine->GetLowestBall();
    if constexpr (requires { nine->ResetBallHighlightOnTable(); }) nine->ResetBallHighlightOnTable();
    if constexpr (requires { nine->HighLightCurrentLowestBall(std::string{}); })
        nine->HighLightCurrentLowestBall(std::to_string(nine->CurrentLowestBall));
}

std::string pointText(double x, double z) {
    std::ostringstream o;
    o << "[" << x << ", " << z << "]";
    return o.str();
}

// Keeps the ball's present height and changes only x and z. With a rigidbody, the move goes
// through the body and both velocities are cleared, so the ball does not roll or spin on from its
// new place.
void putAt(GameObject& g, double x, double z) {
    const Vector3 now = g.transform().position();
    const Vector3 p{static_cast<float>(x), now.y, static_cast<float>(z)};
    if (auto* body = g.getComponent<engine::Rigidbody>()) {
        body->setPosition(p);
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
    } else {
        g.transform().setPosition(p);
    }
}

struct PocketMouth {
    std::string name;
    Vector3 centre;
    Vector3 half;
};

// Walks the object tree depth first and keeps objects that have "Goal" in their name and also
// carry a box collider. Children are searched whether or not their parent matched.
void collectMouths(GameObject& g, std::vector<PocketMouth>& out) {
    if (g.name().find("Goal") != std::string::npos)
        if (auto* box = g.getComponent<engine::BoxCollider>())
            out.push_back({g.name(), g.transform().position(), box->size() * 0.5f});
    for (std::size_t i = 0; i < g.childCount(); ++i)
        if (GameObject* c = g.child(i)) collectMouths(*c, out);
}

std::vector<PocketMouth> pocketMouths() {
    std::vector<PocketMouth> out;
    auto* app = engine::Application::currentOrNull();
    engine::Scene* scene = app ? app->scenes().activeScene() : nullptr;
    if (scene)
        for (std::size_t i = 0; i < scene->rootCount(); ++i)
            if (GameObject* r = scene->root(i)) collectMouths(*r, out);
    return out;
}

} // namespace

// driver_ is declared after app_, so the reference it receives is to a finished object. The
// callback uses report_ and results_, which are built after driver_, so it must not run before the
// constructor body.
PracticeMatch::PracticeMatch(GameKind game, std::uint32_t seed)
    : game_(game), driver_(app_, [this] { frame(); }) {
    engine::registerEngineTypes();
    game::registerGameTypes(engine::ComponentRegistry::instance());
    engine::AudioDevice::instance().clear();
    loader_.install(app_.scenes());
    // Seeded before the scene loads, so that any draw made during loading already follows the
    // seed.
    game::TableRandom::seed(seed);

    // The application-wide managers a match reads, as the app keeps them: the table controller
    // (practice, game type), the room manager (which grants practice turns without a room) and
    // the sound switch (on: the result is marked by the match's win and loss sounds).
    engine::Scene& keep = app_.scenes().persistentScene();
    // Nine-ball needs the controller to carry the game type. Eight-ball gets one only when the
    // controller has a game mode to set.
    if (hasGameMode<game::TabrixController> || game == GameKind::NineBall) {
        auto* tc = keep.createObject("TabrixController")->addComponent<game::TabrixController>();
        makePractice(tc);
        tc->_tabrixSelectionType = game == GameKind::NineBall ? game::TabrixSelectionType::NineBallPool
                                                              : game::TabrixSelectionType::EightBallPool;
    }
    keep.createObject("TabrixRoomManager")->addComponent<game::TabrixRoomManager>();
    keep.createObject("AudioManager")->addComponent<game::AudioManager>()->SoundOn = true;

    // Loaded after the managers above are created, so they already exist when the scene's objects
    // start.
    if (!app_.scenes().loadSceneNow("Pool")) throw SetupError{"the \"Pool\" scene did not load"};
    events_ = std::make_unique<engine::EventSystem>(app_);
    // The ring on the ghost ball is decoration; it must not take a press meant for the cue ball.
    if (GameObject* ring = app_.find("Ring_Canvas"); ring && ring->child(0))
        if (auto* img = ring->child(0)->getComponent<engine::Image>()) img->raycastTarget = false;
    // setUp() uses both pointers without testing them, so a scene lacking either is refused here.
    if (!game::GamePlayController::Inst || !game::CueBall::Inst)
        throw SetupError{"the \"Pool\" scene has no match controller or cue ball"};
    // First frame: the match controller builds its ball lists; then let the opening settle.
    for (int i = 0; i < 3; ++i)
        frame();
}

PracticeMatch::~PracticeMatch() {
    // The event system was built on app_ and is released before the other members go. The current
    // bundle is process-wide and would otherwise outlive this match.
    events_.reset();
    engine::AssetBundle::setCurrent(nullptr);
}

double PracticeMatch::now() {
    return app_.time().time();
}

// The watches are polled after the step, so they see the state it produced. resultAt_ is written
// once, at the first frame that shows a result, and later frames leave it alone.
void PracticeMatch::frame() {
    app_.advance(kFrame);
    report_.poll();
    results_.poll();
    if (results_.result && !resultAt_) resultAt_ = now();
}

// A missing match controller counts as not at rest.
bool PracticeMatch::tableAtRest() const {
    const auto* gpc = game::GamePlayController::Inst;
    return gpc && gpc->IsAllBallStable() && !gpc->IsAnyBallOnPotAnimation() && !gpc->IsCueBallOnGrill;
}

// The margin of 0.25 is half a ball width, so the ball's edge may not reach into the mouth's box.
// For a mouth centred at x = 10 with half width 0.5, x between 9.25 and 10.75 is refused if z is
// within its own range too.
void PracticeMatch::checkPlace(TablePoint p, const std::string& where) const {
    for (const PocketMouth& m : pocketMouths())
        if (std::fabs(p.x - m.centre.x) < m.half.x + 0.25 && std::fabs(p.z - m.centre.z) < m.half.z + 0.25)
            throw SetupError{where + ": point " + pointText(p.x, p.z) + " lies over the pocket mouth " +
                             m.name};
}

void PracticeMatch::setUp(const Scenario& sc) {
    auto* gpc = game::GamePlayController::Inst;
    auto* cue = game::CueBall::Inst;

    // Where every ball will be, to check the set-up before anything moves.
    struct Spot {
        std::string name;
        double x, z;
        bool moved;
    };
    std::vector<Spot> spots;
    // A cue ball the scenario does not mention still takes part in the overlap check, at its
    // present position.
    const Vector3 c = cue->transform().position();
    spots.push_back({"CueBall", sc.cueBall ? sc.cueBall->x : c.x, sc.cueBall ? sc.cueBall->z : c.z,
                     sc.cueBall.has_value()});
    for (const game::Ball* b : gpc->BallList) {
        if (!b) continue;
        const std::string& name = b->gameObject().name();
        // Removed balls get no spot, so another ball may be put where one of them stands.
        if (std::find(sc.removed.begin(), sc.removed.end(), name) != sc.removed.end()) continue;
        const Vector3 p = b->transform().position();
        Spot s{name, p.x, p.z, false};
        for (const auto& [n, at] : sc.balls)
            if (n == name) s = {name, at.x, at.z, true};
        spots.push_back(s);
    }
    for (const Spot& s : spots)
        if (s.moved) checkPlace({s.x, s.z}, s.name == "CueBall" ? "cueBall" : "balls." + s.name);
    // Compares each pair once. Pairs in which neither ball was moved are skipped, so the scene's
    // own rack is not judged. The tolerance lets balls touch despite rounding: centres 0.49995
    // apart pass, 0.4998 apart are refused.
    for (std::size_t i = 0; i < spots.size(); ++i)
        for (std::size_t j = i + 1; j < spots.size(); ++j) {
            const double d = std::hypot(spots[i].x - spots[j].x, spots[i].z - spots[j].z);
            if (d < kBallWidth - 1e-4 && (spots[i].moved || spots[j].moved)) {
                std::ostringstream o;
                o << "\"" << spots[i].name << "\" at " << pointText(spots[i].x, spots[i].z) << " and \""
                  << spots[j].name << "\" at " << pointText(spots[j].x, spots[j].z) << " overlap (centres "
                  << d << " apart, less than " << kBallWidth << ")";
                throw SetupError{o.str()};
            }
        }
    // Places for later shots are checked now, so a bad one in the last shot stops the run before
    // the first. Only the pockets can be tested, since where the balls will lie by then is not
    // known.
    for (std::size_t i = 0; i < sc.shots.size(); ++i)
        if (sc.shots[i].place) checkPlace(*sc.shots[i].place, "shots[" + std::to_string(i) + "].place");

    // Now move them.
    if (sc.cueBall) putAt(cue->gameObject(), sc.cueBall->x, sc.cueBall->z);
    for (const auto& [name, at] : sc.balls)
        if (GameObject* g = app_.find(name)) putAt(*g, at.x, at.z);
    // The handler is brought to the cue ball's position whether or not the scenario moved the
    // ball.
    if (auto* h = game::CueBallMoveHandler::Inst) h->transform().setPosition(cue->transform().position());

    // Taken off: the state of a ball that went down and lies at the end of the return rail, booked
    // in the rules' lists in order, as a pot reports itself.
    for (std::size_t i = 0; i < sc.removed.size(); ++i) {
        GameObject* g = app_.find(sc.removed[i]);
        auto* b = g ? g->getComponent<game::Ball>() : nullptr;
        if (!b) continue;
        // Each ball gets its own parking place, at x = -40, -41, -42 and so on with z = 40, so
        // they do not lie in one another. The body is then made kinematic so that physics leaves
        // it there.
        putAt(*g, -40.0 - static_cast<double>(i), 40.0);
        if (b->body) b->body->setIsKinematic(true);
        b->setVisible(false);
        b->IsBallPoted = b->IsBallTouch_Bottom = b->IsBallOnGrill = b->IsBallTouch_Turn = b->IsBallTouch_End =
            true;
        gpc->AllPotedBall_List.push_back(b);
        const int n = b->number();
        if (game_ == GameKind::NineBall) {
            if (auto* nine = game::NineBallPoolGameController::Inst) {
                nine->UpdateBallListToShow(sc.removed[i]);
                nine->RemovePotedBallFormList(sc.removed[i]);
            }
        } else {
            if (game::isSolid(n)) gpc->RemoveSolidPotedBall(sc.removed[i]);
            if (game::isStripe(n)) gpc->RemoveStripesPotedBall(sc.removed[i]);
        }
    }
    // Done once after the loop, when all the removals are in the rules' lists.
    if (game_ == GameKind::NineBall && !sc.removed.empty())
        refreshLowest(game::NineBallPoolGameController::Inst);
    if (sc.decided) {
        // Practice always gives the local player the stripes.
        gpc->IsBallDecided = true;
        gpc->stripes = 0;
        gpc->solid = 1;
        gpc->UpdateSolidBallListToShow();
        gpc->UpdateStripesBallListToShow();
    }
    for (int i = 0; i < 3; ++i)
        frame();
    // Comes after the frames above, so that anything recorded while the set-up settled is not
    // counted towards the first shot.
    probe::resetShotLists();
}

// Tests the causes in a fixed order and names the first that holds. Busy rules or a cue ball still
// in a goal trigger have no text of their own and end at the last line.
std::string PracticeMatch::waitingFor() const {
    const auto* gpc = game::GamePlayController::Inst;
    const auto* cue = game::CueBall::Inst;
    if (!tableAtRest()) return "balls still moving";
    if (probe::shotPending()) return "the shot was never judged";
    if (gpc && (gpc->CanRePos8BallOnTable || gpc->CanRePos9BallOnTable))
        return "a re-spot that never finished";
    if (gpc && gpc->IsFinalBallPoted) return "the game ball was never judged";
    if (cue && (cue->IsCueBallPoted || cue->canCreateNewBall)) return "no new cue ball was brought";
    return "the table never stayed ready";
}

// Steps until one of three things happens: a result appears, the table has stayed ready long
// enough, or the simulated time limit passes and PlayError is thrown. A calmSince of -1 means the
// table is not ready at present.
void PracticeMatch::settle() {
    const double start = now();
    double calmSince = -1;
    bool wasAtRest = false;
    const char* deciding = game_ == GameKind::NineBall ? "9" : "8";
    for (;;) {
        if (now() - start > kStallSeconds) {
            std::ostringstream o;
            o << "shot " << shots_ << " did not come to rest within " << kStallSeconds << " s ("
              << waitingFor() << ")";
            throw PlayError{o.str(), {}};
        }
        frame();
        const bool atRest = tableAtRest();
        // Set on each change from moving to rest. If the balls stop, are disturbed and stop again,
        // the later time replaces the earlier one.
        if (atRest && !wasAtRest) restAt_ = now();
        wasAtRest = atRest;
        if (results_.result) {
            // The game is over; let the presentation's own frame finish.
            frame();
            return;
        }
        const auto* cue = game::CueBall::Inst;
        const bool ready = atRest && !probe::shotPending() && !probe::rulesBusy() && cue &&
                           !cue->IsCueBallPoted && !cue->canCreateNewBall && !cue->IsCueBallTriggerGoal;
        if (!ready) {
            // One frame that is not ready starts the calm wait again from zero.
            calmSince = -1;
            continue;
        }
        if (calmSince < 0) calmSince = now();
        const auto& potted = report_.potted();
        // Worked out anew each frame, and it picks the wait: about 18 calm frames after an
        // ordinary shot, about 180 once the 8 or 9 is among the potted balls.
        const bool gameBallDown = std::find(potted.begin(), potted.end(), deciding) != potted.end();
        if (now() - calmSince >= (gameBallDown ? kResultWaitSeconds : kCalmSeconds)) return;
    }
}

// The shot is counted before anything can refuse it, so shotsPlayed() includes a shot that threw.
// A place in the shot is used only while ball in hand is offered. The bot command puts the cue
// ball down itself beforehand and passes no place.
nlohmann::ordered_json PracticeMatch::play(const ScenarioShot& shot) {
    ++shots_;
    const std::string tag = "shot " + std::to_string(shots_) + ": ";
    report_.begin(shots_);
    if (driver_.ballInHandOffered()) {
        if (shot.place) {
            if (const std::string err = driver_.placeCueBall(*shot.place); !err.empty())
                throw PlayError{tag + err};
        } else if (driver_.cueBallHeld()) {
            throw PlayError{tag + "the cue ball is in hand and must be put down: the shot needs \"place\""};
        }
    }
    if (shot.spin) driver_.setSpin(shot.spin->first, shot.spin->second);
    // Aiming follows the placement because the direction depends on where the cue ball's centre
    // is.
    if (!driver_.aimAt(shot.aim)) throw PlayError{tag + "the aim point is the cue ball's own centre"};
    const AimGuide guide = driver_.strike(shot.power);
    const auto* gpc = game::GamePlayController::Inst;
    // Read straight after the strike. If nothing moves there is no rest to wait for, and a single
    // frame is run instead of settle().
    const bool moved = gpc && !gpc->IsAllBallStable();
    report_.struck(moved, guide);
    const double struckAt = now();
    // Starts at the strike time, so a shot that moves nothing, or never comes to rest, reports
    // "restAt" equal to "struckAt".
    restAt_ = struckAt;
    // Captures by reference and reads restAt_ when called, so it has to run after settle(). Both
    // the normal return and the stalled one build their line here.
    auto finish = [&] {
        auto line = report_.line(driver_.ballInHandOffered());
        // Match times, for the rules that act a while after the table comes to rest.
        line["struckAt"] = rounded(struckAt);
        line["restAt"] = rounded(restAt_);
        if (auto notes = driver_.takeWarnings(); !notes.empty()) line["notes"] = notes;
        return line;
    };
    try {
        if (moved)
            settle();
        else
            frame();
    } catch (PlayError& e) {
        // The exception is caught by reference, so the bare throw below passes on the same object
        // with the partial line attached.
        e.line = finish();
        (*e.line)["stalled"] = true;
        throw;
    }
    return finish();
}

} // namespace sim
