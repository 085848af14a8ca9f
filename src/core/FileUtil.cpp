#include "core/FileUtil.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Clock.h"
#include "core/Log.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

std::atomic<bool> failBeforeRename{false};
std::atomic<unsigned> temporaryCounter{0};

bool fail(std::string* error, const std::string& message, int code = 0) {
    if (error) *error = code ? message + ": " + std::strerror(code) : message;
    return false;
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// A unique file beside the target, created with the usual permissions.
int createTemporary(const fs::path& target, fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter++);
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string timestamp() {
    double now = Clock::shared().now();
    time_t seconds = std::isfinite(now) ? time_t(now) : 0;
    tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[32];
    strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

}  // namespace

bool atomicWriteFile(const fs::path& path, std::string_view bytes, std::string* error) {
    if (path.empty() || !path.has_filename()) return fail(error, "no file name to write");
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);  // a failure shows when the file cannot be created

    fs::path temporary;
    int fd = createTemporary(path, temporary);
    if (fd < 0) return fail(error, "cannot create " + temporary.string(), errno);

    // A replaced file keeps its permissions (some are readable by the user only).
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) ::fchmod(fd, existing.st_mode & 07777);

    int code = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        return fail(error, "cannot write " + temporary.string(), code);
    }
    if (failBeforeRename.load()) {
        ::unlink(temporary.c_str());
        return fail(error, "write of " + path.string() + " interrupted before the rename (test)");
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        code = errno;
        ::unlink(temporary.c_str());
        return fail(error, "cannot rename " + temporary.string() + " to " + path.string(), code);
    }
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> readFile(const fs::path& path, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(error, "cannot open " + path.string(), errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int code = errno;
        ::close(fd);
        fail(error, "cannot read " + path.string(), code);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        fail(error, path.string() + " is not a regular file");
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(size_t(info.st_size));
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            fail(error, "cannot read " + path.string(), code);
            return std::nullopt;
        }
        bytes.append(buffer, size_t(n));
    }
    ::close(fd);
    return bytes;
}

fs::path moveAside(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return {};
    std::string base = path.string() + ".corrupt-" + timestamp();
    fs::path aside = base;
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        QM_LOG_ERROR("cannot move %s aside: %s", path.c_str(), ec.message().c_str());
        return {};
    }
    return aside;
}

bool makePrivateDirectory(const fs::path& dir, std::string* error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail(error, "cannot create " + dir.string() + ": " + ec.message());
    if (::chmod(dir.c_str(), 0700) != 0) return fail(error, "cannot restrict " + dir.string(), errno);
    return true;
}

bool makePrivateFile(const fs::path& file, std::string* error) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fail(error, "cannot create " + file.string(), errno);
    int rc = ::fchmod(fd, 0600);
    int code = errno;
    ::close(fd);
    if (rc != 0) return fail(error, "cannot restrict " + file.string(), code);
    return true;
}

void setAtomicWriteFailureForTesting(bool fail) { failBeforeRename.store(fail); }

}  // namespace qm
