/*
 * Finds out whether there is a network from three sources in turn: an atomic override, an
 * environment variable, then the interface list. Only the last goes through classify, which works
 * on plain flags and so needs no real interfaces. No answer is cached, so a change shows on the
 * next call.
 */
#include "platform/device/Reachability.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// Lies outside the enum's values 0 to 2, so one atomic int can hold either a forced answer or
// none.
constexpr int kNoOverride = -1;
std::atomic<int> overrideValue{kNoOverride};

std::optional<NetworkReachability> fromEnvironment() {
    const char* v = std::getenv("TABRIX_REACHABILITY");
    if (!v || !*v) return std::nullopt;
    const std::string_view s(v);
    if (s == "none") return NetworkReachability::None;
    if (s == "mobile") return NetworkReachability::Mobile;
    if (s == "lan") return NetworkReachability::Lan;
    static std::atomic<bool> reported{false};
    // exchange returns the previous value, so only the first bad reading logs, although the
    // variable is read again on later calls.
    if (!reported.exchange(true))
        Log::error("reachability: ignoring TABRIX_REACHABILITY, not none, mobile or lan");
    return std::nullopt;
}

bool usableAddress(const sockaddr* addr) {
    if (addr->sa_family == AF_INET) {
        const uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(addr)->sin_addr.s_addr);
        return ip != 0 && (ip >> 16) != 0xa9fe; // 169.254/16 means no lease was ever obtained
    }
    if (addr->sa_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr;
        return !IN6_IS_ADDR_LINKLOCAL(&a) && !IN6_IS_ADDR_UNSPECIFIED(&a) && !IN6_IS_ADDR_LOOPBACK(&a);
    }
    // Other families, such as the link-layer entries Linux also lists, do not show that an IP
    // address was assigned.
    return false;
}

NetworkReachability fromSystem() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::None;
    std::vector<Reachability::InterfaceAddress> addresses;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // getifaddrs may list an interface without an address, and usableAddress dereferences its
        // argument.
        if (!i->ifa_addr) continue;
        const unsigned flags = i->ifa_flags;
        addresses.push_back({(flags & IFF_UP) && (flags & IFF_RUNNING), (flags & IFF_LOOPBACK) != 0,
                             usableAddress(i->ifa_addr)});
    }
    ::freeifaddrs(list);
    return Reachability::classify(addresses);
}

} // namespace

NetworkReachability Reachability::current() {
    // Loaded once, so the test and the cast see the same value even if another thread changes the
    // override.
    const int forced = overrideValue.load();
    if (forced != kNoOverride) return static_cast<NetworkReachability>(forced);
    if (auto env = fromEnvironment()) return *env;
    return fromSystem();
}

void Reachability::setOverride(std::optional<NetworkReachability> value) {
    overrideValue.store(value ? static_cast<int>(*value) : kNoOverride);
}

NetworkReachability Reachability::classify(std::span<const InterfaceAddress> addresses) {
    const bool any = std::any_of(addresses.begin(), addresses.end(),
                                 [](const InterfaceAddress& a) { return a.up && !a.loopback && a.usable; });
    return any ? NetworkReachability::Lan : NetworkReachability::None;
}

} // namespace platform
