#pragma once
#include "engine/scene/Behaviour.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// An animation state machine, headless: parameters and the current state are kept and every call
/// is recorded; nothing is animated. Transitions from scene data may move the state on a trigger
/// or a bool.
class Animator : public Behaviour {
  public:
    struct Call {
        std::string kind; ///< "trigger", "resetTrigger", "bool", "float", "int", "play"
        std::string name;
        float value = 0;
    };
    /// A move to `state` when `trigger` fires, when bool `parameter` becomes `value`, or once
    /// `after` seconds of game time have passed in state `from` (a clip that ends).
    struct Transition {
        std::string trigger;
        std::string parameter;
        bool value = true;
        std::string state;
        std::string from;
        float after = 0;
    };

    /// Name of the controller asset (bundle data); its clips can be swapped by name.
    std::string controllerName;
    std::map<std::string, std::string> clipOverrides;
    std::vector<Transition> transitions;
    float speed = 1;

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    /// Set and not yet consumed by a transition or reset.
    [[nodiscard]] bool isTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
    void setBool(const std::string& name, bool v);
    [[nodiscard]] bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float v);
    [[nodiscard]] float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int v);
    [[nodiscard]] int getInteger(const std::string& name) const;
    /// Jumps to a state by name.
    void play(const std::string& state);
    [[nodiscard]] const std::string& currentState() const { return state_; }

    [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    void deserialize(FieldReader& f) override;
    void update() override;

  private:
    void enter(const std::string& state);

    std::string state_;
    float timeInState_ = 0;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::vector<Call> calls_;
};

} // namespace engine
