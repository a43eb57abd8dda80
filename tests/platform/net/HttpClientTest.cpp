/*
 * Runs the HTTP client against one dev server process shared by the suite, and against local
 * sockets that never answer. Each test has its own MainQueue and starts from a reset server. The
 * client posts its callback into that queue, and the callback runs when the test thread drains it
 * through fetch, runUntil or runFor, so callbacks may write to the test's locals without a lock. A
 * failure is expected as a response with error set: an HTTP error status is kept, while a request
 * that got no usable answer has status 0.
 */
#include "NetTestSupport.h"

#include "platform/net/IoThread.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using tabrix::test::DevServerProcess;
using tabrix::test::fetch;
using tabrix::test::MainQueue;

class HttpClientTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_ = new DevServerProcess("src/main.js", {"--quiet"}); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // The port check comes first so that a failed start shows the server's own error instead of a
    // refused connection. The reset is needed because the process outlives each test, and so would
    // switches set through /debug/config.
    void SetUp() override {
        ASSERT_GT(server_->port(), 0) << server_->error();
        platform::HttpClient http(queue_.poster());
        ASSERT_FALSE(tabrix::test::devPost(queue_, http, *server_, "/debug/reset").error);
    }

    static DevServerProcess* server_;
    MainQueue queue_;
};

DevServerProcess* HttpClientTest::server_ = nullptr;

// A TCP listener that accepts connections (through the backlog) and never answers.
class SilentListener {
  public:
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so sin_port stays 0 and bind picks a free port; getsockname then reads the
        // chosen one back.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentListener() { close(fd_); }
    [[nodiscard]] int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A port nothing listens on: bound once to learn a free number, then released.
int deadPort() {
    SilentListener l;
    return l.port();
}

TEST_F(HttpClientTest, ServerChoicePointsTheSocketAtTheSameServer) {
    platform::HttpClient http(queue_.poster());
    const auto r = fetch(queue_, http,
                         {"GET", server_->baseUrl() + "/api/chooseServer?det=android&appVersion=1", {}, {}});
    ASSERT_FALSE(r.error) << r.errorMessage;
    EXPECT_EQ(r.status, 200);
    const auto j = nlohmann::json::parse(r.body);
    EXPECT_EQ(j["host"], "127.0.0.1");
    EXPECT_EQ(j["port"], server_->port());
    EXPECT_EQ(j["MM"], false);
    EXPECT_EQ(j["showVersionUpdate"], false);
    EXPECT_EQ(j["config"]["BASE_URL"], server_->baseUrl() + "/");
    for (const char* key : {"MM_MSG", "forcefulUpdate"})
        EXPECT_TRUE(j.contains(key)) << key;
    for (const char* key : {"ANDROID_VERSION", "IOS_VERSION", "ANDROID_STORE_LINK", "IOS_STORE_LINK"}) {
        EXPECT_TRUE(j["config"].contains(key)) << key;
    }
}

TEST_F(HttpClientTest, ServerChoiceFollowsTheControlSwitches) {
    platform::HttpClient http(queue_.poster());
    ASSERT_FALSE(tabrix::test::devPost(
                     queue_, http, *server_, "/debug/config",
                     {{"maintenance", true}, {"update", "forced"}, {"omitFields", {"config.BASE_URL"}}})
                     .error);
    auto r =
        fetch(queue_, http, {"GET", server_->baseUrl() + "/api/chooseServer?det=ios&appVersion=1.5", {}, {}});
    ASSERT_FALSE(r.error) << r.errorMessage;
    auto j = nlohmann::json::parse(r.body);
    EXPECT_EQ(j["MM"], true);
    EXPECT_FALSE(j["MM_MSG"].get<std::string>().empty());
    EXPECT_EQ(j["showVersionUpdate"], true);
    EXPECT_EQ(j["forcefulUpdate"], true);
    EXPECT_FALSE(j["config"].contains("BASE_URL"));

    ASSERT_FALSE(tabrix::test::devPost(queue_, http, *server_, "/debug/reset").error);
    r = fetch(queue_, http,
              {"GET", server_->baseUrl() + "/api/chooseServer?det=android&appVersion=1", {}, {}});
    j = nlohmann::json::parse(r.body);
    EXPECT_EQ(j["MM"], false);
    EXPECT_TRUE(j["config"].contains("BASE_URL"));

    // A bad switch is refused whole with a 400 and leaves the configuration as it was.
    r = tabrix::test::devPost(queue_, http, *server_, "/debug/config", {{"maintenance", "yes"}});
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.status, 400);
}

TEST_F(HttpClientTest, ErrorStatusKeepsStatusAndBody) {
    platform::HttpClient http(queue_.poster());
    auto r = fetch(queue_, http, {"GET", server_->baseUrl() + "/api/chooseServer?det=android", {}, {}});
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.status, 400);
    // The body has to survive the error, since it names the missing query parameter.
    EXPECT_NE(r.body.find("appVersion"), std::string::npos);
    r = fetch(queue_, http, {"GET", server_->baseUrl() + "/nothing-here", {}, {}});
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.status, 404);
}

TEST_F(HttpClientTest, FailuresAreReportedNotThrown) {
    // The limits are small to keep the test quick, and two of them appear in the expected texts
    // below: 400 ms and 1000 bytes. Change them together.
    platform::HttpOptions options;
    options.connectTimeout = 500ms;
    options.readTimeout = 400ms;
    options.maxBodyBytes = 1000;
    platform::HttpClient http(queue_.poster(), nullptr, options);

    struct Case {
        std::string url;
        const char* errorPart;
    };
    SilentListener silent;
    // The 5000-byte blob is asked for twice, with and without chunked=1, because the body cap must
    // hold for both ways of sending it.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(deadPort()) + "/", "cannot connect"},
        {"http://127.0.0.1:" + std::to_string(silent.port()) + "/", "no complete answer within 400 ms"},
        {server_->baseUrl() + "/debug/blob?bytes=5000", "exceeds 1000 bytes"},
        {server_->baseUrl() + "/debug/blob?bytes=5000&chunked=1", "exceeds 1000 bytes"},
        {"https://127.0.0.1/", "not supported yet"},
        {"ws://127.0.0.1/", "not an http address"},
        {"nonsense", "no scheme"},
        {"http://no-such-host.invalid/", "cannot resolve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto r = fetch(queue_, http, {"GET", c.url, {}, {}});
        EXPECT_TRUE(r.error);
        // This holds for the oversized bodies too: a response cut off by the cap does not pass on
        // the server's status.
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.errorMessage.find(c.errorPart), std::string::npos) << r.errorMessage;
    }
    // Within the cap is fine.
    const auto ok = fetch(queue_, http, {"GET", server_->baseUrl() + "/debug/blob?bytes=1000", {}, {}});
    EXPECT_FALSE(ok.error) << ok.errorMessage;
    // The cap is inclusive: exactly 1000 bytes pass with maxBodyBytes at 1000.
    EXPECT_EQ(ok.body.size(), 1000u);
}

TEST_F(HttpClientTest, NoCallbackAfterDestruction) {
    // The listener never answers, so the request is still pending when the client is destroyed at
    // the end of the inner block. Both the flag and the queue outlive the client, so a late
    // callback would be seen in the 300 ms that follow.
    SilentListener silent;
    bool called = false;
    {
        platform::HttpClient http(queue_.poster());
        http.get("http://127.0.0.1:" + std::to_string(silent.port()) + "/",
                 [&](platform::HttpResponse) { called = true; });
    }
    queue_.runFor(300ms);
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ManyRequestsShareOneIoThread) {
    auto io = std::make_shared<platform::IoThread>();
    platform::HttpClient a(queue_.poster(), io);
    platform::HttpClient b(queue_.poster(), io);
    int answered = 0;
    // Odd numbers go to a and even ones to b, ten requests each, all started before the queue is
    // drained.
    for (int i = 0; i < 20; ++i) {
        (i % 2 ? a : b)
            .get(server_->baseUrl() + "/api/chooseServer?det=android&appVersion=1",
                 [&](platform::HttpResponse r) { answered += r.status == 200 ? 1 : 0; });
    }
    // Only a 200 counts, so one failed request keeps the total below 20 and the wait returns false
    // after its default 5 seconds.
    EXPECT_TRUE(queue_.runUntil([&] { return answered == 20; }));
}

} // namespace
