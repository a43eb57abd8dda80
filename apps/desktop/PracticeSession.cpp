/*
 * Builds the callbacks through which a front end runs a practice match, all working on one shared
 * session. The first callback stores the options, seeds the table's random source and creates the
 * managers; the second checks for a match controller and resets the per-match state. Before each
 * frame the controller's result is polled: while the match is unfinished the bot, if there is one,
 * takes a step, and once it is decided the banner goes up a single time. The banner's button only
 * sets a flag, which the next frame's callback turns into a new seed and a reload of the scene.
 */
#include "apps/desktop/PracticeSession.h"

#include "apps/desktop/DesktopBot.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/LoadAssetBundle.h"
#include "game/core/GameMode.h"
#include "game/lobby/AudioManager.h"
#include "game/match_ui/PlayingUI.h"
#include "game/multiplayer/TabrixController.h"
#include "game/rules/GamePlayController.h"
#include "game/table/TableRandom.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <random>

namespace desktop {

namespace {

using engine::GameObject;
using engine::Vector2;

/// The desktop client has no lobby: leaving the table ends the program.
class DesktopSceneLoader : public game::LoadAssetBundle {
  public:
    // Loads nothing, whatever is asked for. A request for "GameSelection" stops the application if
    // one is running; other scene names are only logged, so the match carries on.
    void assetsLoadAfterBundle(const std::string& name, const std::string& scenename) override {
        if (scenename == "GameSelection") {
            std::fprintf(stderr, "tabrix: you left the practice game\n");
            if (auto* app = engine::Application::currentOrNull()) app->quit();
            return;
        }
        std::fprintf(stderr, "tabrix: the \"%s\" bundle's scene \"%s\" is not part of the desktop client\n",
                     name.c_str(), scenename.c_str());
    }
};

// State that outlives a single match. The banner pointer does not own its object: the match scene
// does, so the pointer is stale once that scene is reloaded and has to be reset.
struct Session {
    Options options;
    std::uint32_t seed = 0;
    // Empty unless the options ask for a bot; built anew for each match.
    std::optional<DesktopBot> bot;
    GameObject* banner = nullptr;
    bool bannerShown = false;
    // Set by the banner's button and cleared by the next beforeFrame, which does the actual
    // restart.
    bool replay = false;
    bool reported = false;
};

// The RectTransform is added here, so callers can fetch it from the returned object without a null
// check.
GameObject* uiChild(GameObject& parent, const char* name, Vector2 size, Vector2 pos) {
    GameObject* g = parent.createChild(name);
    auto* rt = g->addComponent<engine::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return g;
}

// Raycasts are switched off because a label may cover a button: the "Play Again" text has the same
// 200 x 52 box as its button and would otherwise sit in the way of the click.
engine::Text* label(GameObject& parent, const char* name, const std::string& s, int size, Vector2 box,
                    Vector2 pos) {
    auto* t = uiChild(parent, name, box, pos)->addComponent<engine::Text>();
    t->setText(s);
    t->fontSize = size;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

/// The result banner: a dimmed screen, the result line and a button to play again. Built in the
/// match scene, so a new match takes it away with the old table.
GameObject* buildBanner(engine::Application& app, Session& s, game::MatchResult result) {
    // Without an active scene there is no banner, yet the caller has already marked it as shown,
    // so the match still counts as over.
    engine::Scene* scene = app.scenes().activeScene();
    if (!scene) return nullptr;
    GameObject* root = scene->createObject("PracticeResultCanvas");
    root->addComponent<engine::RectTransform>()->setSizeDelta({1280, 720});
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 20;
    GameObject* dim = uiChild(*root, "PracticeResultDim", {0, 0}, {0, 0});
    auto* dimRect = dim->getComponent<engine::RectTransform>();
    // Anchors in opposite corners together with the zero size delta stretch the dim layer over its
    // whole parent.
    dimRect->setAnchorMin({0, 0});
    dimRect->setAnchorMax({1, 1});
    dim->addComponent<engine::Image>()->setSprite("PopupDim");
    GameObject* panel = uiChild(*dim, "PracticeResult", {520, 240}, {0, 20});
    panel->addComponent<engine::Image>()->setSprite("PopupBg");
    const bool won = result == game::MatchResult::Won;
    label(*panel, "PracticeResultText", won ? "You Won The Game." : "You Lost The Game.", 36, {480, 70},
          {0, 52});
    label(*panel, "PracticeResultHint", "Practice is over.", 18, {480, 30}, {0, 4});
    GameObject* again = uiChild(*panel, "Btn_PlayAgain", {200, 52}, {0, -66});
    again->addComponent<engine::Image>()->setSprite(won ? "BtnOk" : "BtnLeave");
    // The session is captured by reference, so it must outlive the button; the hooks' shared
    // pointer sees to that. Reloading the scene right here would destroy the button while its own
    // listener is running, hence just a flag.
    again->addComponent<engine::Button>()->onClick.addListener([&s] { s.replay = true; });
    label(*again, "Btn_PlayAgain_Text", "Play Again", 22, {200, 52}, {0, 0});
    return root;
}

// Managers go into the persistent scene so that they survive the reload of the match scene on a
// replay. Each is created only when its Inst is still null, but the mode and game type are written
// on every call.
void setUpManagers(engine::Application& app, const Options& o) {
    engine::Scene& keep = app.scenes().persistentScene();
    if (!game::TabrixController::Inst)
        keep.createObject("TabrixController")->addComponent<game::TabrixController>();
    // Read after the creation above, which relies on adding the component to set Inst.
    auto* tc = game::TabrixController::Inst;
    tc->_gameMode = game::GameMode::Practice;
    tc->_tabrixSelectionType = o.game == GameKind::NineBall ? game::TabrixSelectionType::NineBallPool
                                                            : game::TabrixSelectionType::EightBallPool;
    if (!game::AudioManager::Inst) {
        keep.createObject("AudioManager")->addComponent<game::AudioManager>();
        // The player's stored switches; a first run stores them on.
        game::AudioManager::Inst->SetSound();
    }
    if (!game::LoadAssetBundle::Inst)
        keep.createObject("LoadAssetBundle")->addComponent<DesktopSceneLoader>();
}

/// The match screen's layout for practice; the match controller's start does the same once it
/// calls the HUD itself.
void layOutHud() {
    if (auto* ui = game::PlayingUI::Inst) {
        ui->SetHeaderForPracticeMode();
        ui->SetPlayingBasedOnGame();
    }
}

// Runs after the scene is loaded, for the first match and for each replay. The old banner is
// forgotten, not destroyed, since it went with its scene. emplace replaces the previous bot with
// one built from the current seed.
void startMatch(Session& s) {
    layOutHud();
    s.banner = nullptr;
    s.bannerShown = false;
    s.reported = false;
    if (s.options.bot) s.bot.emplace(s.seed, s.options.game == GameKind::NineBall);
}

} // namespace

// Each lambda holds its own copy of the shared pointer, so the session lives as long as any one of
// the hooks does.
FrontEndHooks practiceHooks() {
    auto s = std::make_shared<Session>();
    FrontEndHooks h;
    h.prepareScene = [s](engine::Application& app, const Options& o) {
        s->options = o;
        // A seed given in the options is used as it is, zero included; otherwise the system
        // supplies one. The log line in setUpMatch prints it, so a game can be started again with
        // the same seed.
        s->seed = o.seed ? *o.seed : std::random_device{}();
        game::TableRandom::seed(s->seed);
        setUpManagers(app, o);
    };
    h.setUpMatch = [s](engine::Application&, const Options&, std::string& error) {
        if (!game::GamePlayController::Inst) {
            error = "the \"Pool\" scene has no match controller";
            return false;
        }
        startMatch(*s);
        std::fprintf(stderr, "tabrix: %s practice%s, seed %u\n",
                     s->options.game == GameKind::NineBall ? "nine-ball" : "eight-ball",
                     s->options.bot ? " played by the bot" : "", s->seed);
        return true;
    };
    h.beforeFrame = [s](engine::Application& app) {
        // Handled before the result is looked at, because the finished match's controller would
        // still report its old result. The early return leaves the bot's first step to the next
        // frame.
        if (s->replay) {
            s->replay = false;
            // Replays count up from the first seed, so a run started with 41 plays 42 next and
            // repeats the same series every time. The unsigned value wraps from 4294967295 to 0.
            ++s->seed;
            // Seeding comes before the load so that random values drawn while the scene is being
            // built already belong to the new match.
            game::TableRandom::seed(s->seed);
            if (!app.scenes().loadSceneNow("Pool")) {
                std::fprintf(stderr, "tabrix: the \"Pool\" scene did not load again\n");
                app.quit();
                return;
            }
            startMatch(*s);
            return;
        }
        // Fetched anew each frame, since a reload replaces the controller. A missing controller
        // counts as an unfinished match.
        auto* gpc = game::GamePlayController::Inst;
        const game::MatchResult result = gpc ? gpc->Result : game::MatchResult::Unfinished;
        if (result != game::MatchResult::Unfinished) {
            if (!s->bannerShown) {
                // Set before building, so the banner and the log line come once per match even if
                // buildBanner returns null.
                s->bannerShown = true;
                s->banner = buildBanner(app, *s, result);
                if (s->bot)
                    std::fprintf(stderr, "tabrix: %s after %d shots%s\n",
                                 result == game::MatchResult::Won ? "won" : "lost", s->bot->shots(),
                                 s->bot->roughAims() ? " (some aims timed out)" : "");
                else
                    std::fprintf(stderr, "tabrix: %s\n", result == game::MatchResult::Won ? "won" : "lost");
            }
            // Leaving here keeps the bot from playing on after the match is decided.
            return;
        }
        if (s->bot) s->bot->step(app);
    };
    // Turns false again after a replay, because startMatch clears the flag.
    h.matchOver = [s] { return s->bannerShown; };
    return h;
}

} // namespace desktop
