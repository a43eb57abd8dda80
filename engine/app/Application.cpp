/*
 * Drives the game loop: advance() moves the clocks, runs posted work and first starts, takes the
 * physics steps that fall due and then runs one frame of input, updates, waits and destruction.
 * Behaviours share one list that every pass walks by index, so objects may come and go during a
 * pass. Destroyed objects are queued and removed near the end of the frame.
 */
#include "engine/app/Application.h"

#include "engine/input/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {
Application* g_current = nullptr;
}

// The newest application becomes the current one and hands back to the previous one when
// destroyed, so nested applications must end in reverse order.
Application::Application(AppConfig config) : previous_(g_current) {
    g_current = this;
    time_.setFixedDeltaTime(config.fixedDeltaTime);
    physics_ = std::make_unique<PhysicsWorld>();
}

Application::~Application() {
    // Scenes go first, while current() and physics() still work for objects being torn down.
    scenes_.destroyAll();
    physics_.reset();
    g_current = previous_;
}

Application& Application::current() {
    if (!g_current) throw std::logic_error("no engine::Application is running");
    return *g_current;
}

Application* Application::currentOrNull() {
    return g_current;
}

void Application::registerBehaviour(Behaviour* b) {
    behaviours_.push_back(b);
}

// Empties the slot instead of erasing it: a pass may be walking the list, and shifting it would
// make that pass skip a behaviour.
void Application::unregisterBehaviour(Behaviour* b) {
    auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
    if (it != behaviours_.end()) {
        *it = nullptr;
        ++nullBehaviours_;
    }
    if (pointerTarget_ && &b->gameObject() == pointerTarget_) pointerTarget_ = nullptr;
}

template <class Fn> void Application::forEachActive(Fn&& fn) {
    // Index loop: behaviours created during the pass are appended and run in the same pass.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        // Copied out first, as `fn` may register behaviours and so reallocate the vector.
        Behaviour* b = behaviours_[i];
        if (b && b->isActiveAndEnabled()) fn(*b);
    }
}

void Application::runStarts() {
    forEachActive([](Behaviour& b) { b.runStartIfNeeded(); });
}

void Application::advance(float dt) {
    if (dt < 0) dt = 0;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = dt;
    time_.realtime_ += dt;
    // The cap applies before the time scale: with a cap of 0.1, a dt of 0.5 at scale 2 gives 0.2.
    // Real time above still grows by the full 0.5.
    float scaled = std::min(dt, time_.maximumDeltaTime_) * time_.timeScale_;
    time_.deltaTime_ = scaled;

    mainThread_.drain();
    runStarts();

    double target = time_.time_ + scaled;
    const double fixed = time_.fixedDeltaTime_;
    // At the default 1/120 s step, a 1/60 s frame at scale 1 runs two steps. A remainder shorter
    // than a step carries over, since `fixedTime_` stays behind `time_`; the 1e-9 keeps rounding
    // from delaying a step that is due.
    while (time_.timeScale_ > 0 && time_.fixedTime_ + fixed <= target + 1e-9) {
        time_.fixedTime_ += fixed;
        fixedStep();
    }
    // Set after the steps, so fixedUpdate() still finds the previous frame's value in `time_`.
    time_.time_ = target;
    frame();
}

void Application::fixedStep() {
    time_.inFixedStep_ = true;
    forEachActive([](Behaviour& b) {
        b.runStartIfNeeded();
        b.fixedUpdate();
    });
    // Runs after the fixedUpdate() pass, so what scripts set there counts in this step; hooks and
    // physics waits then see its result.
    physics_->step(time_.fixedDeltaTime_);
    ++time_.fixedStepCount_;
    for (auto& fn : afterStep_)
        fn();
    scheduler_.resumePhysicsWaits();
    time_.inFixedStep_ = false;
}

void Application::frame() {
    input_.beginFrame();
    dispatchPointer();
    forEachActive([](Behaviour& b) {
        b.runStartIfNeeded();
        b.update();
    });
    scheduler_.resumeFrameWaits();
    scheduler_.runDueInvokes();
    forEachActive([](Behaviour& b) { b.lateUpdate(); });
    scheduler_.resumeEndOfFrameWaits();
    processDestroys();
    scenes_.runPendingLoad();
    input_.endFrame();
    // Compacted only here, after the frame's passes, when no index into the list is in use.
    if (nullBehaviours_ > 64) {
        std::erase(behaviours_, nullptr);
        nullBehaviours_ = 0;
    }
}

// The object hit on press is kept as the target and gets the drags and the release, even if the
// pointer has left it. The UI handler is called once per frame, in one branch or the other.
void Application::dispatchPointer() {
    const bool down = input_.pointerWentDown();
    const bool held = input_.pointerHeld();
    const bool up = input_.pointerWentUp();
    if (down) {
        pointerTarget_ = nullptr;
        bool consumed = uiPointer_ && uiPointer_(input_);
        if (!consumed) {
            if (Camera* cam = Camera::main()) {
                Vector3 origin, dir;
                cam->screenPointToRay(input_.pointerPosition(), origin, dir);
                if (auto hit = physics_->raycast(origin, dir, 2 * cam->farClip, true))
                    pointerTarget_ = hit->gameObject;
            }
        }
        if (pointerTarget_)
            for (auto* b : pointerTarget_->getComponents<Behaviour>())
                if (b->isActiveAndEnabled()) b->onPointerDown();
    } else if (uiPointer_) {
        // Every frame: besides drags and releases, the wheel and the keyboard go to the UI.
        uiPointer_(input_);
    }
    if (pointerTarget_ && held && !down && !up)
        for (auto* b : pointerTarget_->getComponents<Behaviour>())
            if (b->isActiveAndEnabled()) b->onPointerDrag();
    if (pointerTarget_ && up) {
        GameObject* target = pointerTarget_;
        // Cleared before the callbacks, so the press is already over when they run. A press and
        // release within one frame delivers both down and up, without a drag.
        pointerTarget_ = nullptr;
        for (auto* b : target->getComponents<Behaviour>())
            if (b->isActiveAndEnabled()) b->onPointerUp();
    }
}

void Application::scheduleDestroy(GameObject* obj) {
    pendingDestroy_.push_back(obj);
}

void Application::processDestroys() {
    // Hooks may schedule further objects; those land in the emptied list and are handled in
    // another round.
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        // Only the topmost destroyed objects are removed; their subtrees go with them.
        std::vector<GameObject*> tops;
        for (GameObject* g : batch)
            if (!(g->parent() && g->parent()->isDestroyed()) &&
                std::find(tops.begin(), tops.end(), g) == tops.end())
                tops.push_back(g);
        // Hooks run for the whole batch before anything is released, so they can still reach the
        // other objects in it.
        for (GameObject* g : tops)
            destroySubtreeHooks(*g);
        for (GameObject* g : tops) {
            if (pointerTarget_) {
                // The target may sit below the removed object and would go with it, so its
                // ancestors are checked too.
                for (GameObject* p = pointerTarget_; p; p = p->parent())
                    if (p == g) {
                        pointerTarget_ = nullptr;
                        break;
                    }
            }
            if (GameObject* p = g->parent())
                p->releaseChild(g);
            else if (Scene* s = g->scene())
                s->releaseRoot(g);
        }
    }
}

void Application::runFor(double seconds, float frameDt) {
    // The small margin keeps rounding from adding a frame: 0.5 s in frames of 0.25 s takes two.
    // `frameDt` must be positive, or real time never reaches the end.
    double end = time_.realtime_ + seconds - 1e-9;
    while (time_.realtime_ < end)
        advance(frameDt);
}

bool Application::runUntil(const std::function<bool()>& done, double maxSeconds, float frameDt) {
    double end = time_.realtime_ + maxSeconds;
    while (time_.realtime_ < end) {
        if (done()) return true;
        advance(frameDt);
    }
    // Asked once more, so a condition met by the last frame still counts.
    return done();
}

void Application::setPaused(bool paused) {
    forEachActive([&](Behaviour& b) { b.onApplicationPause(paused); });
}

void Application::quit() {
    // Set before the callbacks so that they see quitRequested(); advance() does not look at it, so
    // stopping is up to the caller.
    quitRequested_ = true;
    forEachActive([](Behaviour& b) { b.onApplicationQuit(); });
}

} // namespace engine
