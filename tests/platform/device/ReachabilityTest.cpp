/*
 * Checks how a list of interface addresses is classified, and then which source current() obeys:
 * an override first, the environment variable next, the system's interfaces last. The
 * classification cases are plain data and need no network, whereas the second test changes
 * process-wide state and undoes each change before it ends.
 */
#include "platform/device/Reachability.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using platform::NetworkReachability;
using platform::Reachability;

TEST(Reachability, OnlyAnUpNonLoopbackInterfaceWithAUsableAddressCounts) {
    using A = Reachability::InterfaceAddress;
    // The three flags are up, loopback and usable address, in that order. In "ethernet up" the
    // loopback entry {true, true, true} is ignored and {true, false, true} gives Lan.
    const struct {
        const char* name;
        std::vector<A> addresses;
        NetworkReachability expected;
    } cases[] = {
        {"no interfaces", {}, NetworkReachability::None},
        {"loopback only", {{true, true, true}}, NetworkReachability::None},
        {"ethernet up", {{true, true, true}, {true, false, true}}, NetworkReachability::Lan},
        {"ethernet down", {{false, false, true}}, NetworkReachability::None},
        {"link-local only", {{true, false, false}}, NetworkReachability::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reachability::classify(c.addresses), c.expected) << c.name;
}

TEST(Reachability, OverrideThenEnvironmentThenSystem) {
    ::setenv("TABRIX_REACHABILITY", "mobile", 1);
    EXPECT_EQ(Reachability::current(), NetworkReachability::Mobile);
    // The variable still says "mobile" here, so None can come only from the override.
    Reachability::setOverride(NetworkReachability::None);
    EXPECT_EQ(Reachability::current(), NetworkReachability::None);
    EXPECT_FALSE(Reachability::isReachable());
    Reachability::setOverride(NetworkReachability::Lan);
    EXPECT_TRUE(Reachability::isReachable());
    // An empty optional removes the override; while one is set, the environment is not consulted.
    Reachability::setOverride(std::nullopt);
    ::setenv("TABRIX_REACHABILITY", "none", 1);
    EXPECT_EQ(Reachability::current(), NetworkReachability::None);
    ::unsetenv("TABRIX_REACHABILITY");
    EXPECT_NE(Reachability::current(), NetworkReachability::Mobile); // this machine never reports Mobile
}
