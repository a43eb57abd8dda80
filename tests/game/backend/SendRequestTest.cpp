/*
 * Checks that SendRequest builds a request through a member function of the event manager and
 * passes it to the socket handler, and that it returns false and sends nothing when either global
 * instance is null.
 */
#include "BackendFixture.h"

#include "game/backend/SendRequest.h"

namespace tabrix_test {
namespace {

class SendRequestTest : public BackendTest {};

TEST_F(SendRequestTest, BuildsAndSendsOneRequestOnlyWhenBothManagersAreThere) {
    fake_->open = true;
    gs_->_userData.Id = "u1";
    EXPECT_TRUE(game::SendRequest(&game::SocketEventManager::WD, "u9"));
    EXPECT_TRUE(game::SendRequest(&game::SocketEventManager::SendEmptyData, "RJG"));
    ASSERT_EQ(fake_->sent.size(), 2u);
    EXPECT_EQ(fake_->sent[0], events_->WD("u9"));
    EXPECT_EQ(fake_->sent[1].dump(), R"({"en":"RJG","data":{}})");

    // Either manager missing: nothing is built or sent.
    struct Case {
        bool catalogue, socket;
    };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        game::SocketEventManager::Inst = c.catalogue ? events_ : nullptr;
        game::SocketHandler::Inst = c.socket ? handler_ : nullptr;
        EXPECT_FALSE(game::SendRequest(&game::SocketEventManager::WUL));
    }
    // Both instances are put back before the last checks, as the loop ends with both null and
    // later code may still reach them.
    game::SocketEventManager::Inst = events_;
    game::SocketHandler::Inst = handler_;
    EXPECT_EQ(fake_->sent.size(), 2u);
    EXPECT_TRUE(fake_->lost.empty());
}

} // namespace
} // namespace tabrix_test
