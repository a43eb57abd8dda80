/*
 * Checks the URL parser against a table of addresses: accepted ones must split into host, port and
 * request target, and refused ones must name the reason.
 */
#include "platform/net/Url.h"

#include <gtest/gtest.h>

namespace {

// When ok is true, errorPart is not read; when it is false, only errorPart is compared.
struct UrlCase {
    const char* text;
    bool ok;
    const char* host;
    int port;
    const char* target;
    const char* errorPart;
};

TEST(Url, ParsesAcceptedFormsAndRefusesTheRest) {
    // The accepted rows fix the normalising rules: the scheme ignores case but the host keeps it,
    // a missing port becomes 80, a query without a path gains a slash, a fragment is dropped and
    // IPv6 brackets are removed from the host.
    const UrlCase cases[] = {
        {"http://127.0.0.1:9000/api/chooseServer?det=android&appVersion=1", true, "127.0.0.1", 9000,
         "/api/chooseServer?det=android&appVersion=1", ""},
        {"ws://localhost:3000/socket.io/?EIO=4&transport=websocket", true, "localhost", 3000,
         "/socket.io/?EIO=4&transport=websocket", ""},
        {"HTTP://Example.org", true, "Example.org", 80, "/", ""},
        {"ws://host:1?x=1", true, "host", 1, "/?x=1", ""},
        {"http://[::1]:8080/a#frag", true, "::1", 8080, "/a", ""},
        {"https://example.org/", false, "", 0, "", "not supported yet"},
        {"wss://example.org/", false, "", 0, "", "not supported yet"},
        {"ftp://example.org/", false, "", 0, "", "unsupported scheme"},
        {"example.org/api", false, "", 0, "", "no scheme"},
        {"http://:9000/", false, "", 0, "", "no host"},
        {"http://host:/", false, "", 0, "", "empty port"},
        {"http://host:0/", false, "", 0, "", "bad port"},
        {"http://host:70000/", false, "", 0, "", "bad port"},
        {"http://host:12ab/", false, "", 0, "", "bad port"},
        {"http://user:pw@host/", false, "", 0, "", "user info"},
        {"http://host/a b", false, "", 0, "", "control characters"},
        {"http://[::1/", false, "", 0, "", "IPv6"},
        {"", false, "", 0, "", "no scheme"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = platform::parseUrl(c.text);
        // This must stop the test on a mismatch, because the branch below dereferences the URL on
        // the strength of c.ok.
        ASSERT_EQ(parsed.url.has_value(), c.ok) << parsed.error;
        if (c.ok) {
            EXPECT_EQ(parsed.url->host, c.host);
            EXPECT_EQ(parsed.url->port, c.port);
            EXPECT_EQ(parsed.url->target, c.target);
        } else {
            EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
        }
    }
}

} // namespace
