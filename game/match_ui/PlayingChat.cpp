/*
 * Runs the in-match chat as a round trip through the backend. The chat button requests the message
 * list, and the "GQCM" reply rebuilds the buttons and opens the panel. Pressing a button sends a
 * message or an emoji, and the bubble appears only when "SMIT" or "SEMOJI" comes back, which also
 * closes the panel and schedules the bubble's hiding. Visibility is held in the objects' scales,
 * so there is no separate open flag. Replies are checked before they change anything; a malformed
 * one is logged and dropped.
 */
#include "game/match_ui/PlayingChat.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/backend/SendRequest.h"
#include "game/match_ui/PlayingChatObj.h"
#include "game/match_ui/ScreenAccount.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"

#include <optional>

using platform::Json;
using platform::JsonRead;

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

// Any scale other than zero counts as showing, and a missing object counts as hidden.
bool showing(const GameObject* g) {
    return g && !(g->transform().localScale() == Vector3::zero());
}

void show(GameObject* g, bool on) {
    if (g) g->transform().setLocalScale(on ? Vector3::one() : Vector3::zero());
}

// Looks below the given object first and searches the whole scene only if that fails, so a
// container inside the panel wins over another of the same name.
GameObject* named(GameObject& under, const char* name) {
    if (GameObject* g = under.findDescendant(name)) return g;
    return GameObject::find(name);
}

// Returns nothing, which lets the void handlers log and leave in one `return reject(...)`
// statement.
void reject(const char* code, const std::string& why) {
    platform::Log::error(std::string("chat ") + code + ": " + why + "; ignored");
}

/// The string field `key` of an object, or nothing.
std::optional<std::string> stringField(const Json& data, const char* key) {
    // The object check comes first, so a reply that is a list or a plain value is treated as
    // lacking the field.
    const Json* v = data.is_object() ? JsonRead::field(data, key) : nullptr;
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

/// An emoji number 0..kEmojiCount-1 written as a whole number, or nothing.
std::optional<int> emojiNumber(const Json& data) {
    const Json* v = data.is_object() ? JsonRead::field(data, "eid") : nullptr;
    // A number such as 2.0 or the text "2" is refused; only a JSON integer passes.
    if (!v || !v->is_number_integer()) return std::nullopt;
    // Read in a wide type and range-checked before narrowing, so a large value such as 4294967296
    // is refused instead of possibly wrapping to 0.
    const auto n = v->get<long long>();
    if (n < 0 || n >= PlayingChat::kEmojiCount) return std::nullopt;
    return static_cast<int>(n);
}

// The text sits on the first child, not on the object itself. A missing object, child or text
// component is passed over without a message.
void setFirstChildText(GameObject* g, const std::string& text) {
    GameObject* c = g ? g->child(0) : nullptr;
    if (auto* t = c ? c->getComponent<engine::Text>() : nullptr) t->setText(text);
}

std::string emojiSprite(int n) {
    return "Emoji" + std::to_string(n);
}

} // namespace

void PlayingChat::onAwake() {
    txtMsgContent_ = named(gameObject(), "TxtMsg_Content");
    imojiContent_ = named(gameObject(), "Imoji_Content");
    // The bubbles are searched for in the whole scene, not under the panel. User 1 is the local
    // player and user 2 the opponent.
    user1Msg_ = GameObject::find("User1MSgToShow");
    user2Msg_ = GameObject::find("User2MSgToShow");
    user1Emoji_ = GameObject::find("User1EmojiToShow");
    user2Emoji_ = GameObject::find("User2EmojiToShow");
}

void PlayingChat::start() {
    loadTemplates();
}

void PlayingChat::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(BackendReplies::subscribe("GQCM", "PlayingChat.SetSeverPredefineMsg",
                                                 [this](const Reply& r) { SetSeverPredefineMsg(r.data); }));
    replies_.push_back(BackendReplies::subscribe("SMIT", "PlayingChat.DisplyMsgOnUserProfile",
                                                 [this](const Reply& r) { DisplyMsgOnUserProfile(r.data); }));
    replies_.push_back(
        BackendReplies::subscribe("SEMOJI", "PlayingChat.DisplayImojiOnUserProfile",
                                  [this](const Reply& r) { DisplayImojiOnUserProfile(r.data); }));
}

void PlayingChat::onDisable() {
    // Drops all three subscriptions, so enabling again does not handle each reply twice.
    replies_.clear();
}

void PlayingChat::loadTemplates() {
    const engine::AssetBundle* bundle = engine::AssetBundle::current();
    // With no bundle yet the templates stay null; `SetChatUsigServerData` calls this again, and
    // templates already found are kept.
    if (!bundle) return;
    if (!TxtMsgPrefab) TxtMsgPrefab = bundle->getTemplate("PreMsg");
    if (!ImojiPrefabe) ImojiPrefabe = bundle->getTemplate("ImojiIcon");
}

bool PlayingChat::IsOpen() const {
    // Needs a scale of exactly one, so a panel at any size in between does not count as open.
    return gameObject().transform().localScale() == Vector3::one();
}

void PlayingChat::OnClickMsgBtn() {
    // Tested before the open check, so while the local bubble is up a click does not close the
    // panel either.
    if (showing(user1Msg_)) return;
    if (IsOpen()) {
        OpenPlayingChat(Vector3::zero());
        return;
    }
    // Only the request goes out here; the panel stays closed until `SetSeverPredefineMsg` receives
    // the list.
    if (!SendRequest(&SocketEventManager::GACM)) platform::Log::error("chat: no backend connection for GQCM");
}

void PlayingChat::SetSeverPredefineMsg(const Json& data) {
    const Json* list = data.is_object() ? JsonRead::field(data, "list") : nullptr;
    if (!list || !list->is_array()) return reject("GQCM", "\"list\" is missing or not a list");
    // Collected in a separate list so that one bad entry rejects the whole reply and leaves the
    // earlier texts and buttons as they were.
    std::vector<std::string> texts;
    texts.reserve(list->size());
    for (const Json& entry : *list) {
        auto msg = stringField(entry, "message");
        if (!msg) return reject("GQCM", "an entry has no text \"message\"");
        texts.push_back(JsonRead::trimQuotes(*msg));
    }
    ServerMsg = std::move(texts);
    // The buttons are built before the panel opens, and from `ServerMsg`, so the new list must
    // already be in place.
    SetChatUsigServerData();
    OpenPlayingChat(Vector3::one());
}

void PlayingChat::clearContent(GameObject* content) {
    if (!content) return;
    // The children are still attached during this loop, so going up by index does not skip any.
    for (std::size_t i = 0; i < content->childCount(); ++i) {
        GameObject* c = content->child(i);
        // Destruction waits for the frame's end; inactive, the old buttons leave the layout now.
        c->setActive(false);
        GameObject::destroy(c);
    }
}

void PlayingChat::SetChatUsigServerData() {
    loadTemplates();
    const engine::AssetBundle* bundle = engine::AssetBundle::current();
    // A list per opening: without this every opening would stack another copy of the buttons.
    clearContent(txtMsgContent_);
    clearContent(imojiContent_);
    // Makes one button under the given parent and returns it, or null if the template, the parent
    // or the new object is missing; the callers accept null.
    auto place = [&](const engine::Template* tpl, GameObject* parent, const char* name,
                     int index) -> GameObject* {
        if (!tpl || !parent) return nullptr;
        GameObject* g = tpl->instantiate(parent, bundle);
        if (!g) return nullptr;
        g->transform().setLocalScale(Vector3::one());
        Vector3 p = g->transform().localPosition();
        // Keeps the template's x and y but sets the depth to zero, level with the parent.
        g->transform().setLocalPosition({p.x, p.y, 0});
        g->setName(name);
        // The index is how a pressed button later says which message or emoji it stands for.
        if (auto* obj = g->getComponent<PlayingChatObj>()) obj->Index = index;
        return g;
    };
    // Logged without stopping: a missing template leaves out only its own kind of button.
    if (!TxtMsgPrefab || !ImojiPrefabe)
        platform::Log::error("chat: the bundle lacks the templates \"PreMsg\" or \"ImojiIcon\"");
    // The button's index is the text's position in `ServerMsg`, which `OnClickPreMsg` uses to find
    // the text again.
    for (std::size_t i = 0; i < ServerMsg.size(); ++i)
        setFirstChildText(place(TxtMsgPrefab, txtMsgContent_, "PreMsg", static_cast<int>(i)), ServerMsg[i]);
    for (int i = 0; i < kEmojiCount; ++i) {
        GameObject* g = place(ImojiPrefabe, imojiContent_, "Imoji", i);
        GameObject* icon = g ? g->child(0) : nullptr;
        if (auto* img = icon ? icon->getComponent<engine::Image>() : nullptr) img->setSprite(emojiSprite(i));
    }
}

void PlayingChat::OnClickPreMsg(int Index) {
    // The negative test has to come first: cast to an unsigned type, -1 would turn into a huge
    // number. With three texts, indexes 0 to 2 pass.
    if (Index < 0 || static_cast<std::size_t>(Index) >= ServerMsg.size()) {
        platform::Log::error("chat: no message " + std::to_string(Index) + " in the list");
        return;
    }
    // The text itself is sent, not its index. No bubble is shown here; it waits for the "SMIT"
    // reply.
    if (!SendRequest(&SocketEventManager::SMT, ServerMsg[static_cast<std::size_t>(Index)]))
        platform::Log::error("chat: no backend connection for SMT");
}

void PlayingChat::OnClickEmoji(int Index) {
    if (Index < 0 || Index >= kEmojiCount) {
        platform::Log::error("chat: no emoji " + std::to_string(Index));
        return;
    }
    // Unlike a message, an emoji is sent as its number.
    if (!SendRequest(&SocketEventManager::SEMOJI, Index))
        platform::Log::error("chat: no backend connection for SEMOJI");
}

bool PlayingChat::isLocal(const std::string& sender) {
    // Asked for on each reply rather than stored, so a changed name takes effect at once.
    const std::string local = screen_account::ownName();
    return sender == local;
}

void PlayingChat::DisplyMsgOnUserProfile(const Json& data) {
    const auto sender = stringField(data, "fu");
    // Both fields are checked before any bubble is touched, so a bad reply leaves the screen
    // unchanged.
    if (!sender) return reject("SMIT", "\"fu\" is missing or not text");
    const auto text = stringField(data, "text");
    if (!text) return reject("SMIT", "\"text\" is missing or not text");
    const bool local = isLocal(*sender);
    GameObject* bubble = local ? user1Msg_ : user2Msg_;
    // The text is set before the bubble is shown, so it does not appear with the previous message.
    setFirstChildText(bubble, *text);
    show(bubble, true);
    OpenPlayingChat(Vector3::zero());
    // Each message schedules its own hide: a second one within the time is cut short by the first.
    if (local)
        invoke("HideMsg1", kBubbleSeconds, [this] { HideMsg1(); });
    else
        invoke("HidwMsg2", kBubbleSeconds, [this] { HidwMsg2(); });
}

void PlayingChat::DisplayImojiOnUserProfile(const Json& data) {
    const auto sender = stringField(data, "fu");
    if (!sender) return reject("SEMOJI", "\"fu\" is missing or not text");
    // An `eid` of 5 is the highest accepted and selects the sprite "Emoji5"; 6 is rejected.
    const auto eid = emojiNumber(data);
    if (!eid) return reject("SEMOJI", "\"eid\" is not an emoji number 0 to 5");
    const bool local = isLocal(*sender);
    GameObject* bubble = local ? user1Emoji_ : user2Emoji_;
    if (auto* img = bubble ? bubble->getComponent<engine::Image>() : nullptr)
        img->setSprite(emojiSprite(*eid));
    // Shown even if the sprite could not be set, since only the image lookup depends on the
    // component.
    show(bubble, true);
    OpenPlayingChat(Vector3::zero());
    if (local)
        invoke("HideImoji", kBubbleSeconds, [this] { HideImoji(); });
    else
        invoke("HideImoji2", kBubbleSeconds, [this] { HideImoji2(); });
}

// The scale is the panel's whole open state: one makes `IsOpen` true, and zero hides it while the
// object stays active and keeps receiving replies.
void PlayingChat::OpenPlayingChat(Vector3 scale) {
    gameObject().transform().setLocalScale(scale);
}

// Each of the four bubbles has its own hide method, so the timer of one does not hide another.
void PlayingChat::HideMsg1() {
    show(user1Msg_, false);
}
void PlayingChat::HidwMsg2() {
    show(user2Msg_, false);
}
void PlayingChat::HideImoji() {
    show(user1Emoji_, false);
}
void PlayingChat::HideImoji2() {
    show(user2Emoji_, false);
}

} // namespace game
