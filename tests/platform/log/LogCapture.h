#pragma once

#include "platform/log/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace tabrix_test {

/// Collects every log line written while it lives (and keeps them off stderr).
class LogCapture {
  public:
    LogCapture() {
        platform::Log::setStderrEnabled(false);
        platform::Log::setSink([this](platform::LogLevel level, const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
            if (level == platform::LogLevel::Error) ++errors_;
        });
    }
    ~LogCapture() {
        platform::Log::setSink({});
        platform::Log::setStderrEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int errors() const {
        std::lock_guard lock(mutex_);
        return errors_;
    }
    /// All lines joined by newlines, for "never contains" checks and failure messages.
    std::string text() const {
        std::lock_guard lock(mutex_);
        std::string all;
        for (const auto& l : lines_)
            all += l + "\n";
        return all;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int errors_ = 0;
};

} // namespace tabrix_test
