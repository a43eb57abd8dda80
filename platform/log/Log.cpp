/*
 * Formats each message into one masked, escaped, timestamped line and sends it to stderr, a file
 * and a sink, as configured. All entry points meet in write(), which formats before it takes the
 * lock and then holds the lock for every output, so lines from different threads do not
 * interleave. The setters change the shared LogState under the same lock.
 */
#include "platform/log/Log.h"

#include "platform/log/Redact.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    std::FILE* file = nullptr;
    Log::Sink sink;
};

// A function-local static is initialised on first use, thread-safely, so logging works even from
// other static initialisers.
LogState& state() {
    static LogState s;
    return s;
}

std::string timestamp() {
    using namespace std::chrono;
    // Seconds and milliseconds come from one clock reading and so cannot disagree; 7 ms prints as
    // ".007".
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&secs, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    char out[40];
    std::snprintf(out, sizeof out, "%s.%03d", buf, static_cast<int>(millis));
    return out;
}

} // namespace

// One entry is one line: newlines and other control bytes from outside text are shown escaped.
std::string Log::oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Without the cast, UTF-8 bytes would be negative where char is signed and would count as
        // control bytes.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += ' ';
        } else if (u < 0x20 || u == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

void Log::info(std::string_view message) {
    write(LogLevel::Info, message);
}

void Log::error(std::string_view message) {
    write(LogLevel::Error, message);
}

std::string Log::formatLine(LogLevel level, std::string_view message) {
    // Masking must come before escaping. In "pwd=ab", newline, "ok", the real newline ends the
    // secret; once escaped it would no longer separate, and "ok" would be masked too.
    return timestamp() + (level == LogLevel::Error ? " ERROR " : " INFO  ") +
           oneLine(maskSecretPairs(message));
}

void Log::write(LogLevel level, std::string_view message) {
    const std::string line = formatLine(level, message);
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushed per line, so a later crash does not lose it in the stdio buffer.
        std::fflush(s.file);
    }
    if (s.sink) s.sink(level, line);
}

void Log::setStderrEnabled(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

bool Log::setFile(const std::filesystem::path& file) {
    std::FILE* opened = nullptr;
    if (!file.empty()) {
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) opened = ::fdopen(fd, "a");
        if (!opened) {
            // When fdopen fails, the descriptor still belongs to this function.
            if (fd >= 0) ::close(fd);
            // error() takes the log's non-recursive mutex, so this must run before the lock below.
            error("log: cannot open log file " + file.string());
            return false;
        }
    }
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = opened;
    return true;
}

void Log::setSink(Sink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

} // namespace platform
