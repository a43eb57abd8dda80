#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "platform/json/Json.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
} // namespace engine

namespace game {

/// In-match chat: the panel of quick messages and emoji (this component's own object, open at
/// scale one) and the bubbles beside the two seats. Messages and emoji go through the backend.
class PlayingChat : public engine::Singleton<PlayingChat> {
  public:
    /// Emoji numbers run from 0 to kEmojiCount - 1; sprite "Emoji<n>".
    static constexpr int kEmojiCount = 6;
    /// How long a bubble stays up.
    static constexpr float kBubbleSeconds = 2.0f;

    /// Template of a message button (bundle template "PreMsg"); its first child holds the text.
    const engine::Template* TxtMsgPrefab = nullptr;
    /// Template of an emoji button (bundle template "ImojiIcon"); its first child holds the image.
    const engine::Template* ImojiPrefabe = nullptr;
    /// The message texts of the last list received.
    std::vector<std::string> ServerMsg;

    /// Publishes `Inst` and finds the button containers and the bubbles.
    void onAwake() override;
    /// Takes the message list "GQCM", messages "SMIT" and emoji "SEMOJI".
    void onEnable() override;
    void onDisable() override;
    /// Loads the two templates.
    void start() override;

    /// The chat button: nothing while the local bubble shows, closes an open panel, otherwise
    /// asks the backend for the message list ("GQCM").
    void OnClickMsgBtn();
    /// The message list "GQCM": rebuilds the panel's buttons and opens it.
    void SetSeverPredefineMsg(const platform::Json& data);
    /// One button per text of `ServerMsg`, then the six emoji buttons; earlier buttons go first.
    void SetChatUsigServerData();
    /// Sends message `Index` of `ServerMsg` ("SMT").
    void OnClickPreMsg(int Index);
    /// Sends emoji `Index` ("SEMOJI").
    void OnClickEmoji(int Index);
    /// A message "SMIT": shown for two seconds in the sender's bubble; closes the panel.
    void DisplyMsgOnUserProfile(const platform::Json& data);
    /// An emoji "SEMOJI": shown for two seconds in the sender's emoji bubble; closes the panel.
    void DisplayImojiOnUserProfile(const platform::Json& data);
    /// Opens (scale one) or closes (scale zero) the panel.
    void OpenPlayingChat(engine::Vector3 scale);
    /// Hide the local message bubble, the opponent's, the local emoji bubble, the opponent's.
    void HideMsg1();
    void HidwMsg2();
    void HideImoji();
    void HideImoji2();

    /// The panel shows at full size.
    [[nodiscard]] bool IsOpen() const;

  private:
    void loadTemplates();
    void clearContent(engine::GameObject* content);
    /// Whether `sender` is this device's account.
    [[nodiscard]] static bool isLocal(const std::string& sender);

    engine::GameObject* txtMsgContent_ = nullptr;
    engine::GameObject* imojiContent_ = nullptr;
    engine::GameObject* user1Msg_ = nullptr;
    engine::GameObject* user2Msg_ = nullptr;
    engine::GameObject* user1Emoji_ = nullptr;
    engine::GameObject* user2Emoji_ = nullptr;
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
