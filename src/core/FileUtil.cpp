#include "core/FileUtil.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Clock.h"
#include "core/Log.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

std::atomic<bool> failBeforeRename{false};
std::atomic<unsigned> temporaryCounter{0};
// Taken while the program starts: temporaries older than this are of earlier runs.
const fs::file_time_type processStart = fs::file_time_type::clock::now();
constexpr const char* kTemporaryMark = ".tmp-";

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
        temporary += kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter++);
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

std::string sizeText(size_t bytes) {
    if (bytes % (size_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

const char* kindOf(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "an unknown kind of file";
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

namespace {

// Where a write to `path` lands: `path` itself, or the end of its chain of symbolic
// links (which need not exist yet). Nothing for a chain that loops or runs too long.
std::optional<fs::path> linkedTarget(const fs::path& path) {
    fs::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
        std::error_code ec;
        fs::path next = fs::read_symlink(at, ec);
        if (ec) return std::nullopt;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return std::nullopt;
}

}  // namespace

bool isReplaceableTarget(const fs::path& path, std::string* error) {
    // A rename over a device, a FIFO or a folder would put a new file where the
    // user meant something else. A link to a file is written through.
    std::optional<fs::path> target = linkedTarget(path);
    if (!target) return fail(error, path.string() + " is a symbolic link that leads nowhere, not a file to replace");
    struct stat existing {};
    if (::lstat(target->c_str(), &existing) != 0 || S_ISREG(existing.st_mode)) return true;
    if (*target != path)
        return fail(error, path.string() + " is a symbolic link to " + kindOf(existing.st_mode) +
                               ", not a file to replace");
    return fail(error, path.string() + " is " + kindOf(existing.st_mode) + ", not a file to replace");
}

namespace {

std::mutex writeFailureMutex;
std::function<void(const fs::path&, const std::string&)> writeFailureHandler;

bool writeFile(const fs::path& path, std::string_view bytes, std::string* error);

}  // namespace

void setWriteFailureHandler(std::function<void(const fs::path&, const std::string&)> handler) {
    std::lock_guard<std::mutex> lock(writeFailureMutex);
    writeFailureHandler = std::move(handler);
}

bool atomicWriteFile(const fs::path& path, std::string_view bytes, std::string* error) {
    std::string why;
    if (writeFile(path, bytes, &why)) return true;
    {
        std::lock_guard<std::mutex> lock(writeFailureMutex);
        if (writeFailureHandler) writeFailureHandler(path, why);
    }
    if (error) *error = why;
    return false;
}

namespace {

bool writeFile(const fs::path& requested, std::string_view bytes, std::string* error) {
    if (requested.empty() || !requested.has_filename()) return fail(error, "no file name to write");
    if (!isReplaceableTarget(requested, error)) return false;
    // Through a symbolic link: the temporary beside the file it leads to, renamed onto that file.
    const fs::path path = linkedTarget(requested).value_or(requested);
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    if (path == requested) {
        fs::create_directories(folder, ec);  // a failure shows when the file cannot be created
    } else if (!fs::is_directory(folder, ec)) {
        // A link's target is the player's to place: no folder is ever made for it.
        return fail(error, requested.string() + " is a symbolic link into the missing folder " + folder.string() +
                               ", not a file to replace");
    }

    struct stat existing {};
    const bool replacing = ::lstat(path.c_str(), &existing) == 0;

    fs::path temporary;
    int fd = createTemporary(path, temporary);
    if (fd < 0) return fail(error, "cannot create " + temporary.string(), errno);

    // A replaced file keeps its permissions (some are readable by the user only),
    // unless they shut its owner out: then it is written with the usual ones.
    if (replacing && (existing.st_mode & S_IRUSR) && (existing.st_mode & S_IWUSR))
        ::fchmod(fd, existing.st_mode & 07777);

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

}  // namespace

std::optional<std::string> readFile(const fs::path& path, std::string* error, size_t limit) {
    // Non-blocking, so that opening a FIFO returns at once and is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        fail(error, "cannot read " + path.string(), errno);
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
        fail(error, path.string() + " is not a regular file but " + kindOf(info.st_mode));
        return std::nullopt;
    }
    const std::string tooLarge = path.string() + " is larger than " + sizeText(limit);
    if (uint64_t(info.st_size) > limit) {
        ::close(fd);
        fail(error, tooLarge);
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(size_t(info.st_size));
    char buffer[65536];
    while (true) {
        // A file that grows while it is read still stops at the limit.
        if (bytes.size() > limit) {
            ::close(fd);
            fail(error, tooLarge);
            return std::nullopt;
        }
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit + 1 - bytes.size()));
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

bool isTemporaryFileName(const std::string& name) {
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return false;
    std::string_view rest = std::string_view(name).substr(mark + std::strlen(kTemporaryMark));
    const size_t dash = rest.find('-');
    return dash != std::string_view::npos && allDigits(rest.substr(0, dash)) && allDigits(rest.substr(dash + 1));
}

namespace {

// The pid in a temporary's name (NAME.tmp-PID-N); 0 when there is none.
pid_t writerOf(const std::string& name) {
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos) return 0;
    const size_t start = mark + std::strlen(kTemporaryMark);
    const std::string digits = name.substr(start, name.find('-', start) - start);
    if (!allDigits(digits) || digits.size() > 9) return 0;
    return pid_t(std::stol(digits));
}

std::string commandOf(const std::string& pid) {
    return readFile("/proc/" + pid + "/comm", nullptr, 256).value_or("");
}

// Whether the process that writes this temporary still runs: another game on the
// same folder, whose rename is still to come. A pid taken since by a program of
// another name is no writer of ours.
bool writerIsAlive(const std::string& name) {
    const pid_t pid = writerOf(name);
    if (pid <= 0 || pid == ::getpid()) return false;  // our own pid before we started was another process's
    if (::kill(pid, 0) != 0 && errno != EPERM) return false;
    const std::string theirs = commandOf(std::to_string(pid)), ours = commandOf("self");
    return theirs.empty() || ours.empty() || theirs == ours;
}

}  // namespace

size_t removeStaleTemporaries(const fs::path& folder) { return removeStaleTemporaries(folder, processStart); }

size_t removeStaleTemporaries(const fs::path& folder, fs::file_time_type olderThan) {
    size_t removed = 0;
    std::error_code ec;
    // Links are not followed: only the game's own folders are swept.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code entryError;
        if (!entry.is_regular_file(entryError) || entry.is_symlink(entryError)) continue;
        if (!isTemporaryFileName(entry.path().filename().string())) continue;
        const auto written = entry.last_write_time(entryError);
        if (entryError || written >= olderThan) continue;
        if (writerIsAlive(entry.path().filename().string())) continue;
        if (fs::remove(entry.path(), entryError)) ++removed;
        else if (entryError) QM_LOG_WARN("cannot remove %s: %s", entry.path().c_str(), entryError.message().c_str());
    }
    return removed;
}

bool prepareWritableFolder(const fs::path& folder, std::string* error) {
    struct stat link {}, target {};
    if (::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && ::stat(folder.c_str(), &target) != 0)
        return fail(error, folder.string() + " is a link to a missing folder");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0) return fail(error, folder.string() + " is " + kindOf(info.st_mode));
        return fail(error, "cannot create the folder " + folder.string() + (ec ? ": " + ec.message() : ""));
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return fail(error, "cannot write in " + folder.string(), errno);
    return true;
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

bool atomicWriteFileUnlessSame(const fs::path& path, std::string_view bytes, std::string* error) {
    struct stat existing {};
    if (!failBeforeRename.load() && ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        uint64_t(existing.st_size) == bytes.size()) {
        std::optional<std::string> current = readFile(path, nullptr, bytes.size());
        if (current && *current == bytes) return true;
    }
    return atomicWriteFile(path, bytes, error);
}

void setAtomicWriteFailureForTesting(bool fail) { failBeforeRename.store(fail); }

}  // namespace qm
