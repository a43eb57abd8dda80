/*
 * Checks that the credential store keeps its values on disk across instances, readable by the
 * owner only, and that secrets leak neither into the log nor into leftover files. Each test works
 * in its own temporary directory and opens stores on a path inside it; a second store on the same
 * path plays the part of a restart. Several tests prepare damaged, loosely protected or stale
 * files first, because opening the store is what has to deal with them.
 */
#include "platform/prefs/CredentialStore.h"

#include "platform/log/LogCapture.h"
#include "platform/prefs/TestDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::CredentialStore;
using tabrix_test::LogCapture;
using tabrix_test::modeOf;
using tabrix_test::readFile;
using tabrix_test::TestDir;
using tabrix_test::writeFile;

// A umask that lets everyone read new files, for the length of a test.
class OpenUmask {
  public:
    // umask(0) returns the previous mask while clearing it, and the destructor puts that back even
    // when an ASSERT leaves the test early. The mask belongs to the whole process.
    OpenUmask() : old_(::umask(0)) {}
    ~OpenUmask() { ::umask(old_); }

  private:
    mode_t old_;
};

TEST(CredentialStore, OwnerOnlyFileThatSurvivesARestart) {
    TestDir dir;
    OpenUmask umask;
    const auto file = dir / "secure" / "credentials.json";
    {
        CredentialStore store(file);
        store.set("PASSWORD", "hunter2");
        store.set("AT", "EAAB-token");
        store.set("PS", "pa55");
        store.remove("PS");
    }
    // With the umask at 0 nothing else strips permission bits, so these modes must come from the
    // store itself.
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(dir / "secure"), 0700u);
    CredentialStore store(file);
    EXPECT_EQ(store.get("PASSWORD"), "hunter2");
    EXPECT_EQ(store.get("AT"), "EAAB-token");
    EXPECT_FALSE(store.contains("PS"));
    EXPECT_EQ(store.get("PS"), "");
    store.clear();
    // The first store is still alive here, so the new one can only see the clearing if clear() has
    // already written it to disk.
    EXPECT_FALSE(CredentialStore(file).contains("PASSWORD"));
}

TEST(CredentialStore, LooseModesAreTightenedOnOpen) {
    TestDir dir;
    const auto folder = dir / "secure";
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0755);
    writeFile(folder / "credentials.json", R"({"AT":"tok"})");
    ::chmod((folder / "credentials.json").c_str(), 0644);
    LogCapture log;
    CredentialStore store(folder / "credentials.json");
    EXPECT_EQ(store.get("AT"), "tok");
    // Nothing was set or cleared, so opening the store must have tightened both modes.
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / "credentials.json"), 0600u);
}

// Every path that writes a line (corrupt file, odd entries, failed save) names no secret.
TEST(CredentialStore, SecretsNeverReachTheLog) {
    const std::string secrets[] = {"hunter2", "EAAB-token", "pa55word", "old-otp-991"};
    TestDir dir;
    LogCapture log;
    {
        const auto file = dir / "a" / "credentials.json";
        CredentialStore store(file);
        store.set("PASSWORD", secrets[0]);
        store.set("AT", secrets[1]);
        EXPECT_EQ(store.get("AT"), secrets[1]);
        store.remove("AT");
        store.clear();
    }
    {
        const auto file = dir / "b" / "credentials.json";
        std::filesystem::create_directories(file.parent_path());
        writeFile(file, R"({"PASSWORD":")" + secrets[2]); // truncated
        CredentialStore store(file);
        EXPECT_FALSE(store.contains("PASSWORD"));
        EXPECT_NE(readFile(dir / "b" / "credentials.json.corrupt").find(secrets[2]), std::string::npos);
        // The set-aside copy still holds the password, so group and others may have no permission
        // bits on it.
        EXPECT_EQ(modeOf(dir / "b" / "credentials.json.corrupt") & 0077, 0u);
    }
    {
        const auto file = dir / "c" / "credentials.json";
        std::filesystem::create_directories(file.parent_path());
        // The value is valid JSON but an array instead of a string, so the entry must be dropped
        // without its content being logged.
        writeFile(file, R"({"PS":["old-otp-991"]})");
        CredentialStore store(file);
        EXPECT_FALSE(store.contains("PS"));
    }
    {
        // A regular file stands where the folder should be, so the folder cannot be created and
        // the save fails.
        writeFile(dir / "blocker", "");
        CredentialStore store(dir / "blocker" / "credentials.json");
        store.set("PASSWORD", secrets[0]);
    }
    // Without this check an empty log would pass the search for secrets while proving nothing.
    EXPECT_GE(log.errors(), 4) << log.text(); // the paths above did write error lines
    for (const auto& s : secrets)
        EXPECT_EQ(log.text().find(s), std::string::npos) << s << "\n" << log.text();
}

// A kill during a save leaves the temp file behind, holding an earlier password in clear.
TEST(CredentialStore, TempFilesLeftByAKilledSaveGoAtOpenAndAtClear) {
    TestDir dir;
    const auto folder = dir / "secure";
    std::filesystem::create_directory(folder);
    const auto stale = [&](const std::string& name) {
        writeFile(folder / name, R"({"PASSWORD":"old-hunter2"})");
        return folder / name;
    };
    // mkstemp fills in exactly six characters, so these two names match its pattern, while
    // "toolong" has seven and the empty suffix none.
    const auto left1 = stale("credentials.json.tmp-Ab3xYz");
    const auto left2 = stale("credentials.json.tmp-000000");
    // Not ours: another file's temp, and names that mkstemp never makes.
    const auto others = {stale("settings.json.tmp-Ab3xYz"), stale("credentials.json.tmp-toolong"),
                         stale("credentials.json.tmp-")};
    // A save in progress in another process holds its temp file locked: it is left alone.
    const auto busy = stale("credentials.json.tmp-BusyQ1");
    // flock locks belong to the open file description, so a lock taken here conflicts with one the
    // store tries through its own open, even within one process. Closing the descriptor releases
    // it.
    const int busyFd = ::open(busy.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);

    CredentialStore store(folder / "credentials.json");
    EXPECT_FALSE(std::filesystem::exists(left1));
    EXPECT_FALSE(std::filesystem::exists(left2));
    for (const auto& f : others)
        EXPECT_TRUE(std::filesystem::exists(f)) << f;
    EXPECT_TRUE(std::filesystem::exists(busy));
    ::close(busyFd);

    store.set("PASSWORD", "hunter2");
    // Created after the store was opened, so only the later calls can remove it, not the sweep at
    // open.
    const auto left3 = stale("credentials.json.tmp-Kill99");
    store.clear();
    EXPECT_FALSE(std::filesystem::exists(left3));
    EXPECT_FALSE(std::filesystem::exists(busy)) << "no longer locked: stale";
    EXPECT_EQ(readFile(folder / "credentials.json").find("hunter2"), std::string::npos);
}
