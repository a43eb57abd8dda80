#pragma once
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "platform/json/Json.h"

#include <optional>
#include <string>

namespace game {

/// Reads every backend response, checks the fields its receiver relies on, and hands it to the
/// receiver subscribed to its code (`BackendReplies`); it knows no receiver itself. A code whose
/// receiver is not loaded is dropped, naming the screen that would take it. The sound settings
/// ("UGS" and the end of the login reply) are stored here before their receiver applies them.
class SocketEventReceiver : public engine::Singleton<SocketEventReceiver> {
  public:
    /// What became of one response.
    using Dispatch = BackendReplies::Result;

    /// Raised after every response with what became of it (tools and tests watch this).
    static inline engine::Event<const Dispatch&> OnDispatched;

    /// Longest text accepted in a field copied into the account record.
    static constexpr std::size_t kMaxTextField = 2048;

    /// The fields of the login reply "SP" that fill the player's record, read in one place: the
    /// dispatcher refuses a reply that does not read, its receiver reads it again to take it in.
    struct LoginReply {
        std::string id;
        std::string name;
        std::string image;
        double chips = 0;
        double bonusChips = 0;
        bool showBonus = false;
        std::optional<std::string> loginType;
        std::optional<std::string> contact;
        std::optional<std::string> gt;
        std::optional<std::string> game;
        std::optional<std::string> tbid;
        std::string roomToken; ///< the room service's ticket; never logged
    };

    void onEnable() override;
    void onDisable() override;

    /// Dispatches one response envelope {"en", "data", "msg"}.
    void ReceiveData(const platform::Json& e);

    [[nodiscard]] static const char* OutcomeName(Dispatch::Outcome o);

    /// Text of a string, number or boolean field; nullopt for objects, arrays, null, a missing
    /// field, or text longer than `kMaxTextField`.
    [[nodiscard]] static std::optional<std::string> ScalarText(const platform::Json* v);
    /// Reads "data" of a login reply; on failure `why` says what did not read.
    [[nodiscard]] static std::optional<LoginReply> ReadLoginReply(const platform::Json& data,
                                                                  std::string& why);

  private:
    Dispatch route(const std::string& code, const platform::Json& e, const platform::Json& data);
    /// Hands the reply to its receiver, or drops it naming `missing`.
    static Dispatch deliver(const BackendReplies::Reply& reply, const char* missing);
    /// Stores the three sound settings as text and has the "UGS" receiver apply them; false
    /// (nothing stored) when one of them is present but not a boolean.
    static bool applySoundSettings(const BackendReplies::Reply& reply, std::string& error);

    engine::Event<const platform::Json&>::Id subscription_ = 0;
};

} // namespace game
