// Match event subscriptions without a room: a subscription hears its code for as long as its
// handle lives, and a receiver dropped by an earlier one is not called.
#include "game/multiplayer/RoomEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Quaternion;
using engine::Vector3;
using game::RoomCode;
using game::RoomEvents;
using game::RoomPayload;
using game::RoomSubscription;

RoomPayload::Args rotation(float y) {
    return RoomPayload::ArgsOf<RoomCode::StickRotation>{Quaternion{0, y, 0, 1}};
}

TEST(RoomEvents, ASubscriptionHearsItsCodeWhileItsHandleLives) {
    std::vector<std::string> heard;
    auto listen = [&](const char* who) {
        return RoomEvents::subscribe<RoomCode::StickRotation>(
            [&heard, who](Quaternion q) { heard.push_back(std::string(who) + " " + std::to_string(q.y)); });
    };
    RoomSubscription first = listen("first");
    RoomSubscription second = listen("second");
    RoomSubscription other =
        RoomEvents::subscribe<RoomCode::BallDrag>([&](Vector3) { heard.push_back("drag"); });

    RoomEvents::deliver(RoomCode::StickRotation, rotation(1));
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1.000000", "second 1.000000"}));

    // Moving a handle keeps one subscription, not two; the moved-from handle holds none.
    heard.clear();
    RoomSubscription moved = std::move(second);
    EXPECT_FALSE(second);
    first.reset();
    RoomEvents::deliver(RoomCode::StickRotation, rotation(2));
    EXPECT_EQ(heard, (std::vector<std::string>{"second 2.000000"}));

    // Assigning over a handle ends what it held.
    heard.clear();
    moved = listen("third");
    RoomEvents::deliver(RoomCode::StickRotation, rotation(3));
    EXPECT_EQ(heard, (std::vector<std::string>{"third 3.000000"}));

    moved = RoomSubscription();
    EXPECT_FALSE(RoomEvents::hasSubscriber(RoomCode::StickRotation));
    EXPECT_TRUE(RoomEvents::hasSubscriber(RoomCode::BallDrag));
    {
        RoomSubscription scoped = listen("scoped");
        EXPECT_TRUE(RoomEvents::hasSubscriber(RoomCode::StickRotation));
    }
    EXPECT_FALSE(RoomEvents::hasSubscriber(RoomCode::StickRotation));
}

TEST(RoomEvents, AReceiverDroppedDuringAnEventIsNotCalledAndOneAddedHearsTheNext) {
    struct Receiver {
        std::vector<std::pair<Vector3, float>> pulls;
        void pull(Vector3 at, float value) { pulls.emplace_back(at, value); }
    };
    auto later = std::make_unique<Receiver>();
    Receiver added;
    RoomSubscription laterSub;
    RoomSubscription addedSub;
    // The first receiver destroys the second one's component, and brings in a third.
    RoomSubscription first = RoomEvents::subscribe<RoomCode::PullStick>([&](Vector3, float) {
        laterSub.reset();
        later.reset();
        if (!addedSub) addedSub = RoomEvents::subscribe<RoomCode::PullStick, &Receiver::pull>(&added);
    });
    laterSub = RoomEvents::subscribe<RoomCode::PullStick, &Receiver::pull>(later.get());

    const RoomPayload::Args args = RoomPayload::ArgsOf<RoomCode::PullStick>{Vector3{0, -200, 0}, 0.5f};
    RoomEvents::deliver(RoomCode::PullStick, args);
    EXPECT_TRUE(added.pulls.empty());
    RoomEvents::deliver(RoomCode::PullStick, args);
    ASSERT_EQ(added.pulls.size(), 1u);
    EXPECT_EQ(added.pulls[0].first, (Vector3{0, -200, 0}));
    EXPECT_EQ(added.pulls[0].second, 0.5f);
}

} // namespace
