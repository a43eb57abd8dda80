#pragma once

#include <memory>
#include <utility>

namespace engine {

/// Lets an object hand out callbacks that may be called after it is gone: a wrapped callback
/// does nothing once its guard has been destroyed. Main-thread only, like the callbacks.
class LifeGuard {
  public:
    LifeGuard() = default;
    LifeGuard(const LifeGuard&) = delete;
    LifeGuard& operator=(const LifeGuard&) = delete;

    /// `fn`, run only while this guard lives.
    template <class Fn> [[nodiscard]] auto wrap(Fn fn) const {
        return [alive = std::weak_ptr<const bool>(alive_), fn = std::move(fn)](auto&&... args) mutable {
            if (alive.lock()) fn(std::forward<decltype(args)>(args)...);
        };
    }

  private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

} // namespace engine
