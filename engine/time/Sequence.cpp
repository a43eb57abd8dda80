/*
 * Suspends a coroutine by recording in its SequenceState which coroutine to resume and what ends
 * the wait; the Scheduler's passes read that record.
 */
#include "engine/time/Sequence.h"

#include "engine/app/Application.h"

namespace engine {

static SequenceState& arm(Sequence::Handle h, WaitKind kind) {
    SequenceState& s = *h.promise().state;
    s.leaf = h;
    s.kind = kind;
    return s;
}

void WaitSeconds::await_suspend(Sequence::Handle h) {
    // The end time is fixed on suspending: 2.5 seconds awaited at game time 10 end at 12.5.
    arm(h, WaitKind::Seconds).until = Application::current().time().time() + seconds;
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) {
    arm(h, WaitKind::RealSeconds).until = Application::current().time().realtimeSinceStartup() + seconds;
}

void NextFrame::await_suspend(Sequence::Handle h) {
    arm(h, WaitKind::NextFrame).mark = Application::current().time().frameCount();
}

void EndOfFrame::await_suspend(Sequence::Handle h) {
    arm(h, WaitKind::EndOfFrame);
}

void NextPhysicsStep::await_suspend(Sequence::Handle h) {
    arm(h, WaitKind::NextPhysicsStep).mark = Application::current().time().fixedStepCount();
}

void WaitUntil::await_suspend(Sequence::Handle h) {
    // Copied, since the awaiter deletes its own predicate.
    arm(h, WaitKind::Until).predicate = *predicate;
}

} // namespace engine
