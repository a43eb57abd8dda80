/*
 * Keeps the table that maps a reply code to its subscribed handlers. Subscribing adds an entry and
 * returns a Subscription that removes it again on reset, so a registration is tied to its owner.
 * The table has no lock, so its users must share one thread.
 */
#include "game/core/BackendReplies.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace game {

namespace {

struct Entry {
    std::uint64_t id;
    bool fallback;
    std::shared_ptr<const BackendReplies::Handler> handler;
};

struct Table {
    // std::less<> allows lookup by string_view without building a string.
    std::map<std::string, std::vector<Entry>, std::less<>> byCode;
    std::uint64_t nextId = 0;
};

// Created on first use, so subscribing works even during static initialisation.
Table& table() {
    static Table t;
    return t;
}

} // namespace

BackendReplies::Subscription::Subscription(Subscription&& other) noexcept
    : code_(std::move(other.code_)), id_(std::exchange(other.id_, 0)) {}

BackendReplies::Subscription& BackendReplies::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The old registration must be removed first, or nothing could remove it afterwards.
        reset();
        code_ = std::move(other.code_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void BackendReplies::Subscription::reset() {
    if (id_ == 0) return;
    // The id is zeroed as it is passed on, so a second reset does nothing.
    BackendReplies::remove(code_, std::exchange(id_, 0));
}

BackendReplies::Subscription BackendReplies::subscribe(std::string code, Handler handler) {
    return add(std::move(code), std::move(handler), false);
}

BackendReplies::Subscription BackendReplies::subscribe(std::string code, std::string handler,
                                                       std::function<void(const Reply&)> act) {
    return add(
        std::move(code),
        [name = std::move(handler), act = std::move(act)](const Reply& r) {
            act(r);
            return Result::handled(name);
        },
        false);
}

BackendReplies::Subscription BackendReplies::subscribeFallback(std::string code, Handler handler) {
    return add(std::move(code), std::move(handler), true);
}

// With normal 1, fallback 2 and normal 3 added in that order, 3 answers; once 3 is removed, 1
// does, and then fallback 2.
std::shared_ptr<const BackendReplies::Handler> BackendReplies::receiver(std::string_view code) {
    const auto& byCode = table().byCode;
    auto it = byCode.find(code);
    if (it == byCode.end()) return nullptr;
    const auto& entries = it->second;
    // Newest first: a screen loaded later takes over from one still around.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e)
        if (!e->fallback) return e->handler;
    // Only fallbacks are left (entries is never empty here).
    return entries.back().handler;
}

BackendReplies::Subscription BackendReplies::add(std::string code, Handler handler, bool fallback) {
    Table& t = table();
    // Incremented before use, so ids start at 1 and 0 can mean "no registration".
    const std::uint64_t id = ++t.nextId;
    // The map copies `code` here; it is moved away only on the next line.
    t.byCode[code].push_back({id, fallback, std::make_shared<const Handler>(std::move(handler))});
    return Subscription(std::move(code), id);
}

void BackendReplies::remove(const std::string& code, std::uint64_t id) {
    auto& byCode = table().byCode;
    auto it = byCode.find(code);
    if (it == byCode.end()) return;
    std::erase_if(it->second, [id](const Entry& e) { return e.id == id; });
    // Dropping empty lists keeps the rule that receiver() relies on when it reads the last entry.
    if (it->second.empty()) byCode.erase(it);
}

} // namespace game
