/*
 * Checks which receiver gets a backend reply when several subscribe to the same code. `named`
 * subscribes a receiver that reports its own name, and `deliver` looks up the current receiver and
 * returns that name, so each expectation reads as who answered. A subscription lasts as long as
 * its `Subscription` object: leaving scope, `reset` or assigning over it ends it, and the result
 * of `named` must therefore be kept.
 */
#include "game/core/BackendReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Json;

namespace {

using game::BackendReplies;
using platform::Json;
using Result = BackendReplies::Result;

/// Calls the current receiver of `code` as the dispatcher does; "-" when there is none.
std::string deliver(const std::string& code, const Json& data = Json::object()) {
    const Json envelope{{"en", code}, {"data", data}};
    const auto receiver = BackendReplies::receiver(code);
    return receiver ? (*receiver)({code, envelope, data}).handler : "-";
}

BackendReplies::Subscription named(const std::string& code, const std::string& name) {
    // Captures the name by value because the receiver outlives this call.
    return BackendReplies::subscribe(code,
                                     [name](const BackendReplies::Reply&) { return Result::handled(name); });
}

TEST(BackendRepliesTest, TheNewestSubscriberTakesACodeAndAnOlderOneTakesItBack) {
    auto first = named("MP", "first");
    {
        auto second = named("MP", "second");
        auto other = named("GAL", "other");
        EXPECT_EQ(deliver("MP"), "second");
        EXPECT_EQ(deliver("GAL"), "other");
    }
    // The inner scope has ended both of its subscriptions: "MP" falls back to the older receiver,
    // while "GAL" had no other and is left with none.
    EXPECT_EQ(deliver("MP"), "first");
    EXPECT_EQ(deliver("GAL"), "-");
    first.reset();
    EXPECT_EQ(deliver("MP"), "-");
}

TEST(BackendRepliesTest, AFallbackAnswersOnlyWhileTheCodeHasNoOtherSubscriber) {
    auto kept = BackendReplies::subscribeFallback(
        "WD", [](const BackendReplies::Reply&) { return Result::queued("kept"); });
    EXPECT_EQ(deliver("WD"), "kept");
    {
        auto screen = named("WD", "screen");
        // Whichever subscribed first, the screen wins over the fallback.
        auto laterFallback = BackendReplies::subscribeFallback(
            "WD", [](const BackendReplies::Reply&) { return Result::queued("later"); });
        EXPECT_EQ(deliver("WD"), "screen");
    }
    EXPECT_EQ(deliver("WD"), "kept");
}

TEST(BackendRepliesTest, ASubscriptionEndsOnceWhereverItWasMovedTo) {
    std::vector<BackendReplies::Subscription> held;
    held.push_back(named("MP", "held"));
    BackendReplies::Subscription moved = std::move(held.back());
    EXPECT_FALSE(held.back().active());
    EXPECT_TRUE(moved.active());
    held.clear(); // the emptied one ends nothing
    EXPECT_EQ(deliver("MP"), "held");
    // Assigning over a live subscription ends it first.
    moved = named("GAL", "gal");
    EXPECT_EQ(deliver("MP"), "-");
    EXPECT_EQ(deliver("GAL"), "gal");
}

TEST(BackendRepliesTest, AReceiverMayUnsubscribeWhileItHandlesItsReply) {
    std::vector<std::string> seen;
    // Declared ahead of the assignment because the receiver captures it by reference in order to
    // end its own subscription.
    BackendReplies::Subscription once;
    once = BackendReplies::subscribe("MP", "once", [&](const BackendReplies::Reply& r) {
        once.reset();
        seen.push_back(r.data.dump()); // the closure is still alive after its subscription ended
    });
    EXPECT_EQ(deliver("MP", Json{{"n", 1}}), "once");
    EXPECT_EQ(deliver("MP", Json{{"n", 2}}), "-");
    EXPECT_EQ(seen, std::vector<std::string>{R"({"n":1})"});
}

} // namespace
