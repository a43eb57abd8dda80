/*
 * Waits for one of several socket codes or a timeout, whichever comes first. start subscribes to
 * dispatched events and sets a named timer on the owner; the side that finishes first ends the
 * other before running its callback.
 */
#include "game/account/AnswerWait.h"

#include "engine/scene/Behaviour.h"
#include "game/backend/SocketEventReceiver.h"

#include <algorithm>

namespace game {

std::vector<std::string> AnswerWait::AnswersTo(const std::string& reply) {
    return {reply, "POP", "NR", "WP"};
}

AnswerWait::AnswerWait(engine::Behaviour& owner, std::string name) : owner_(owner), name_(std::move(name)) {}

AnswerWait::~AnswerWait() {
    if (subscription_) SocketEventReceiver::OnDispatched.unsubscribe(subscription_);
}

void AnswerWait::start(std::vector<std::string> codes, std::function<void()> onTimeout,
                       std::function<void(const std::string& code)> onAnswer, float seconds) {
    // A new start replaces a wait still in progress, without calling its callbacks.
    cancel();
    codes_ = std::move(codes);
    subscription_ = SocketEventReceiver::OnDispatched.subscribe(
        [this, onAnswer = std::move(onAnswer)](const SocketEventReceiver::Dispatch& d) {
            if (std::find(codes_.begin(), codes_.end(), d.code) == codes_.end()) return;
            // cancel drops the subscription that holds this function, so the callback and code are
            // copied out first. Cancelling before the call also lets the callback start a new
            // wait.
            const auto fn = onAnswer;
            const std::string code = d.code;
            cancel();
            if (fn) fn(code);
        });
    owner_.invoke(name_, seconds, [this, onTimeout = std::move(onTimeout)] {
        // Only the subscription ends here: the timer that runs this is finishing on its own.
        const auto fn = onTimeout;
        SocketEventReceiver::OnDispatched.unsubscribe(subscription_);
        subscription_ = 0;
        if (fn) fn();
    });
}

void AnswerWait::cancel() {
    if (subscription_) SocketEventReceiver::OnDispatched.unsubscribe(subscription_);
    subscription_ = 0;
    owner_.cancelInvoke(name_);
}

} // namespace game
