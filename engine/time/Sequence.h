#pragma once
// Timed sequences: C++20 coroutines owned by a Behaviour and resumed by the application loop.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class Behaviour;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, NextPhysicsStep, Until };

/// Book-keeping of one running sequence (shared by the root coroutine and every nested one).
struct SequenceState {
    std::uint64_t id = 0;
    std::string name;
    Behaviour* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::uint64_t mark = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopRequested = false;
};

/// Return type of a sequence coroutine. Lazily started: hand it to Behaviour::startSequence, or
/// `co_await` it from another sequence to run it to completion.
class [[nodiscard]] Sequence {
  public:
    struct promise_type {
        SequenceState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    auto c = h.promise().continuation;
                    return c ? c : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() { return std::exchange(h_, {}); }
    [[nodiscard]] bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a nested sequence runs it inside the caller's sequence.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        h_.promise().state = parent.promise().state;
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

  private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// Handle of a running sequence; empty when none was started.
struct SequenceHandle {
    std::uint64_t id = 0;
    [[nodiscard]] explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    static SequenceState& stateOf(Sequence::Handle h) { return *h.promise().state; }
};
} // namespace detail

/// Waits `seconds` of game time (scaled; stops while the time scale is 0).
struct WaitSeconds : detail::WaitBase {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(Sequence::Handle h);
};
/// Waits `seconds` of real (unscaled) time.
struct WaitRealSeconds : detail::WaitBase {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(Sequence::Handle h);
};
/// Resumes in the next frame.
struct NextFrame : detail::WaitBase {
    void await_suspend(Sequence::Handle h);
};
/// Resumes at the end of the current frame, after every late update.
struct EndOfFrame : detail::WaitBase {
    void await_suspend(Sequence::Handle h);
};
/// Resumes right after the next physics step.
struct NextPhysicsStep : detail::WaitBase {
    void await_suspend(Sequence::Handle h);
};
/// Resumes in the first frame in which `predicate` holds (checked every frame).
///
/// g++ 12 runs the destructor of a temporary in a co_await operand twice. This awaiter survives
/// that (its destructor clears what it frees, so a second run does nothing), but a lambda
/// temporary handed to it is destroyed twice too: capture `this`, references or plain values
/// only, or bind the awaiter to a named local when the lambda captures strings or smart pointers.
struct WaitUntil : detail::WaitBase {
    template <class F> explicit WaitUntil(F&& f) : predicate(new std::function<bool()>(std::forward<F>(f))) {}
    WaitUntil(const WaitUntil&) = delete;
    WaitUntil& operator=(const WaitUntil&) = delete;
    ~WaitUntil() {
        delete predicate;
        predicate = nullptr;
    }
    bool await_ready() const { return !predicate || !*predicate || (*predicate)(); }
    void await_suspend(Sequence::Handle h);

    std::function<bool()>* predicate;
};

} // namespace engine
