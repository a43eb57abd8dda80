// The readers of files from outside (scenario, scene, settings) fed mutations of real files.
// Bounded and seeded, so it runs in every test pass; TABRIX_FILE_FUZZ_ROUNDS multiplies the
// iterations and TABRIX_FUZZ_SEED makes a different run. Every mutated file ends in the reader's
// result or its one-line refusal: no other exception, no crash, no line that grows with the input.
#include "apps/sim/ScenarioFile.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"
#include "platform/log/LogCapture.h"
#include "platform/prefs/SettingsStore.h"
#include "platform/prefs/TestDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

int iterations(int base) {
    const char* scale = std::getenv("TABRIX_FILE_FUZZ_ROUNDS");
    return scale ? base * std::max(1, std::atoi(scale)) : base;
}

unsigned seed() {
    const char* s = std::getenv("TABRIX_FUZZ_SEED");
    return s ? static_cast<unsigned>(std::atoll(s)) : 20261225u;
}

// Edits at the level of JSON's own pieces, so that many mutants still parse and reach the checks
// behind the parser: numbers at and past the limits of double, repeated keys (a copied stretch),
// nesting far past any limit, broken text, and stretches of the other samples spliced in.
class Mutator {
  public:
    Mutator(std::vector<std::string> samples, unsigned seed) : samples_(std::move(samples)), rng_(seed) {}

    std::string next() {
        std::string s = samples_[pick(samples_.size())];
        const int edits = 1 + static_cast<int>(pick(2));
        for (int i = 0; i < edits; ++i)
            edit(s);
        return s;
    }

  private:
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : rng_() % n; }

    // The start of a random run of digits, or npos.
    std::size_t numberAt(const std::string& s) {
        for (int tries = 0; tries < 8; ++tries) {
            std::size_t at = pick(s.size());
            while (at < s.size() && !(s[at] >= '0' && s[at] <= '9'))
                ++at;
            if (at < s.size()) return at;
        }
        return std::string::npos;
    }

    void edit(std::string& s) {
        static const char* const kPieces[] = {
            "1e400",
            "-1e400",
            "1e-400",
            "18446744073709551616",
            "-9223372036854775809",
            "NaN",
            "Infinity",
            "0.1e1",
            "-0",
            "\"\\ud800\"",
            "\"\\u0000\"",
            "\"\xff\xfe\"",
            "null",
            "true",
            "[]",
            "{}",
            "\"\"",
            ",",
            ":",
            "\"",
            "\\",
            "[",
            "]",
            "{",
            "}",
            "\"name\"",
            "\"children\"",
        };
        if (s.empty()) {
            s = kPieces[pick(std::size(kPieces))];
            return;
        }
        const std::size_t at = pick(s.size());
        switch (pick(8)) {
        case 0: // a byte changed
            s[at] = static_cast<char>(rng_());
            break;
        case 1: // a stretch gone
            s.erase(at, 1 + pick(64));
            break;
        case 2: { // a stretch repeated: repeated keys, repeated entries
            const std::string piece = s.substr(at, 1 + pick(200));
            s.insert(std::min(s.size(), at + piece.size()), piece);
            break;
        }
        case 3:
            s.insert(at, kPieces[pick(std::size(kPieces))]);
            break;
        case 4: // another number, at a limit or not
            if (const std::size_t n = numberAt(s); n != std::string::npos) {
                static const char* const kNumbers[] = {"1e400",
                                                       "-1e400",
                                                       "1e-400",
                                                       "18446744073709551616",
                                                       "-9223372036854775809",
                                                       "1e308",
                                                       "0",
                                                       "0.5",
                                                       "1",
                                                       "-1",
                                                       "9.1",
                                                       "-5.3"};
                std::size_t end = n;
                while (end < s.size() &&
                       std::string_view("0123456789.eE+-").find(s[end]) != std::string::npos)
                    ++end;
                s.replace(n, end - n, kNumbers[pick(std::size(kNumbers))]);
            }
            break;
        case 5: { // nesting far past any limit, closed or not
            const std::size_t depth = 100 + pick(100000);
            std::string open(depth, pick(2) ? '[' : '{');
            if (open[0] == '{')
                for (std::size_t i = 0; i < depth; ++i)
                    open[i] = "[{"[pick(2)];
            s.insert(at, open + (pick(2) ? std::string(depth, ']') : std::string()));
            break;
        }
        case 6: { // a stretch of another sample
            const std::string& other = samples_[pick(samples_.size())];
            const std::size_t from = pick(other.size());
            s.insert(at, other.substr(from, 1 + pick(300)));
            break;
        }
        default: // cut short
            s.resize(at);
            break;
        }
    }

    std::vector<std::string> samples_;
    std::mt19937 rng_;
};

const std::filesystem::path kSource = TABRIX_SOURCE_DIR;

// One line, and short whatever the input: a message never carries a whole value.
void expectOneShortLine(const std::string& message) {
    EXPECT_EQ(message.find('\n'), std::string::npos) << message.substr(0, 300);
    EXPECT_LT(message.size(), 600u) << message.substr(0, 300);
}

TEST(FileReaderFuzz, MutatedScenariosAreReadOrRefusedOnOneLine) {
    std::vector<std::string> samples;
    for (const auto& e : std::filesystem::directory_iterator(kSource / "tests" / "apps" / "scenarios"))
        samples.push_back(slurp(e.path()));
    ASSERT_GE(samples.size(), 10u);
    Mutator mutate(samples, seed());
    int read = 0;
    for (int i = 0, n = iterations(4000); i < n; ++i) {
        const std::string text = mutate.next();
        try {
            const sim::Scenario sc = sim::parseScenario(text);
            ++read;
            for (const auto& shot : sc.shots)
                ASSERT_TRUE(shot.power >= 0 && shot.power <= 1 && sim::onTable(shot.aim)) << text;
        } catch (const sim::ScenarioError& e) {
            expectOneShortLine(e.message);
        }
        // Anything else escapes and fails the test.
    }
    // Some mutants stay readable, so the checks behind the parser were reached too.
    EXPECT_GT(read, 0);
}

TEST(FileReaderFuzz, MutatedScenesAreBuiltOrRefusedWithShortLines) {
    tabrix_test::TestDir dir;
    engine::AssetLog::setSink([](const std::string&) {});
    engine::Application app;
    engine::registerEngineTypes();
    game::registerGameTypes(engine::ComponentRegistry::instance());
    const auto bundleDir = kSource / "assets" / "bundles" / "pool";
    std::vector<std::string> errors;
    const auto bundle = engine::AssetBundle::load(bundleDir, &errors);
    ASSERT_TRUE(bundle) << (errors.empty() ? "" : errors.front());
    std::vector<std::string> samples = {slurp(bundleDir / "scenes" / "Pool.json")};
    for (const auto& e : std::filesystem::directory_iterator(bundleDir / "templates"))
        samples.push_back(slurp(e.path()));
    Mutator mutate(samples, seed() + 1);
    const auto file = dir / "Pool.json";
    int built = 0;
    for (int i = 0, n = iterations(150); i < n; ++i) {
        spit(file, mutate.next());
        engine::SceneLoadResult r = engine::SceneLoader::buildFile(file, "Pool", bundle.get());
        if (r.scene) ++built;
        for (const auto& e : r.errors)
            expectOneShortLine(e);
        EXPECT_TRUE(r.scene || !r.errors.empty());
    }
    EXPECT_GT(built, 0);
    engine::AssetLog::setSink({});
    engine::AssetBundle::setCurrent(nullptr);
}

TEST(FileReaderFuzz, MutatedSettingsFilesOpenAsTheirValuesOrEmpty) {
    tabrix_test::TestDir dir;
    tabrix_test::LogCapture log;
    const auto file = dir / "settings.json";
    {
        // The file as the store writes it after a login and a settings change.
        platform::SettingsStore store(file);
        for (const auto& [k, v] : {std::pair{"ULT", "guest"},
                                   {"ult", "guest"},
                                   {"number", "9876543210"},
                                   {"USERNAME", "Player42"},
                                   {"EMAILID", "p@example.com"},
                                   {"PHONE_NUMBER", "9876543210"},
                                   {"CONTRY_CODE", "+91"},
                                   {"SoundOn", "true"},
                                   {"MusicOn", "false"},
                                   {"VibrationOn", "true"},
                                   {"APP_PAUSE", "T"}})
            store.setString(k, v);
        store.setInt("BGVolume", 1);
    }
    Mutator mutate({slurp(file)}, seed() + 2);
    for (int i = 0, n = iterations(1500); i < n; ++i) {
        std::filesystem::remove(dir / "settings.json.corrupt");
        spit(file, mutate.next());
        const int errorsBefore = log.errors();
        {
            platform::SettingsStore store(file);
            (void)store.getString("USERNAME");
            store.setString("SoundOn", "false"); // and it saves
        }
        EXPECT_LE(log.errors() - errorsBefore, 1);
        EXPECT_EQ(platform::SettingsStore(file).getString("SoundOn"), "false");
    }
    for (const auto& line : log.lines())
        expectOneShortLine(line);
}

} // namespace
