/*
 * Checks the format of log lines, the log file and the cleaning of text that came from outside.
 * Each test holds a LogCapture, which receives the lines through the log's sink and keeps them off
 * stderr until it is destroyed. The file works beside that sink, so one test can capture lines and
 * read them back from disk.
 */
#include "platform/log/Log.h"

#include "platform/log/LogCapture.h"
#include "platform/prefs/TestDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>

using platform::Log;
using tabrix_test::LogCapture;
using tabrix_test::modeOf;
using tabrix_test::readFile;
using tabrix_test::TestDir;
using testing::MatchesRegex;

namespace {
// Gives the local time in the form a log line starts with, cut off at the minute.
std::string localMinute() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
    return buf;
}
} // namespace

TEST(Log, LinesCarryLocalTimeAndLevel) {
    LogCapture log;
    // The minute may turn over while the lines are written, so the stamp may match the reading
    // taken before or the one taken after.
    const std::string before = localMinute();
    Log::info("socket open");
    Log::error("reply without \"data\"");
    const std::string after = localMinute();
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(
        lines[0],
        MatchesRegex(R"([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} INFO  socket open)"));
    EXPECT_THAT(lines[1], MatchesRegex(R"(.* ERROR reply without "data")"));
    // The first 16 characters are the date, a space, the hour and the minute.
    const std::string minute = lines[0].substr(0, 16);
    EXPECT_TRUE(minute == before || minute == after) << minute;
    EXPECT_EQ(log.errors(), 1);
}

TEST(Log, FileSinkAppendsOwnerOnly) {
    TestDir dir;
    const auto file = dir / "tabrix.log";
    LogCapture quiet;
    ASSERT_TRUE(Log::setFile(file));
    Log::info("first");
    Log::error("second");
    // An empty path closes the file and counts as success, so the next line must not reach it.
    ASSERT_TRUE(Log::setFile({}));
    Log::info("after close");
    const std::string text = readFile(file);
    EXPECT_NE(text.find("INFO  first\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ERROR second\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("after close"), std::string::npos);
    // Only the owner may read or write the log file.
    EXPECT_EQ(modeOf(file), 0600u);
    // A missing parent directory is not created; the call reports failure instead.
    EXPECT_FALSE(Log::setFile(dir / "missing" / "x.log"));
}

// A reply from outside is logged as one line: it cannot add forged lines or carry a secret through.
TEST(Log, OutsideTextCannotForgeLinesOrLeakSecrets) {
    LogCapture log;
    Log::error(
        "bad reply: {\"en\":\"SP\",\"password\":\"hunter2\"}\n2030-01-01 00:00:00.000 INFO  forged\x01");
    Log::info("GET oauth/access_token_info?access_token=EAAB9");
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    // The check looks at a single captured line, because text() adds line breaks of its own.
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
    EXPECT_NE(lines[0].find("\\n2030-01-01"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\\x01"), std::string::npos) << lines[0];
    EXPECT_EQ(log.text().find("hunter2"), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("EAAB9"), std::string::npos) << log.text();
}
