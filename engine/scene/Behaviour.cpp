/*
 * Turns the enabled flag and the object's active state into hook calls, and passes timed work to
 * the application's scheduler under this component's pointer. refreshActivation wakes the script
 * once and then calls onEnable or onDisable when the wanted state differs from enabledCalled_.
 * start() waits for a separate call, and runDestroy closes the cycle.
 */
#include "engine/scene/Behaviour.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"

namespace engine {

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() {
    // The scheduler and the application hold this pointer, so both must drop it here. No hooks
    // run: the derived part is already gone, which is why runDestroy has to come earlier.
    if (auto* app = Application::currentOrNull()) {
        app->scheduler().cancelAllInvokes(this);
        app->scheduler().stopAll(this);
        app->unregisterBehaviour(this);
    }
}

void Behaviour::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // While a scene is being built the hooks wait until every object exists.
    if (auto* app = Application::currentOrNull(); app && app->activationSuspended()) return;
    refreshActivation();
}

void Behaviour::refreshActivation() {
    GameObject& go = gameObject();
    bool objectActive = go.activeInHierarchy() && !go.isDestroyed();
    if (objectActive && !awoken_) {
        // Set before the call, so a nested refresh from inside awake() cannot run it twice.
        awoken_ = true;
        awake();
    }
    bool should = enabled_ && objectActive && !destroyedCalled_ && awoken_;
    // awake() may have changed things; read the state again.
    should = should && gameObject().activeInHierarchy() && enabled_;
    if (should && !enabledCalled_) {
        enabledCalled_ = true;
        onEnable();
    } else if (!should && enabledCalled_) {
        // Cleared before the hook, so startSequence refuses new work from inside onDisable. Named
        // invokes are left running; only sequences stop on disable.
        enabledCalled_ = false;
        if (auto* app = Application::currentOrNull()) app->scheduler().stopAll(this);
        onDisable();
    }
}

void Behaviour::runStartIfNeeded() {
    // A script that is disabled before its first start keeps waiting; once started, enabling it
    // again does not repeat start().
    if (started_ || !enabledCalled_) return;
    started_ = true;
    start();
}

void Behaviour::runDestroy() {
    if (destroyedCalled_) return;
    if (enabledCalled_) {
        enabledCalled_ = false;
        if (auto* app = Application::currentOrNull()) app->scheduler().stopAll(this);
        onDisable();
    }
    // From here on refreshActivation can no longer enable the script.
    destroyedCalled_ = true;
    if (auto* app = Application::currentOrNull()) {
        app->scheduler().cancelAllInvokes(this);
        app->scheduler().stopAll(this);
    }
    // A script that never woke gets no onDestroy.
    if (awoken_) onDestroy();
}

void Behaviour::invoke(const std::string& name, float delay, std::function<void()> fn) {
    Application::current().scheduler().invoke(this, name, delay, 0, false, std::move(fn));
}

void Behaviour::invokeRepeating(const std::string& name, float delay, float period,
                                std::function<void()> fn) {
    Application::current().scheduler().invoke(this, name, delay, period, true, std::move(fn));
}

void Behaviour::cancelInvoke(const std::string& name) {
    Application::current().scheduler().cancelInvoke(this, name);
}

void Behaviour::cancelAllInvokes() {
    Application::current().scheduler().cancelAllInvokes(this);
}

bool Behaviour::isInvoking(const std::string& name) const {
    return Application::current().scheduler().isInvoking(this, name);
}

SequenceHandle Behaviour::startSequence(Sequence seq, std::string name) {
    if (!enabledCalled_) return {};
    return Application::current().scheduler().start(this, std::move(seq), std::move(name));
}

void Behaviour::stopSequence(SequenceHandle& h) {
    // The handle is emptied below either way, so stopping twice does nothing.
    if (h) Application::current().scheduler().stop(h.id);
    h = {};
}

void Behaviour::stopSequence(const std::string& name) {
    Application::current().scheduler().stopNamed(this, name);
}

void Behaviour::stopAllSequences() {
    Application::current().scheduler().stopAll(this);
}

} // namespace engine
