#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A notification with any number of listeners, raised on the main thread. Listeners may
/// subscribe or unsubscribe from inside a handler; the change counts from the next raise.
template <class... Args> class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    /// Adds a listener; keep the id to remove it.
    Id subscribe(Handler h) {
        const Id id = ++nextId_;
        listeners_.push_back({id, std::move(h)});
        return id;
    }
    void unsubscribe(Id id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    [[nodiscard]] bool hasListeners() const { return !listeners_.empty(); }
    void clear() { listeners_.clear(); }

    /// Calls every listener present when the raise began that is still subscribed.
    void raise(Args... args) {
        const auto snapshot = listeners_;
        for (const auto& l : snapshot) {
            bool still = false;
            for (const auto& cur : listeners_)
                if (cur.id == l.id) still = true;
            if (still) l.fn(args...);
        }
    }

  private:
    struct Listener {
        Id id;
        Handler fn;
    };
    std::vector<Listener> listeners_;
    Id nextId_ = 0;
};

} // namespace engine
