#pragma once
#include "engine/app/MainThreadQueue.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class GameObject;
class PhysicsWorld;

/// Settings an application starts with.
struct AppConfig {
    /// Fixed physics step: both clients of a match must use the same one.
    float fixedDeltaTime = 1.0f / 120.0f;
};

/// One running game: clocks, scenes, physics, input and the main-thread loop. One per process,
/// reachable through current(); tests create and destroy one per case.
class Application {
  public:
    explicit Application(AppConfig config = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    [[nodiscard]] static Application& current();
    [[nodiscard]] static Application* currentOrNull();

    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
    [[nodiscard]] SceneManager& scenes() { return scenes_; }
    [[nodiscard]] PhysicsWorld& physics() { return *physics_; }
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] MainThreadQueue& mainThread() { return mainThread_; }

    /// Runs one frame of `dt` seconds: the physics steps that fall due, then the frame itself.
    void advance(float dt);
    /// Runs frames of `frameDt` until `seconds` of real time have passed.
    void runFor(double seconds, float frameDt = 1.0f / 60.0f);
    /// Runs frames until `done()` holds or `maxSeconds` pass; returns whether it held.
    bool runUntil(const std::function<bool()>& done, double maxSeconds, float frameDt = 1.0f / 60.0f);

    /// Tells every behaviour that the app went to the background (true) or came back (false).
    void setPaused(bool paused);
    /// Tells every behaviour that the app is quitting.
    void quit();
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

    /// Shortcut for scenes().find.
    [[nodiscard]] GameObject* find(std::string_view name) const { return scenes_.find(name); }

    /// UI gets the pointer first; a handler returning true keeps it from the 3D colliders.
    using PointerHandler = std::function<bool(Input&)>;
    void setUiPointerHandler(PointerHandler h) { uiPointer_ = std::move(h); }
    /// Called after every physics step (after contacts were dispatched).
    void addAfterPhysicsStep(std::function<void()> fn) { afterStep_.push_back(std::move(fn)); }

    // Plumbing for the scene layer.
    void registerBehaviour(Behaviour* b);
    void unregisterBehaviour(Behaviour* b);
    void scheduleDestroy(GameObject* obj);
    void suspendActivation(bool s) { activationSuspended_ = s; }
    [[nodiscard]] bool activationSuspended() const { return activationSuspended_; }

  private:
    void fixedStep();
    void frame();
    void runStarts();
    void dispatchPointer();
    void processDestroys();
    template <class Fn> void forEachActive(Fn&& fn);

    Time time_;
    Scheduler scheduler_{time_};
    Input input_;
    MainThreadQueue mainThread_;
    std::unique_ptr<PhysicsWorld> physics_;
    SceneManager scenes_;
    std::vector<Behaviour*> behaviours_;
    std::size_t nullBehaviours_ = 0;
    std::vector<GameObject*> pendingDestroy_;
    PointerHandler uiPointer_;
    std::vector<std::function<void()>> afterStep_;
    GameObject* pointerTarget_ = nullptr;
    bool activationSuspended_ = false;
    bool quitRequested_ = false;
    Application* previous_ = nullptr;
};

/// The running application's clocks.
[[nodiscard]] inline Time& appTime() {
    return Application::current().time();
}

} // namespace engine
