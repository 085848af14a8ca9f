/*
 * Takes an advisory fcntl write lock on one file and ties it to an object that closes the
 * descriptor when destroyed. A refused lock leads to a second query that asks who holds it, and
 * the answer picks the message and the pid given back. The pid written into the file is only
 * information; the kernel's lock decides.
 */
#include "core/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace qm {

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& file, pid_t* holder,
                                                        std::string* error) {
    if (holder) *holder = 0;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error) *error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // A whole-file write lock of this process (fcntl locks say who holds them).
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    int rc;
    while ((rc = ::fcntl(fd, F_SETLK, &whole)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int code = errno;
        // F_GETLK overwrites this with the lock in the way, or sets F_UNLCK when the holder has
        // let go since; the pid is then reported as -1.
        struct flock asked {};
        asked.l_type = F_WRLCK;
        asked.l_whence = SEEK_SET;
        if ((code == EACCES || code == EAGAIN) && ::fcntl(fd, F_GETLK, &asked) == 0 && asked.l_type != F_UNLCK) {
            if (holder) *holder = asked.l_pid;
            if (error) *error = "another game (pid " + std::to_string(asked.l_pid) + ") is using this data folder";
        } else if (code == EACCES || code == EAGAIN) {
            if (holder) *holder = -1;
            if (error) *error = "another game is using this data folder";
        } else if (error) {
            *error = "cannot lock " + file.string() + ": " + std::strerror(code);
        }
        ::close(fd);
        return nullptr;
    }
    // The holder's pid in the file too, for a person looking at the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    // fcntl locks belong to the process: closing any other descriptor of this file in it would
    // drop the lock too.
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(file, fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace qm
