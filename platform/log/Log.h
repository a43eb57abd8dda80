#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// Severity of a diagnostic line.
enum class LogLevel { Info, Error };

/// The process-wide diagnostic log. Lines carry the local wall-clock time and go to stderr, an
/// optional file and an optional sink. Every line passes a last-resort secret mask and has its
/// control characters escaped, so outside text can neither leak a password nor forge a line.
/// Safe to call from any thread.
class Log {
  public:
    /// Receives each finished line (without the trailing newline).
    using Sink = std::function<void(LogLevel, const std::string& line)>;

    /// Writes an information line.
    static void info(std::string_view message);
    /// Writes an error line.
    static void error(std::string_view message);
    /// Writes a line of the given level.
    static void write(LogLevel level, std::string_view message);

    /// Turns the stderr output on or off (on by default).
    static void setStderrEnabled(bool enabled);
    /// Appends lines to `file` (created 0600); an empty path closes the file sink.
    /// Returns false, and keeps the previous file, if it cannot be opened.
    static bool setFile(const std::filesystem::path& file);
    /// Installs a sink (tests capture lines this way); an empty function removes it. The sink runs
    /// under the log's lock, so it must not log itself.
    static void setSink(Sink sink);

    /// The line as it would be written: "YYYY-MM-DD HH:MM:SS.mmm LEVEL message", masked and escaped.
    static std::string formatLine(LogLevel level, std::string_view message);
    /// `text` with newlines and other control bytes shown escaped ("\n", "\x01"; a tab becomes a
    /// space), so that text from outside cannot break a line in two.
    static std::string oneLine(std::string_view text);
};

} // namespace platform
