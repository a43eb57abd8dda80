#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/Event.h"
#include "game/core/Json.h"

#include <string>

namespace game {

/// Routes every backend response by its code to the screen or controller that owns it. The login
/// reply, chips, settings, error messages, heartbeat and turn time-out are handled here.
class SocketEventReceiver : public engine::Singleton<SocketEventReceiver> {
  public:
    /// What became of one response.
    struct Dispatch {
        enum class Outcome {
            Handled,  ///< reached `handler`
            Dropped,  ///< its screen or controller is not loaded
            Queued,   ///< kept for a screen not loaded yet
            Ignored,  ///< a code without a handler, or one accepted with no action
            Rejected, ///< malformed: one error line, nothing changed
        };
        std::string code;
        Outcome outcome = Outcome::Ignored;
        std::string handler; ///< the operation reached, or the missing screen
    };

    /// Raised after every response with what became of it (tools and tests watch this).
    static inline Event<const Dispatch&> OnDispatched;

    /// Longest text accepted in a field copied into the account record.
    static constexpr std::size_t kMaxTextField = 2048;

    void onEnable() override;
    void onDisable() override;

    /// Dispatches one response envelope {"en", "data", "msg"}.
    void ReceiveData(const Json& e);

    [[nodiscard]] static const char* OutcomeName(Dispatch::Outcome o);

  private:
    Dispatch route(const std::string& code, const Json& e, const Json& data);
    Dispatch onLogin(const Json& data);
    Dispatch onTimeOut(const Json& data);
    /// Stores the three sound settings as text and applies them; false (nothing stored) when
    /// one of them is present but not a boolean.
    bool applySoundSettings(const Json& data, std::string& error);

    Event<const Json&>::Id subscription_ = 0;
};

} // namespace game
