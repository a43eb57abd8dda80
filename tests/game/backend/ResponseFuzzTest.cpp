// Mutated backend replies through the whole response path: decode, log, dispatch, handlers.
// Bounded and seeded, so it runs in every test pass; TABRIX_FUZZ_ITERATIONS and TABRIX_FUZZ_SEED
// make longer or different runs.
#include "BackendFixture.h"

#include <cmath>
#include <cstdlib>
#include <random>

using platform::Json;

namespace tabrix_test {
namespace {

// One reply per row, each well formed before mutation. Some have no data, some an object and one
// an array, and booleans and numbers come both bare and as text, so small edits land on many
// reading paths.
const char* const kCorpus[] = {
    R"({"en":"SP","data":{"_id":"a1b2c3","name":"Player42","chips":5000,"image":"","dailyBonusChips":100,"showDailyBonus":false,"loginType":"guest","contact":"9876543210","game":"8ballPool","tbid":"t1","gt":"8ballpool","enableMusic":true,"enableSound":true,"enableVibration":"false"}})",
    R"({"en":"UC","data":{"chips":"1200"}})",
    R"({"en":"UGS","data":{"enableMusic":"true","enableSound":"false","enableVibration":"true"}})",
    R"({"en":"POP","msg":"Table full"})",
    R"({"en":"NR","data":{}})",
    R"({"en":"HB"})",
    R"({"en":"PJT","data":{"uinfo":[{"name":"A","uid":"u1","image":"","chips":4900,"si":0}]}})",
    R"({"en":"SET","data":{"tbid":"t1","pi":[{"name":"A","uid":"u1","image":"","chips":1,"si":0},{"name":"B","uid":"u2","image":"","chips":1,"si":1}]}})",
    R"({"en":"TIMEOUT","data":{"timeout":"u1"}})",
    R"({"en":"TURNPASS","data":{"tid":"u2","turnId":"u2","allballs":[{"ballName":"CueBall","x":1,"y":6.08,"z":0,"rotx":0,"roty":0,"rotz":0}]}})",
    R"({"en":"WD","data":{"uid":"u1","chips":180,"totalChips":5080,"isLeft":false,"players":[]}})",
    R"({"en":"UPAV","data":{"image":"a/1.png"}})",
    R"({"en":"IU","data":[{"_id":"o","pp":"","un":"x"}]})",
    R"({"en":"BALLSTABLE","data":{"uid":"u2"}})",
};

class ResponseFuzzTest : public BackendTest {};

// Applies one to four random edits to a copy of the reply: overwrite a byte, erase up to eight,
// insert a token, cut the tail off, or insert a run of 1 to 64 equal characters. The result may be
// broken JSON or invalid UTF-8, which is wanted here.
std::string mutate(std::string s, std::mt19937& rng) {
    static const std::string tokens[] = {
        "\"",   "{",     "}",  "[",           "]",      ",",        ":",   "\\",   "null",
        "true", "1e999", "-0", "\"\\u0000\"", "\"en\"", "\"data\"", "NaN", "\xff", "9999999999999999999"};
    const int edits = 1 + static_cast<int>(rng() % 4);
    // The empty check comes before each edit because the position is taken modulo the size. A cut
    // at position 0 leaves nothing to index, and the loop ends early.
    for (int i = 0; i < edits && !s.empty(); ++i) {
        const std::size_t at = rng() % s.size();
        switch (rng() % 5) {
        case 0:
            s[at] = static_cast<char>(rng() % 256);
            break;
        case 1:
            s.erase(at, 1 + rng() % 8);
            break;
        case 2:
            s.insert(at, tokens[rng() % std::size(tokens)]);
            break;
        case 3:
            s.resize(at);
            break;
        default:
            // The literal is indexed as four characters, so the run repeats an opening bracket, an
            // opening brace, a double quote or the letter a.
            s.insert(at, std::string(1 + rng() % 64, "[{\"a"[rng() % 4]));
            break;
        }
    }
    return s;
}

TEST_F(ResponseFuzzTest, MutatedRepliesNeverCrashAndLeaveTheRecordReadable) {
    enterScene("Pool");
    addErrorPopUp();
    addScreen<game::Login>();
    addScreen<game::UserProfile>();
    addScreen<game::FindFriend>();
    addScreen<game::TabrixController>();
    addScreen<game::MatchMacking>();
    addScreen<game::RoomPlayingManager>();
    // Login replies reach the room manager, which finds no room service to connect to.
    useRoomService("");
    addScreen<game::TabrixRoomManager>()->isServer = true;
    addScreen<game::GamePlayController>();
    addScreen<game::UserController>();
    addScreen<game::PlayingChat>();
    addScreen<game::AudioManager>();
    gs_->_userData.Id = "u1";

    const char* envIterations = std::getenv("TABRIX_FUZZ_ITERATIONS");
    const char* envSeed = std::getenv("TABRIX_FUZZ_SEED");
    // Text that is no number is read by atoi as 0. No reply is then sent and the closing check
    // fails, since 0 decoded is not more than 0; at the default 4000, more than 200 must decode.
    const int iterations = envIterations ? std::atoi(envIterations) : 4000;
    std::mt19937 rng(envSeed ? static_cast<unsigned>(std::atoll(envSeed)) : 20261223u);
    int decoded = 0;
    for (int i = 0; i < iterations; ++i) {
        const std::string text = mutate(kCorpus[rng() % std::size(kCorpus)], rng);
        // As JSON text in a string payload, and, when it still parses, as an object payload.
        handler_->TestResponse(Json(text));
        // With exceptions turned off, text that does not parse gives a discarded value instead of
        // a throw, and the second delivery is skipped.
        const Json parsed = Json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) {
            ++decoded;
            handler_->TestResponse(parsed);
        }
        // Frames run at iterations 0, 500, 1000 and so on, so any work the handlers put off to a
        // later frame also gets its turn.
        if (i % 500 == 0) app_->advance(0.02f);
        ASSERT_TRUE(std::isfinite(gs_->_userData.Chips));
        ASSERT_LE(gs_->_userData.Name.size(), game::SocketEventReceiver::kMaxTextField);
        ASSERT_LE(gs_->RemainingEventList.size(), game::GS::kMaxRemainingEvents);
    }
    // The mutations keep some replies well-formed, so the handlers were reached too.
    EXPECT_GT(decoded, iterations / 20);
}

} // namespace
} // namespace tabrix_test
