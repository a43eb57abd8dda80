/*
 * Signs a test account in with one HTTP request and answers profile and token questions from the
 * session that request left behind. logIn() builds the address and sends it, takeSignIn() turns
 * the response into a session or an error, and the other calls read that session through
 * isLoggedIn(), which also applies its expiry. Answers made locally go through deliver(), so
 * callers get them later through the poster, as they do the network ones. Both routes test alive_
 * before they touch the provider or call back.
 */
#include "platform/social/DevSocialProvider.h"

#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace platform {

namespace {

// Keeps the characters that URLs leave unreserved and writes each other byte as % and two hex
// digits: "a b&c" becomes "a%20b%26c". The unsigned char keeps UTF-8 bytes above 127 from turning
// negative, which would print more than two digits.
std::string percentEncode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for "%", two digits and the terminating null.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// The pointer leads into `j`, so it is good only while `j` lives unchanged. A missing field and
// one of another type both give null.
const std::string* stringField(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

} // namespace

DevSocialProvider::DevSocialProvider(SocialNetwork network, DevSocialOptions options, PostFn post)
    : network_(network), options_(std::move(options)), post_(std::move(post)) {}

// Defined here because destroying the unique_ptr needs the full HttpClient type, which the header
// only declares.
DevSocialProvider::~DevSocialProvider() = default;

void DevSocialProvider::deliver(std::function<void()> work) {
    // The weak pointer is tested when the work runs, not when it is queued, so work still waiting
    // when the provider is destroyed does nothing.
    post_([alive = std::weak_ptr<bool>(alive_), work = std::move(work)]() mutable {
        if (alive.lock()) work();
    });
}

// `base` must not carry a query, since "?" is added here. Base "B", Google, account "a b" and no
// outcome give "B?provider=google&account=a%20b".
std::string DevSocialProvider::signInAddress(const std::string& base, SocialNetwork network,
                                             const std::string& account, const std::string& outcome) {
    std::string url =
        base + "?provider=" + std::string(socialNetworkName(network)) + "&account=" + percentEncode(account);
    if (!outcome.empty()) url += "&outcome=" + percentEncode(outcome);
    return url;
}

void DevSocialProvider::initialise(InitDone done, GameShown) {
    // No page of its own covers the game, so the game-shown callback is never needed.
    initialised_ = true;
    // isInitialised() is already true when this call returns; only the callback waits for the
    // poster.
    deliver([done = std::move(done)] {
        if (done) done();
    });
}

// An expired session is not erased, merely treated as absent, until a new sign-in or logOut()
// replaces or clears it.
bool DevSocialProvider::isLoggedIn() const {
    return session_ && Clock::now() < session_->expires;
}

void DevSocialProvider::logIn(std::vector<std::string> readPermissions, LoginDone done) {
    // An unset function counts as "", so both options may be left empty.
    const std::string account = options_.account ? options_.account() : std::string{};
    const std::string outcome = options_.outcome ? options_.outcome() : std::string{};
    const std::string url = signInAddress(options_.signInUrl, network_, account, outcome);
    // Made on the first sign-in: a provider that is only started costs no I/O thread.
    if (!http_) http_ = std::make_unique<HttpClient>(post_);
    // The lambda holds a plain `this`, so the alive_ test has to come before any member is used.
    http_->get(url, [this, alive = std::weak_ptr<bool>(alive_), permissions = std::move(readPermissions),
                     done = std::move(done)](HttpResponse r) mutable {
        if (!alive.lock()) return;
        // An error that still has a status came from a server that answered, so it is handled by
        // its status and body; only status 0 counts as unreachable.
        takeSignIn(r.status, r.body, r.error && r.status == 0, r.errorMessage, std::move(permissions), done);
    });
}

void DevSocialProvider::takeSignIn(int status, const std::string& body, bool transportError,
                                   const std::string& why, std::vector<std::string> permissions,
                                   const LoginDone& done) {
    SocialLoginResult result;
    // Parsing without exceptions turns an empty or malformed body into a discarded value.
    // is_object() is false for it, so it ends as an error below.
    const auto answer = nlohmann::json::parse(body, nullptr, false);
    if (transportError) {
        result.error = "sign-in page unreachable: " + why;
    } else if (status < 200 || status > 299) {
        const std::string* refusal = answer.is_object() ? stringField(answer, "error") : nullptr;
        result.error = "sign-in page answered " + std::to_string(status) + (refusal ? ": " + *refusal : "");
    } else if (answer.is_object() && answer.value("cancelled", false) == true) {
        result.cancelled = true;
    } else {
        const std::string* id = answer.is_object() ? stringField(answer, "id") : nullptr;
        const std::string* token = answer.is_object() ? stringField(answer, "token") : nullptr;
        // When the answer is no object, end() stands for "not found", so one comparison covers
        // both cases.
        auto expiresIn = answer.is_object() ? answer.find("expiresInMs") : answer.end();
        if (!id || !token || token->empty() || expiresIn == answer.end() || !expiresIn->is_number()) {
            result.error = "sign-in page answered without an account id, token or lifetime";
        } else {
            Session s;
            s.id = *id;
            if (const auto* n = stringField(answer, "name")) s.name = *n;
            if (const auto* m = stringField(answer, "email")) s.email = *m;
            s.token = *token;
            // The test accounts grant whatever is asked.
            s.permissions = std::move(permissions);
            // Counted from the moment of receipt on the steady clock, so changing the system time
            // does not move it: 3600000 lasts one hour.
            s.expires = Clock::now() + std::chrono::milliseconds(expiresIn->get<long long>());
            session_ = std::move(s);
        }
    }
    // A cancelled or failed attempt also ends the session of an earlier sign-in.
    if (result.cancelled || !result.error.empty()) session_.reset();
    if (!result.error.empty())
        Log::error("dev sign-in (" + std::string(socialNetworkName(network_)) + "): " + result.error);
    // Called last, with the session settled, so the callback can ask for the profile or token
    // straight away.
    if (done) done(std::move(result));
}

void DevSocialProvider::requestProfile(ProfileDone done) {
    SocialProfileAnswer answer;
    if (isLoggedIn()) {
        nlohmann::json profile = {{"id", session_->id}, {"name", session_->name}};
        // "email" is left out when the sign-in gave none, while "name" is present even if empty.
        if (!session_->email.empty()) profile["email"] = session_->email;
        answer.hasResult = true;
        answer.raw = profile.dump();
    } else {
        answer.error = "no account signed in";
    }
    // The answer is fixed at the time of the request; a logOut() before delivery does not change
    // it.
    deliver([done = std::move(done), answer = std::move(answer)]() mutable {
        if (done) done(std::move(answer));
    });
}

// Returns copies, which stay usable after the session ends.
std::optional<SocialAccessToken> DevSocialProvider::currentAccessToken() const {
    if (!isLoggedIn()) return std::nullopt;
    return SocialAccessToken{session_->token, session_->permissions};
}

void DevSocialProvider::checkToken(TokenInfoDone done) {
    // The dev backend has no token-info page; the answer is made here in the graph's shape:
    // the token's type and seconds left while it lasts, an error object once it has run out.
    TokenInfoAnswer answer;
    answer.answered = true;
    if (isLoggedIn()) {
        // Whole seconds, cut off: 59.9 s left gives 59, and under a second gives 0 while the
        // status is still 200.
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(session_->expires - Clock::now());
        answer.status = 200;
        answer.body = nlohmann::json{{"token_type", "bearer"}, {"expires_in", left.count()}}.dump();
    } else {
        // `answered` stays true, because a refusal is an answer and not a transport failure.
        answer.status = 400;
        answer.body =
            R"({"error":{"message":"The access token has expired or was never issued.","code":190}})";
    }
    deliver([done = std::move(done), answer = std::move(answer)]() mutable {
        if (done) done(std::move(answer));
    });
}

// Forgets the session on this side only: no request is sent, and a second call changes nothing.
void DevSocialProvider::logOut() {
    session_.reset();
}

} // namespace platform
