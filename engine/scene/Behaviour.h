#pragma once
#include "engine/scene/Component.h"
#include "engine/time/Sequence.h"

#include <functional>
#include <string>

namespace engine {

class Collider;
struct Collision;

/// A script component. Override the hooks you need; the application calls them on the main thread.
class Behaviour : public Component {
  public:
    ~Behaviour() override;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    /// Enabled and its object active in the hierarchy (and not destroyed).
    [[nodiscard]] bool isActiveAndEnabled() const { return enabledCalled_; }

    // --- Named delayed and repeating calls (game time). Cancelled by name, and when destroyed.
    void invoke(const std::string& name, float delay, std::function<void()> fn);
    void invokeRepeating(const std::string& name, float delay, float period, std::function<void()> fn);
    void cancelInvoke(const std::string& name);
    void cancelAllInvokes();
    [[nodiscard]] bool isInvoking(const std::string& name) const;

    // --- Timed sequences, owned by this component: stopped when it is disabled or destroyed.
    /// Starts `seq` at once (it runs to its first wait before this returns). Refused (returns an
    /// empty handle) when the component is not active and enabled.
    SequenceHandle startSequence(Sequence seq, std::string name = {});
    void stopSequence(SequenceHandle& h);
    void stopSequence(const std::string& name);
    void stopAllSequences();

  protected:
    Behaviour();

  public:
    // --- Hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    /// Pointer pressed on, dragged from, and released after pressing this object's collider.
    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}
    virtual void onPointerUp() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    // --- Lifecycle plumbing (application and scene code).
    void refreshActivation();
    void runStartIfNeeded();
    void runDestroy();
    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] bool awoken() const { return awoken_; }

  private:
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool destroyedCalled_ = false;
};

} // namespace engine
