#pragma once
#include "engine/time/Sequence.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
class Time;

/// Runs the named delayed calls and the timed sequences of every behaviour.
class Scheduler {
  public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Named calls.
    void invoke(Behaviour* owner, const std::string& name, float delay, float period, bool repeating,
                std::function<void()> fn);
    void cancelInvoke(Behaviour* owner, const std::string& name);
    void cancelAllInvokes(Behaviour* owner);
    [[nodiscard]] bool isInvoking(const Behaviour* owner, const std::string& name) const;
    /// Runs every call that is due at the current game time.
    void runDueInvokes();

    // Sequences.
    SequenceHandle start(Behaviour* owner, Sequence seq, std::string name);
    void stop(std::uint64_t id);
    void stopNamed(Behaviour* owner, const std::string& name);
    void stopAll(Behaviour* owner);
    [[nodiscard]] bool isRunning(std::uint64_t id) const;
    [[nodiscard]] std::size_t runningCount() const { return sequences_.size(); }

    /// Resumes the sequences whose wait of the given kinds is over.
    void resumeFrameWaits();
    void resumeEndOfFrameWaits();
    void resumePhysicsWaits();

    /// Current frame and step marks used by the waits.
    [[nodiscard]] const Time& time() const { return time_; }

  private:
    struct Invocation {
        std::uint64_t id;
        Behaviour* owner;
        std::string name;
        double due;
        float period;
        bool repeating;
        bool cancelled;
        std::function<void()> fn;
    };

    void resume(SequenceState& s);
    void collect();
    bool isDue(const SequenceState& s) const;

    const Time& time_;
    std::vector<std::unique_ptr<Invocation>> invokes_;
    std::vector<std::unique_ptr<SequenceState>> sequences_;
    std::uint64_t nextId_ = 1;
    bool dirty_ = false;
};

} // namespace engine
