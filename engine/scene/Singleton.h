#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <source_location>
#include <typeinfo>

namespace engine {

/// What a second live instance of a singleton component does when it is created.
enum class SecondInstance {
    /// It becomes `Inst`: the latest instance is the one reached.
    TakesOver,
    /// It removes its own object and the first stays `Inst`: for components that must be unique.
    RemovesItsObject,
};

/// Stops the program: `type` has no live instance where `caller` needs one.
[[noreturn]] void missingInstance(const std::type_info& type, const std::source_location& caller);

/// Base of a component reached through its static `Inst`: published when the component is created,
/// before its own creation work (`onAwake`), and cleared when it is destroyed, before its own
/// clean-up (`onDestroyed`), unless another instance has taken over since.
template <class T, SecondInstance Second = SecondInstance::TakesOver> class Singleton : public Behaviour {
  public:
    /// The published instance, or nullptr.
    static inline T* Inst = nullptr;

    /// `Inst` where its absence is a wiring bug (the scene or the code lacks a manager that must be
    /// there), not an outcome: stops the program with a message naming the type and the caller.
    [[nodiscard]] static T& required(std::source_location caller = std::source_location::current()) {
        if (!Inst) missingInstance(typeid(T), caller);
        return *Inst;
    }

    void awake() final {
        if constexpr (Second == SecondInstance::RemovesItsObject) {
            if (Inst && Inst != this) {
                removed_ = true;
                GameObject::destroy(&gameObject());
                return;
            }
        }
        Inst = static_cast<T*>(this);
        onAwake();
    }

    void onDestroy() final {
        if (Inst == this) Inst = nullptr;
        if (!removed_) onDestroyed();
    }

  protected:
    Singleton() = default;

    /// The component's own creation work; `Inst` is set.
    virtual void onAwake() {}
    /// The component's own clean-up; `Inst` no longer names it.
    virtual void onDestroyed() {}

  private:
    bool removed_ = false;
};

} // namespace engine
