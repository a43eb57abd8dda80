#include "platform/prefs/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    std::string tmpl = (dir / (file.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        error = errnoText("create temp file");
        return false;
    }
    auto fail = [&](const char* what) {
        error = errnoText(what);
        ::close(fd);
        ::unlink(tmpl.c_str());
        return false;
    };
    if (::fchmod(fd, mode) != 0) return fail("chmod temp file");
    if (!writeAll(fd, data)) return fail("write temp file");
    if (::fsync(fd) != 0) return fail("fsync temp file");
    if (::close(fd) != 0) {
        error = errnoText("close temp file");
        ::unlink(tmpl.c_str());
        return false;
    }
    if (::rename(tmpl.c_str(), file.c_str()) != 0) {
        error = errnoText("rename temp file");
        ::unlink(tmpl.c_str());
        return false;
    }
    syncDir(dir);
    return true;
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
