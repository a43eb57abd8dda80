// The in-match chat on the real "Pool" scene: the chat button and the panel's buttons pressed
// through their scene bindings, the backend's notices fed through the whole response path, and the
// requests the backend would get.
#include "game/PoolSceneFixture.h"
#include "game/RecordingTransport.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/GS.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketEventReceiver.h"
#include "game/backend/SocketHandler.h"
#include "game/match_ui/PlayingChat.h"
#include "game/match_ui/PlayingChatObj.h"
#include "platform/log/Log.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using platform::Json;

namespace {

using engine::GameObject;
using engine::Vector3;
using platform::Json;

using gametest::RecordingTransport;

// A notice whose "fu" equals this name counts as the player's own and goes to the first seat's
// bubbles; another name goes to the second seat's.
const char* const kSelf = "Ann";
const char* const kTable = "T42";

// Requests and error lines are collected in the two vectors at the end, so a test can check what
// was sent and logged as well as what is on screen.
class PlayingChatTest : public pooltest::PoolSceneFixture {
  protected:
    // The order is needed: the recorder and the factory are in place before the socket handler
    // exists, and the player's name and table are set before the base class loads the match scene.
    // The managers live in the persistent scene, so a test that reloads the match scene keeps
    // them.
    void SetUp() override {
        RecordingTransport::sent = &sent_;
        game::SocketHandler::TransportFactory = [] { return std::make_unique<RecordingTransport>(); };
        // Only errors are kept. The sink holds a pointer to this fixture, so it must not outlive
        // it.
        platform::Log::setSink([this](platform::LogLevel level, const std::string& line) {
            if (level == platform::LogLevel::Error) errors_.push_back(line);
        });
        GameObject* managers = app().scenes().persistentScene().createObject("Managers");
        auto* gs = managers->addComponent<game::GS>();
        managers->addComponent<game::SocketEventManager>();
        managers->addComponent<game::SocketHandler>();
        managers->addComponent<game::SocketEventReceiver>();
        gs->_userData.Name = kSelf;
        gs->CurrentPoolPlayingTableId = kTable;
        PoolSceneFixture::SetUp();
    }
    // The scene goes first, while the sink and the recorder still have somewhere to write. After
    // that the static hooks are cleared, because they point into this object and the next test
    // builds a new one.
    void TearDown() override {
        PoolSceneFixture::TearDown();
        platform::Log::setSink({});
        RecordingTransport::sent = nullptr;
        game::SocketHandler::TransportFactory = {};
    }

    [[nodiscard]] game::PlayingChat& chat() const { return *game::PlayingChat::Inst; }

    /// A backend notice, through decoding and dispatch as it would arrive.
    void notice(const std::string& code, const Json& data) {
        game::SocketHandler::Inst->TestResponse(Json{{"en", code}, {"data", data}});
    }
    void listOf(const std::vector<std::string>& texts) {
        // Starting from an explicit array makes an empty list arrive as an empty list and not as
        // null, which the empty-list check below depends on.
        Json list = Json::array();
        for (const auto& t : texts)
            list.push_back({{"message", t}});
        notice("GQCM", {{"list", list}});
    }

    // Clicking the component runs whatever the scene has bound to the button, so a broken binding
    // fails the test too. A failed assertion leaves only this helper; the calling test goes on.
    void press(GameObject* g) {
        ASSERT_NE(g, nullptr);
        auto* b = g->getComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << g->name() << " is no button";
        b->click();
    }
    void press(const std::string& name) { press(find(name)); }

    // Any scale other than zero counts as shown, even one in the middle of an animation. A missing
    // object counts as hidden, so tests that expect something hidden should also know that it
    // exists.
    [[nodiscard]] bool shown(const std::string& name) const {
        GameObject* g = find(name);
        return g && !(g->transform().localScale() == Vector3::zero());
    }
    [[nodiscard]] bool panelOpen() const { return shown("PlayingChat"); }
    [[nodiscard]] std::string bubbleText(const std::string& name) const {
        return find(name)->child(0)->getComponent<engine::Text>()->text();
    }
    // A missing object or image yields a marker text, so the comparison fails with a readable
    // message instead of a null access.
    [[nodiscard]] std::string sprite(GameObject* g) const {
        auto* img = g ? g->getComponent<engine::Image>() : nullptr;
        return img ? img->spriteName() : "<none>";
    }
    /// The buttons a player can press in a content column (old ones go at the frame's end).
    [[nodiscard]] std::vector<GameObject*> buttons(const std::string& content) const {
        // A replaced button remains a child until the frame ends, so it is filtered out here by
        // its destroyed mark. That makes this list right immediately, while childCount() is right
        // only after a frame. A missing column gives an empty list.
        std::vector<GameObject*> out;
        GameObject* c = find(content);
        for (std::size_t i = 0; c && i < c->childCount(); ++i)
            if (GameObject* b = c->child(i); b->activeSelf() && !b->isDestroyed()) out.push_back(b);
        return out;
    }
    [[nodiscard]] std::vector<std::string> sentCodes() const {
        std::vector<std::string> out;
        for (const Json& e : sent_)
            out.push_back(e.value("en", ""));
        return out;
    }

    std::vector<Json> sent_;
    std::vector<std::string> errors_;
};

// The digit is the seat: 1 for the player, 2 for the opponent. Message and emoji have separate
// bubbles.
const char* const kBubbles[] = {"User1MSgToShow", "User2MSgToShow", "User1EmojiToShow", "User2EmojiToShow"};

TEST_F(PlayingChatTest, SceneStartsWithThePanelAndBubblesHidden) {
    ASSERT_NE(game::PlayingChat::Inst, nullptr);
    EXPECT_EQ(&chat().gameObject(), find("PlayingChat"));
    EXPECT_FALSE(panelOpen());
    for (const char* b : kBubbles)
        EXPECT_FALSE(shown(b)) << b;
    // The hidden state is checked before any frame has run, the templates after one. Tests that
    // fill the panel therefore run a frame first.
    frames(1);
    EXPECT_NE(chat().TxtMsgPrefab, nullptr) << "the templates load on the first frame";
    EXPECT_NE(chat().ImojiPrefabe, nullptr);
}

// Asking for the list doesn't open the panel; it opens when the answer arrives. With no answer
// given here, the rows that send a request expect it to stay closed.
TEST_F(PlayingChatTest, ChatButtonAsksForTheListOrClosesThePanelButNotWhileTheLocalBubbleShows) {
    struct Case {
        const char* what;
        std::function<void()> before;
        std::vector<std::string> requests;
        bool openAfter;
    };
    // In the third row the player's own message closes the panel, so it is opened again
    // afterwards. Otherwise a closed panel would look the same whether or not the button had done
    // anything.
    const Case cases[] = {
        {"closed: asks for the list", [] {}, {"GQCM"}, false},
        {"open: closes without a request", [this] { chat().OpenPlayingChat(Vector3::one()); }, {}, false},
        {"the local bubble shows: nothing",
         [this] {
             chat().OpenPlayingChat(Vector3::one());
             notice("SMIT", {{"fu", kSelf}, {"text", "hi"}});
             chat().OpenPlayingChat(Vector3::one());
         },
         {},
         true},
        {"only the opponent's bubble shows: asks",
         [this] {
             notice("SMIT", {{"fu", "Bob"}, {"text", "hi"}});
         },
         {"GQCM"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reload();
        c.before();
        // Cleared after the preparation, so only requests caused by the press are compared.
        sent_.clear();
        press("Btn_Chat");
        EXPECT_EQ(sentCodes(), c.requests);
        EXPECT_EQ(panelOpen(), c.openAfter);
    }
    // This reads what the last row left behind, so the last row has to be one that sends a
    // request.
    EXPECT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0]["data"], "") << "the list request carries empty data";
}

TEST_F(PlayingChatTest, ListOpensThePanelWithItsMessagesAndSixEmojiAndReopeningReplacesThem) {
    frames(1);
    listOf({"Good shot!", "\"Thanks!\"", "Oops!"});
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(chat().ServerMsg, (std::vector<std::string>{"Good shot!", "Thanks!", "Oops!"}))
        << "quotes trimmed";
    const auto msgs = buttons("TxtMsg_Content");
    ASSERT_EQ(msgs.size(), 3u);
    for (std::size_t i = 0; i < msgs.size(); ++i) {
        EXPECT_EQ(msgs[i]->name(), "PreMsg");
        // The index is what a click hands on, so it has to match the button's place in the list.
        EXPECT_EQ(msgs[i]->getComponent<game::PlayingChatObj>()->Index, static_cast<int>(i));
        EXPECT_EQ(msgs[i]->child(0)->getComponent<engine::Text>()->text(), chat().ServerMsg[i]);
        EXPECT_EQ(msgs[i]->transform().localScale(), Vector3::one());
    }
    const auto emoji = buttons("Imoji_Content");
    ASSERT_EQ(emoji.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(emoji[static_cast<std::size_t>(i)]->name(), "Imoji");
        EXPECT_EQ(emoji[static_cast<std::size_t>(i)]->getComponent<game::PlayingChatObj>()->Index, i);
        EXPECT_EQ(sprite(emoji[static_cast<std::size_t>(i)]->child(0)), "Emoji" + std::to_string(i));
    }

    // The columns stack their buttons, top down, without overlap.
    frames(1);
    for (const char* column : {"TxtMsg_Content", "Imoji_Content"}) {
        SCOPED_TRACE(column);
        const auto bs = buttons(column);
        // Starts at the second button, as each is compared with the one above it. With y growing
        // upwards, the lower one's top edge may touch the upper one's bottom edge but not pass it:
        // heights of 40 at y -20 and -60 meet at -40 and pass.
        for (std::size_t i = 1; i < bs.size(); ++i) {
            auto* above = bs[i - 1]->getComponent<engine::RectTransform>();
            auto* below = bs[i]->getComponent<engine::RectTransform>();
            EXPECT_LE(below->anchoredPosition().y + below->height() / 2,
                      above->anchoredPosition().y - above->height() / 2);
        }
    }

    // Closed and opened again with a new list: only the new buttons are left.
    press("Btn_Chat");
    EXPECT_FALSE(panelOpen());
    // The count of pressable buttons is right straight away; the old ones leave the column at the
    // end of the frame, hence the child counts after one more frame.
    listOf({"Hurry up!", "Nice try!"});
    EXPECT_EQ(buttons("TxtMsg_Content").size(), 2u);
    EXPECT_EQ(buttons("Imoji_Content").size(), 6u);
    frames(1);
    EXPECT_EQ(find("TxtMsg_Content")->childCount(), 2u);
    EXPECT_EQ(find("Imoji_Content")->childCount(), 6u);
    EXPECT_EQ(buttons("TxtMsg_Content")[1]->child(0)->getComponent<engine::Text>()->text(), "Nice try!");

    // An empty list still offers the emoji.
    listOf({});
    frames(1);
    EXPECT_EQ(find("TxtMsg_Content")->childCount(), 0u);
    EXPECT_EQ(find("Imoji_Content")->childCount(), 6u);
    EXPECT_TRUE(panelOpen());
}

TEST_F(PlayingChatTest, PanelButtonsSendTheirMessageOrEmoji) {
    frames(1);
    listOf({"Good shot!", "Well played!"});
    sent_.clear();
    press(buttons("TxtMsg_Content")[1]);
    press(buttons("Imoji_Content")[4]);
    press(buttons("Imoji_Content")[0]);
    ASSERT_EQ(sent_.size(), 3u);
    EXPECT_EQ(sent_[0], (Json{{"en", "SMT"}, {"data", {{"msg", "Well played!"}}}}));
    EXPECT_EQ(sent_[1], (Json{{"en", "SEMOJI"}, {"data", {{"t_id", kTable}, {"eid", 4}}}}));
    // Emoji 0 is checked as well, since a zero is easily mistaken for no choice at all.
    EXPECT_EQ(sent_[2]["data"]["eid"], 0);
    EXPECT_TRUE(panelOpen()) << "the panel closes when the backend echoes the message";

    // A message index the list does not have sends nothing.
    sent_.clear();
    errors_.clear();
    // Both values are the first beyond the end: two messages have indices 0 and 1, six emoji 0 to
    // 5. Each refusal logs one line, which makes two.
    chat().OnClickPreMsg(2);
    chat().OnClickEmoji(6);
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(PlayingChatTest, MessagesAndEmojiShowBesideTheSendersSeatCloseThePanelAndHideAfterTwoSeconds) {
    struct Case {
        const char* code;
        const char* from;
        const char* bubble;
    };
    const Case cases[] = {
        {"SMIT", kSelf, "User1MSgToShow"},
        {"SMIT", "Bob", "User2MSgToShow"},
        {"SEMOJI", kSelf, "User1EmojiToShow"},
        {"SEMOJI", "Bob", "User2EmojiToShow"},
    };
    // The reload gives each row fresh bubbles, so a hide still pending from the row before can't
    // affect this one. The panel is opened first so that its closing is the notice's doing.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " from " + c.from);
        reload();
        errors_.clear();
        chat().OpenPlayingChat(Vector3::one());
        const bool message = std::string(c.code) == "SMIT";
        if (message)
            notice(c.code, {{"fu", c.from}, {"text", "Good shot!"}});
        else
            notice(c.code, {{"fu", c.from}, {"eid", 3}});
        EXPECT_FALSE(panelOpen());
        // Checks all four bubbles, so one that appears at the wrong seat or of the wrong kind
        // fails too.
        for (const char* b : kBubbles)
            EXPECT_EQ(shown(b), std::string(b) == c.bubble) << b;
        if (message)
            EXPECT_EQ(bubbleText(c.bubble), "Good shot!");
        else
            EXPECT_EQ(sprite(find(c.bubble)), "Emoji3");
        // The two runs enclose the two seconds with a tenth to spare on either side: still shown
        // at 1.9, gone at 2.1. Frame rounding can't tip the result.
        runFor(1.9);
        EXPECT_TRUE(shown(c.bubble));
        runFor(0.2);
        EXPECT_FALSE(shown(c.bubble));
        EXPECT_TRUE(errors_.empty()) << errors_.front();
    }
}

// The last check falls 2.1 seconds after the first message but only 1.1 after the second. A timer
// restarted by the second message would still show the bubble there and fail the test.
TEST_F(PlayingChatTest, ASecondMessageWithinTwoSecondsReplacesTheTextAndTheFirstHideStillHidesIt) {
    notice("SMIT", {{"fu", "Bob"}, {"text", "first"}});
    runFor(1.0);
    notice("SMIT", {{"fu", "Bob"}, {"text", "second"}});
    EXPECT_EQ(bubbleText("User2MSgToShow"), "second");
    runFor(0.9);
    EXPECT_TRUE(shown("User2MSgToShow"));
    runFor(0.2);
    EXPECT_FALSE(shown("User2MSgToShow")) << "two seconds after the first message";
}

TEST_F(PlayingChatTest, BadNoticesLogOneLineAndChangeNothing) {
    struct Case {
        const char* what;
        const char* code;
        Json data;
    };
    // The two rows with a good entry ahead of a bad one show that a list is taken whole or not at
    // all: "ok" must not reach the stored messages. The emoji rows cover both ends of 0 to 5 and
    // values of the wrong kind.
    const Case cases[] = {
        {"list missing", "GQCM", Json::object()},
        {"list not a list", "GQCM", {{"list", "Good shot!"}}},
        {"an entry not an object", "GQCM", {{"list", {{{"message", "ok"}}, 5}}}},
        {"a message not text", "GQCM", {{"list", {{{"message", "ok"}}, {{"message", 3}}}}}},
        {"data not an object", "GQCM", "list"},
        {"message without fu", "SMIT", {{"text", "hi"}}},
        {"fu not text", "SMIT", {{"fu", 7}, {"text", "hi"}}},
        {"message without text", "SMIT", {{"fu", "Bob"}}},
        {"emoji without fu", "SEMOJI", {{"eid", 1}}},
        {"eid above five", "SEMOJI", {{"fu", "Bob"}, {"eid", 6}}},
        {"eid below zero", "SEMOJI", {{"fu", "Bob"}, {"eid", -1}}},
        {"eid as text", "SEMOJI", {{"fu", "Bob"}, {"eid", "2"}}},
        {"eid not whole", "SEMOJI", {{"fu", "Bob"}, {"eid", 2.5}}},
        {"eid missing", "SEMOJI", {{"fu", kSelf}}},
    };
    frames(1);
    listOf({"Good shot!", "Oops!"});
    // Filling the list has opened the panel, and a zero scale closes it again. The rows then start
    // from a closed panel with two known messages.
    chat().OpenPlayingChat(Vector3::zero());
    frames(1);
    // There is no reload between rows, so a change made by one bad notice would also be seen by
    // the rows after it. Exactly one error is expected, so neither silence nor a repeated report
    // passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors_.clear();
        notice(c.code, c.data);
        EXPECT_EQ(errors_.size(), 1u);
        EXPECT_FALSE(panelOpen());
        EXPECT_EQ(chat().ServerMsg, (std::vector<std::string>{"Good shot!", "Oops!"}));
        EXPECT_EQ(buttons("TxtMsg_Content").size(), 2u);
        for (const char* b : kBubbles)
            EXPECT_FALSE(shown(b)) << b;
    }
    // A bad message does not close an open panel either.
    chat().OpenPlayingChat(Vector3::one());
    notice("SEMOJI", {{"fu", "Bob"}, {"eid", 9}});
    EXPECT_TRUE(panelOpen());
}

} // namespace
