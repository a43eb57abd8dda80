/*
 * Splits an address into scheme, host, port and request target in one pass, and stops at the first
 * rule the text breaks with a message for the log. Scheme and authority are cut out first, then
 * the port is separated from the host, and what remains becomes the target. No name lookup happens
 * here.
 */
#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {

namespace {
UrlParse fail(std::string why) {
    return UrlParse{std::nullopt, std::move(why)};
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

UrlParse parseUrl(const std::string& text) {
    // Bytes are compared as unsigned, so UTF-8 bytes from 0x80 up pass; as signed chars they would
    // be negative and count as control characters.
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
        return fail("address contains spaces or control characters");
    }
    const auto sep = text.find("://");
    if (sep == std::string::npos) return fail("address has no scheme: '" + text + "'");
    Url url;
    url.scheme = lower(text.substr(0, sep));
    if (url.scheme == "https" || url.scheme == "wss") {
        return fail(url.scheme + " is not supported yet (no TLS); use " +
                    (url.scheme == "https" ? "http" : "ws"));
    }
    if (url.scheme != "http" && url.scheme != "ws") return fail("unsupported scheme '" + url.scheme + "'");

    const std::size_t authorityStart = sep + 3;
    // The authority ends at the first of these characters, so a ':' or '@' in the path or query is
    // not taken for a port or user info.
    std::size_t authorityEnd = text.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos) authorityEnd = text.size();
    const std::string authority = text.substr(authorityStart, authorityEnd - authorityStart);
    if (authority.find('@') != std::string::npos) return fail("user info in addresses is not supported");

    std::string portText;
    // Brackets keep the colons of an IPv6 address apart from the port's: [::1]:8080 gives host ::1
    // and port 8080.
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string::npos) return fail("unterminated IPv6 address");
        url.host = authority.substr(1, close - 1);
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return fail("garbage after IPv6 address");
            portText = rest.substr(1);
            if (portText.empty()) return fail("empty port");
        }
    } else {
        // With no colon, rfind gives npos and substr takes the whole authority as host.
        const auto colon = authority.rfind(':');
        url.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) return fail("empty port");
        }
    }
    if (url.host.empty()) return fail("address has no host");

    // A colon with nothing after it was refused above, so empty text here means that no port was
    // written.
    if (portText.empty()) {
        url.port = 80;
    } else {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        // The end test refuses trailing characters such as 80x, and the range test keeps the cast
        // to 16 bits lossless.
        if (ec != std::errc{} || end != portText.data() + portText.size() || value == 0 || value > 65535) {
            return fail("bad port '" + portText + "'");
        }
        url.port = static_cast<std::uint16_t>(value);
    }

    std::string target = text.substr(authorityEnd);
    if (const auto hash = target.find('#'); hash != std::string::npos) target.resize(hash);
    if (target.empty() || target.front() == '?') target = "/" + target;
    url.target = std::move(target);
    return UrlParse{std::move(url), {}};
}

} // namespace platform
