#pragma once
#include "platform/json/Json.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

/// Who receives each backend reply code. A receiver subscribes to the codes it handles while it
/// is enabled and keeps the subscription; dropping it unsubscribes. The dispatcher reads and checks
/// a reply, then hands it to the code's receiver: the newest subscriber, or when there is none the
/// newest fallback (one that keeps the reply for a screen not loaded yet). The dispatcher knows no
/// receiver, and a receiver knows nothing of the others. Main thread only.
class BackendReplies {
  public:
    /// One reply as its receiver gets it.
    struct Reply {
        const std::string& code;
        const platform::Json& envelope; ///< the whole message {"en", "data", "msg"}
        const platform::Json& data;     ///< its "data" (null when the message has none)
    };

    /// What became of one reply.
    struct Result {
        enum class Outcome {
            Handled,  ///< reached `handler`
            Dropped,  ///< its screen or controller is not loaded
            Queued,   ///< kept for a screen not loaded yet
            Ignored,  ///< a code without a handler, or one accepted with no action
            Rejected, ///< malformed: one error line, nothing changed
        };
        std::string code;
        Outcome outcome = Outcome::Ignored;
        std::string handler; ///< the operation reached, the missing screen, or where it was kept

        // A receiver leaves `code` empty; the dispatcher fills it in.
        [[nodiscard]] static Result handled(std::string handler) {
            return {{}, Outcome::Handled, std::move(handler)};
        }
        [[nodiscard]] static Result dropped(std::string missing) {
            return {{}, Outcome::Dropped, std::move(missing)};
        }
        [[nodiscard]] static Result queued(std::string where) {
            return {{}, Outcome::Queued, std::move(where)};
        }
        [[nodiscard]] static Result ignored() { return {}; }
    };

    using Handler = std::function<Result(const Reply&)>;

    /// One code's subscription, held by its receiver. Moving hands it over; destroying it or
    /// `reset` ends it.
    class Subscription {
      public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }

        void reset();
        [[nodiscard]] bool active() const noexcept { return id_ != 0; }

      private:
        friend class BackendReplies;
        Subscription(std::string code, std::uint64_t id) : code_(std::move(code)), id_(id) {}

        std::string code_;
        std::uint64_t id_ = 0;
    };

    /// Makes `handler` the receiver of `code` until the subscription ends.
    [[nodiscard]] static Subscription subscribe(std::string code, Handler handler);
    /// For a receiver that always acts: `act` runs and the reply counts as handled by `handler`.
    [[nodiscard]] static Subscription subscribe(std::string code, std::string handler,
                                                std::function<void(const Reply&)> act);
    /// Receives `code` only while it has no other subscriber.
    [[nodiscard]] static Subscription subscribeFallback(std::string code, Handler handler);

    /// The receiver of `code` right now, or null. The dispatcher keeps its own reference for the
    /// call, so a receiver may unsubscribe (or be destroyed) while it handles the reply.
    [[nodiscard]] static std::shared_ptr<const Handler> receiver(std::string_view code);

  private:
    static Subscription add(std::string code, Handler handler, bool fallback);
    static void remove(const std::string& code, std::uint64_t id);
};

} // namespace game
