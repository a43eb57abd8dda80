/*
 * Runs the settings store against real files in a TestDir. Persistence is checked by opening
 * another store on the same path, so the value read back comes from the disk and not from the
 * first object's memory. Where error lines are counted, LogCapture is created before the store
 * under test, because loading can already log. One test forks a child process and kills it, to see
 * what an interrupted save leaves behind.
 */
#include "platform/prefs/SettingsStore.h"

#include "platform/log/LogCapture.h"
#include "platform/prefs/TestDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using platform::SettingsStore;
using tabrix_test::LogCapture;
using tabrix_test::readFile;
using tabrix_test::TestDir;
using tabrix_test::writeFile;

// The inner scope destroys the first store before the second opens the file, and nothing calls
// save(): setting or deleting a value has to be enough.
TEST(SettingsStore, ValuesSurviveARestart) {
    TestDir dir;
    const auto file = dir / "settings.json";
    {
        SettingsStore store(file);
        store.setString("USERNAME", "Asha");
        store.setInt("SoundOn", 1);
        store.setInt("BGVolume", -3);
        store.setString("ult", "x");
        store.setInt("ult", 7); // a value may change type
        store.setString("GoogleID", "g");
        store.deleteKey("GoogleID");
    }
    SettingsStore store(file);
    EXPECT_EQ(store.getString("USERNAME"), "Asha");
    EXPECT_EQ(store.getInt("SoundOn"), 1);
    EXPECT_EQ(store.getInt("BGVolume"), -3);
    EXPECT_EQ(store.getInt("ult"), 7);
    EXPECT_FALSE(store.hasKey("GoogleID"));
    // Absent keys and keys of the other type give the default.
    EXPECT_EQ(store.getString("ult", "dflt"), "dflt");
    // USERNAME holds a string, so the integer getter returns the caller's 42 and attempts no
    // conversion.
    EXPECT_EQ(store.getInt("USERNAME", 42), 42);
    EXPECT_EQ(store.getInt("missing", 5), 5);
    EXPECT_EQ(store.getString("missing"), "");

    store.deleteAll();
    EXPECT_FALSE(store.hasKey("USERNAME"));
    // A temporary store reads the file again, which shows that deleteAll() reached the disk and
    // did not just clear memory.
    EXPECT_FALSE(SettingsStore(file).hasKey("SoundOn"));
}

// A kill at any moment of a save leaves the file readable and holding at least every value whose
// set had returned. The child acknowledges each finished set through a pipe and is killed at a
// random point; several rounds make it likely that some kills land inside a write.
TEST(SettingsStore, KillDuringSavesLosesNothingAlreadySaved) {
    TestDir dir;
    const auto file = dir / "settings.json";
    std::mt19937 rng(12345);
    // The folder outlives the rounds, so numbering continues from what the last child left;
    // restarting at 1 would make old and new values indistinguishable.
    int next = 1;
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int first = next;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            platform::Log::setStderrEnabled(false);
            SettingsStore store(file);
            // The child never leaves this loop, so it cannot run on into the parent's test code.
            // It ends by SIGKILL, or by _exit, which skips the exit handlers inherited from the
            // parent.
            for (int i = first;; ++i) {
                store.setInt("n", i);
                store.setString("s", "v" + std::to_string(i));
                // Sent only after both sets have returned, so a number in the pipe is a promise
                // that the file holds it. A write this small is atomic on a pipe, so the parent
                // never reads half a number.
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(fds[1]);
        // Starting at first - 1 covers a child that dies before its first acknowledgement: the
        // earlier round's value must still be there.
        int acked = first - 1, value = 0;
        // Waits for 21 acknowledgements, 1 to 21 in the first round, so that the kill lands amid
        // steady saving and not during startup.
        while (acked < first + 20 && ::read(fds[0], &value, sizeof value) == sizeof value)
            acked = value;
        ::usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
        ::kill(child, SIGKILL);
        // Acknowledgements sent before the kill may still sit in the pipe, and they count too. The
        // read returns 0 once the dead child's write end is closed.
        while (::read(fds[0], &value, sizeof value) == sizeof value)
            acked = value;
        ::close(fds[0]);
        ::waitpid(child, nullptr, 0);

        LogCapture log;
        SettingsStore store(file);
        EXPECT_EQ(log.errors(), 0) << log.text();
        const int n = store.getInt("n");
        // The file may be ahead of acked, since the kill can fall between a finished set and its
        // acknowledgement.
        EXPECT_GE(n, acked);
        const std::string s = store.getString("s");
        // The child sets n before s, so a kill between the two sets leaves, for example, n=31 with
        // s="v30". Any wider gap would mean a lost save.
        EXPECT_TRUE(s == "v" + std::to_string(n) || s == "v" + std::to_string(n - 1)) << s << " n=" << n;
        next = n + 1;
    }
}

TEST(SettingsStore, StrayTempFilesFromACrashAreIgnored) {
    TestDir dir;
    const auto file = dir / "settings.json";
    SettingsStore(file).setString("PHONE_NUMBER", "9876543210");
    writeFile(dir / "settings.json.tmp-Ab12Cd", R"({"PHONE_NUMBER":"1111)"); // truncated write
    writeFile(dir / "settings.json.tmp-Zz99Yy", "");

    LogCapture log;
    SettingsStore store(file);
    EXPECT_EQ(store.getString("PHONE_NUMBER"), "9876543210");
    store.setString("CONTRY_CODE", "+91");
    EXPECT_EQ(log.errors(), 0) << log.text();
    // Opened while the earlier store is still alive, so the new key must have been written by
    // setString itself and not by a destructor.
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getString("PHONE_NUMBER"), "9876543210");
    EXPECT_EQ(reopened.getString("CONTRY_CODE"), "+91");
}

// Whatever is wrong with the file: one error line that quotes none of it, an empty store, the
// file kept aside, and a store that saves normally afterwards.
TEST(SettingsStore, BadFileGivesEmptyStoreAndOneErrorLine) {
    const std::string marker = "s3cr3t-marker";
    // Some cases are subtler than broken syntax: 1e400 is beyond the range of a double, 100000
    // open brackets could exhaust a recursive parser's stack, and the 4 MiB string is well-formed
    // JSON that is refused for its size alone.
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"garbage", [&](auto& f) { writeFile(f, "not json " + marker); }},
        {"truncated", [&](auto& f) { writeFile(f, R"({"USERNAME":")" + marker); }},
        {"not an object", [&](auto& f) { writeFile(f, R"(["USERNAME",")" + marker + "\"]"); }},
        {"bad utf-8", [&](auto& f) { writeFile(f, "{\"USERNAME\":\"" + marker + "\xff\xfe\"}"); }},
        {"empty", [](auto& f) { writeFile(f, ""); }},
        {"unreadable (a folder)", [](auto& f) { std::filesystem::create_directory(f); }},
        {"number out of range",
         [&](auto& f) { writeFile(f, R"({"USERNAME":")" + marker + R"(","n":1e400})"); }},
        {"nested without end", [](auto& f) { writeFile(f, R"({"o":)" + std::string(100000, '[')); }},
        {"far too large",
         [&](auto& f) { writeFile(f, R"({"USERNAME":")" + std::string(4 << 20, 'x') + "\"}"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        const auto file = dir / "settings.json";
        c.make(file);
        LogCapture log;
        {
            SettingsStore store(file);
            EXPECT_FALSE(store.hasKey("USERNAME"));
            EXPECT_EQ(log.errors(), 1) << log.text();
            EXPECT_EQ(log.text().find(marker), std::string::npos) << log.text();
            EXPECT_TRUE(std::filesystem::exists(dir / "settings.json.corrupt"));
            store.setInt("SoundOn", 1);
        }
        EXPECT_EQ(SettingsStore(file).getInt("SoundOn"), 1);
        // The capture spans both openings, so a count still at 1 means the replacement file loaded
        // without complaint.
        EXPECT_EQ(log.errors(), 1) << log.text();
    }
}

TEST(SettingsStore, CredentialsAndOddValuesStayOut) {
    TestDir dir;
    const auto file = dir / "settings.json";
    // An older file with a password in it and values this store cannot hold.
    writeFile(file,
              R"({"PASSWORD":"hunter2","AT":"tok","ULT":"guest","f":1.5,"b":true,"o":{},"big":9999999999})");
    LogCapture log;
    SettingsStore store(file);
    EXPECT_EQ(store.getString("ULT"), "guest");
    // The last four fail by type or range: a fraction, a boolean, an object, and 9999999999, which
    // exceeds the 32-bit maximum of 2147483647.
    for (const char* key : {"PASSWORD", "AT", "f", "b", "o", "big"})
        EXPECT_FALSE(store.hasKey(key)) << key;
    // No setter has run yet, so loading alone must have rewritten the file.
    EXPECT_EQ(readFile(file).find("hunter2"), std::string::npos) << "cleaned file was not written back";

    store.setString("PS", "pa55word");
    EXPECT_FALSE(store.hasKey("PS"));
    EXPECT_EQ(readFile(file).find("pa55word"), std::string::npos);
    EXPECT_EQ(log.errors(), 2) << log.text();
    EXPECT_EQ(log.text().find("hunter2"), std::string::npos);
    EXPECT_EQ(log.text().find("pa55word"), std::string::npos);
}

TEST(SettingsStore, FailedSaveKeepsValuesInMemoryAndSays) {
    TestDir dir;
    writeFile(dir / "blocker", "a file where the folder should be");
    LogCapture log;
    // A regular file stands where the parent folder should be, so saving fails whatever
    // permissions the test runs with.
    SettingsStore store(dir / "blocker" / "settings.json");
    store.setString("EMAILID", "a@b.co");
    EXPECT_EQ(store.getString("EMAILID"), "a@b.co");
    EXPECT_FALSE(store.save());
    EXPECT_EQ(log.errors(), 2) << log.text();
}

TEST(SettingsStore, DefaultInstanceLivesInTheDataFolder) {
    TestDir dir;
    ::setenv("TABRIX_DATA_DIR", (dir / "data").c_str(), 1);
    // The variable is set only around this call, so the store has to settle its path here and keep
    // it afterwards.
    SettingsStore& store = SettingsStore::openDefault();
    ::unsetenv("TABRIX_DATA_DIR");
    EXPECT_EQ(&store, &SettingsStore::instance());
    EXPECT_EQ(store.file(), dir / "data" / "settings.json");
    store.setInt("MusicOn", 0);
    // The test never creates the data folder itself; the store has to.
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "settings.json"));
}
