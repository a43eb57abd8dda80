#include "platform/prefs/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

constexpr const char* kTempInfix = ".tmp-";
constexpr std::size_t kTempSuffixChars = 6; // mkstemp's XXXXXX

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A fresh temp file next to `file`, locked for the length of the save so that a sweep by another
// process (`removeStaleTemps`) leaves it alone. -1 with `error` set on failure.
int createLockedTemp(const std::filesystem::path& dir, const std::filesystem::path& file, std::string& path,
                     std::string& error) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        path = (dir / (file.filename().string() + kTempInfix + std::string(kTempSuffixChars, 'X'))).string();
        const int fd = ::mkstemp(path.data());
        if (fd < 0) {
            error = errnoText("create temp file");
            return -1;
        }
        struct stat byFd {
        }, byName{};
        // A sweep may have taken the file between its creation and the lock: then make another.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &byFd) == 0 && ::stat(path.c_str(), &byName) == 0 &&
            sameFile(byFd, byName))
            return fd;
        ::close(fd);
    }
    error = "create temp file: removed under us three times";
    return -1;
}

// Makes a finished rename survive a power cut; failure here is not worth failing the save for.
void syncDir(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

AtomicFile::ReadResult AtomicFile::read(const std::filesystem::path& file, std::size_t maxBytes) {
    ReadResult result;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.exists = errno != ENOENT && errno != ENOTDIR;
        if (result.exists) result.error = errnoText("open");
        return result;
    }
    result.exists = true;
    std::string data;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = errnoText("read");
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            result.tooLarge = true;
            result.error = "larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return result;
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    result.data = std::move(data);
    return result;
}

bool AtomicFile::write(const std::filesystem::path& file, const std::string& data, mode_t mode,
                       std::string& error) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    // A unique temp name: a stale temp left by a crash is never mistaken for the committed file.
    std::string tmpl;
    const int fd = createLockedTemp(dir, file, tmpl, error);
    if (fd < 0) return false;
    auto fail = [&](const char* what) {
        error = errnoText(what);
        ::unlink(tmpl.c_str());
        ::close(fd);
        return false;
    };
    if (::fchmod(fd, mode) != 0) return fail("chmod temp file");
    if (!writeAll(fd, data)) return fail("write temp file");
    if (::fsync(fd) != 0) return fail("fsync temp file");
    // Renamed while still open and locked; the data is on disk, so closing cannot lose it.
    if (::rename(tmpl.c_str(), file.c_str()) != 0) return fail("rename temp file");
    ::close(fd);
    syncDir(dir);
    return true;
}

int AtomicFile::removeStaleTemps(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = file.filename().string() + kTempInfix;
    std::error_code ec;
    int removed = 0;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kTempSuffixChars || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat byFd {
        }, byName{};
        // A save in progress holds its lock; a killed one left none.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &byFd) == 0 && S_ISREG(byFd.st_mode) &&
            ::lstat(it->path().c_str(), &byName) == 0 && sameFile(byFd, byName) &&
            ::unlink(it->path().c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

bool AtomicFile::ensureDir(const std::filesystem::path& dir, bool privateDir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "create folder: " + ec.message();
        return false;
    }
    if (privateDir && ::chmod(dir.c_str(), 0700) != 0) {
        error = errnoText("chmod folder");
        return false;
    }
    return true;
}

} // namespace platform
