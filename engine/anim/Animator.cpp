/*
 * Keeps the parameters and the current state of an animation state machine and moves it along
 * `transitions`, which are searched in list order so that the first match wins. Setters log their
 * call before acting, so the log also holds calls that changed nothing. Moves go through enter(),
 * which restarts the clock that update() compares with `after`; deserialize() alone writes the
 * start state directly.
 */
#include "engine/anim/Animator.h"

#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"

namespace engine {

// Matches whatever the current state is: `from` is not looked at here. A trigger no transition
// uses stays set until resetTrigger().
void Animator::setTrigger(const std::string& name) {
    calls_.push_back({"trigger", name, 1});
    for (const auto& t : transitions)
        if (!t.trigger.empty() && t.trigger == name) {
            enter(t.state); // the transition consumes the trigger
            return;
        }
    triggers_.insert(name);
}

void Animator::resetTrigger(const std::string& name) {
    calls_.push_back({"resetTrigger", name, 0});
    triggers_.erase(name);
}

void Animator::setBool(const std::string& name, bool v) {
    calls_.push_back({"bool", name, v ? 1.0f : 0.0f});
    // An unset bool reads as false, so a first setBool(name, false) is stored but moves nothing.
    bool changed = getBool(name) != v;
    bools_[name] = v;
    if (!changed) return;
    for (const auto& t : transitions)
        if (!t.parameter.empty() && t.parameter == name && t.value == v) {
            enter(t.state);
            return;
        }
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::setFloat(const std::string& name, float v) {
    calls_.push_back({"float", name, v});
    floats_[name] = v;
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::setInteger(const std::string& name, int v) {
    // The log holds a float, so beyond 16777216 the logged value may be rounded; `ints_` keeps the
    // exact one.
    calls_.push_back({"int", name, static_cast<float>(v)});
    ints_[name] = v;
}

int Animator::getInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Animator::play(const std::string& state) {
    calls_.push_back({"play", state, 0});
    enter(state);
}

void Animator::enter(const std::string& state) {
    state_ = state;
    timeInState_ = 0;
}

void Animator::update() {
    // With speed 2, a transition with `after` 1 falls due after 0.5 s of game time. At most one is
    // taken per frame, and time past the limit is dropped because enter() zeroes the clock.
    timeInState_ += appTime().deltaTime() * speed;
    for (const auto& t : transitions)
        if (t.after > 0 && t.from == state_ && timeInState_ >= t.after) {
            enter(t.state);
            return;
        }
}

void Animator::deserialize(FieldReader& f) {
    controllerName = f.getString("controller", controllerName);
    state_ = f.getString("defaultState", state_);
    speed = f.getFloat("speed", speed);
    if (f.has("transitions")) {
        const auto& arr = f.raw()["transitions"];
        if (!arr.is_array()) f.fail("transitions", "expected a list");
        for (const auto& t : arr) {
            if (!t.is_object() || !t.contains("state") || !t["state"].is_string())
                f.fail("transitions", "each transition needs a \"state\"");
            Transition tr;
            tr.state = t["state"].get<std::string>();
            if (t.contains("trigger") && t["trigger"].is_string())
                tr.trigger = t["trigger"].get<std::string>();
            if (t.contains("bool") && t["bool"].is_string()) tr.parameter = t["bool"].get<std::string>();
            if (t.contains("value") && t["value"].is_boolean()) tr.value = t["value"].get<bool>();
            if (t.contains("from") && t["from"].is_string()) tr.from = t["from"].get<std::string>();
            if (t.contains("after") && t["after"].is_number()) tr.after = t["after"].get<float>();
            // Values of the wrong type were skipped above, so an entry whose only condition is
            // mistyped is rejected here. `from` counts only together with a positive `after`.
            const bool timed = !tr.from.empty() && tr.after > 0;
            if (tr.trigger.empty() && tr.parameter.empty() && !timed)
                f.fail("transitions",
                       "a transition needs a \"trigger\", a \"bool\" or \"from\" with \"after\" seconds");
            transitions.push_back(std::move(tr));
        }
    }
    if (f.has("enabled")) setEnabled(f.getBool("enabled", true));
}

} // namespace engine
