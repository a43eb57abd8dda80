/*
 * Keeps two lists: named delayed calls, run by runDueInvokes(), and coroutine sequences, resumed
 * by three passes according to what they wait for. A sequence runs inside resume() until it
 * suspends with a new wait or ends. Stopping or ending only sets stopRequested and dirty_;
 * collect() later destroys the frames, which keeps a frame alive while its own code is executing.
 * Entries live on the heap, so pointers to them survive growth of the lists.
 */
#include "engine/time/Scheduler.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cstdio>

namespace engine {

Scheduler::~Scheduler() {
    for (auto& s : sequences_)
        if (s->root) s->root.destroy();
}

// A negative delay counts as 0. The due time is taken from time(), which is the fixed clock inside
// a physics step.
void Scheduler::invoke(Behaviour* owner, const std::string& name, float delay, float period, bool repeating,
                       std::function<void()> fn) {
    invokes_.push_back(
        std::make_unique<Invocation>(Invocation{nextId_++, owner, name, time_.time() + std::max(0.0f, delay),
                                                period, repeating, false, std::move(fn)}));
}

void Scheduler::cancelInvoke(Behaviour* owner, const std::string& name) {
    for (auto& i : invokes_)
        if (i->owner == owner && i->name == name) i->cancelled = true;
}

void Scheduler::cancelAllInvokes(Behaviour* owner) {
    for (auto& i : invokes_)
        if (i->owner == owner) i->cancelled = true;
}

bool Scheduler::isInvoking(const Behaviour* owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](auto& i) { return !i->cancelled && i->owner == owner && i->name == name; });
}

void Scheduler::runDueInvokes() {
    const double now = time_.time();
    // Calls added while running wait for the next pass; order is by due time, then by registration.
    std::vector<Invocation*> due;
    for (auto& i : invokes_)
        if (!i->cancelled && i->due <= now) due.push_back(i.get());
    std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->due < b->due; });
    for (Invocation* i : due) {
        // An earlier call of this same pass may have cancelled this one.
        if (i->cancelled) continue;
        if (i->repeating) {
            // Missed repeats are dropped, not caught up: with period 0.5 and due 2.0, a pass at
            // 2.1 sets 2.5, while a pass at 3.0 sets 3.0. A period of 0 or less becomes due just
            // after now, so it waits until time has moved.
            i->due = i->period > 0 ? std::max(i->due + i->period, now) : now + 1e-9;
        } else {
            // Marked before the call, so isInvoking() is already false inside it and a renewed
            // invoke() adds a separate entry that the final erase keeps.
            i->cancelled = true;
        }
        auto fn = i->fn; // the call may cancel or re-register itself
        fn();
    }
    std::erase_if(invokes_, [](auto& i) { return i->cancelled; });
}

// Runs the sequence up to its first wait before returning; an empty Sequence gives an empty
// handle.
SequenceHandle Scheduler::start(Behaviour* owner, Sequence seq, std::string name) {
    auto h = seq.release();
    if (!h) return {};
    auto st = std::make_unique<SequenceState>();
    st->id = nextId_++;
    st->name = std::move(name);
    st->owner = owner;
    st->root = h;
    st->leaf = h;
    // Must precede the first resume, because the waits reach their state through the promise.
    h.promise().state = st.get();
    SequenceState& s = *st;
    sequences_.push_back(std::move(st));
    // Copied because collect() may free the state that s refers to.
    std::uint64_t id = s.id;
    resume(s);
    collect();
    return isRunning(id) ? SequenceHandle{id} : SequenceHandle{id};
}

void Scheduler::stop(std::uint64_t id) {
    for (auto& s : sequences_)
        if (s->id == id) s->stopRequested = true;
    dirty_ = true;
    collect();
}

void Scheduler::stopNamed(Behaviour* owner, const std::string& name) {
    for (auto& s : sequences_)
        if (s->owner == owner && s->name == name) s->stopRequested = true;
    dirty_ = true;
    collect();
}

void Scheduler::stopAll(Behaviour* owner) {
    for (auto& s : sequences_)
        if (s->owner == owner) s->stopRequested = true;
    dirty_ = true;
    collect();
}

bool Scheduler::isRunning(std::uint64_t id) const {
    return std::any_of(sequences_.begin(), sequences_.end(),
                       [&](auto& s) { return s->id == id && !s->stopRequested && !s->root.done(); });
}

bool Scheduler::isDue(const SequenceState& s) const {
    switch (s.kind) {
    case WaitKind::Seconds:
        return time_.time() >= s.until;
    case WaitKind::RealSeconds:
        return time_.realtimeSinceStartup() >= s.until;
    case WaitKind::NextFrame:
        // The mark is the frame in which the wait began: one begun in frame 7 ends in frame 8 at
        // the earliest.
        return time_.frameCount() > s.mark;
    case WaitKind::Until:
        return !s.predicate || s.predicate();
    default:
        // End-of-frame and physics waits are never due here; their own passes resume them.
        return false;
    }
}

void Scheduler::resume(SequenceState& s) {
    if (s.stopRequested || s.running || s.root.done()) return;
    // Cleared before resuming, so that a kind found afterwards was set by a wait armed during this
    // run.
    s.kind = WaitKind::None;
    s.running = true;
    // The leaf is the innermost suspended coroutine. When a nested one finishes, its final suspend
    // passes control to its parent within this same call.
    s.leaf.resume();
    s.running = false;
    // The stored root handle is type-erased; the typed one is needed to read the promise's error.
    // An exception from a nested sequence gets here only if its parent lets it through.
    auto root = Sequence::Handle::from_address(s.root.address());
    if (root.done() && root.promise().error) {
        try {
            std::rethrow_exception(root.promise().error);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[error] sequence '%s' stopped by an exception: %s\n", s.name.c_str(),
                         e.what());
        } catch (...) {
            std::fprintf(stderr, "[error] sequence '%s' stopped by an exception\n", s.name.c_str());
        }
    }
    if (root.done()) s.stopRequested = true;
    if (s.stopRequested) dirty_ = true;
}

void Scheduler::collect() {
    if (!dirty_) return;
    // A sequence that is running right now (it stopped itself) is destroyed once it suspends.
    std::vector<std::unique_ptr<SequenceState>> dead;
    for (auto& s : sequences_)
        if (s->stopRequested && !s->running) dead.push_back(std::move(s));
    std::erase_if(sequences_, [](auto& s) { return !s; });
    dirty_ = std::any_of(sequences_.begin(), sequences_.end(), [](auto& s) { return s->stopRequested; });
    // Destroyed only after the list is consistent again, since destructors of a frame's locals may
    // call back into the scheduler.
    for (auto& s : dead)
        s->root.destroy();
}

template <class Pred>
static std::vector<std::uint64_t> idsWhere(const std::vector<std::unique_ptr<SequenceState>>& v, Pred p) {
    std::vector<std::uint64_t> ids;
    for (auto& s : v)
        if (p(*s)) ids.push_back(s->id);
    return ids;
}

static SequenceState* findById(std::vector<std::unique_ptr<SequenceState>>& v, std::uint64_t id) {
    for (auto& s : v)
        if (s && s->id == id) return s.get();
    return nullptr;
}

// Takes the ids first, because a resumed sequence may start or stop others and so change the list.
// Each id is looked up again: one removed meanwhile is skipped, and one started meanwhile waits
// for a later pass.
void Scheduler::resumeFrameWaits() {
    auto ids = idsWhere(sequences_, [&](const SequenceState& s) {
        return s.kind == WaitKind::Seconds || s.kind == WaitKind::RealSeconds ||
               s.kind == WaitKind::NextFrame || s.kind == WaitKind::Until;
    });
    for (auto id : ids)
        if (SequenceState* s = findById(sequences_, id); s && isDue(*s)) resume(*s);
    collect();
}

void Scheduler::resumeEndOfFrameWaits() {
    auto ids = idsWhere(sequences_, [](const SequenceState& s) { return s.kind == WaitKind::EndOfFrame; });
    // Each id occurs once, so a sequence that awaits the end of frame again is not resumed twice
    // in this pass.
    for (auto id : ids)
        if (SequenceState* s = findById(sequences_, id); s && s->kind == WaitKind::EndOfFrame) resume(*s);
    collect();
}

void Scheduler::resumePhysicsWaits() {
    auto ids = idsWhere(sequences_, [&](const SequenceState& s) {
        return s.kind == WaitKind::NextPhysicsStep && time_.fixedStepCount() > s.mark;
    });
    for (auto id : ids)
        if (SequenceState* s = findById(sequences_, id); s && s->kind == WaitKind::NextPhysicsStep)
            resume(*s);
    collect();
}

} // namespace engine
