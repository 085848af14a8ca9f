#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

namespace qm {

// The lock a running game holds on its data folder, so that a second game on the
// same folder stops before it reads or writes anything there. It is an advisory
// lock on one file of the folder, which the kernel lets go when the process ends
// in any way.
class DataFolderLock {
public:
    // The lock on `file` (created when missing). Null when it cannot be taken: then
    // *holder is the pid of the game holding it (-1 when another game holds it
    // but its pid is unknown, 0 when the lock could not be taken at all, as on a
    // file system without locks) and *error says why.
    static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& file, pid_t* holder,
                                                   std::string* error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& file() const { return file_; }

private:
    DataFolderLock(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}
    std::filesystem::path file_;
    int fd_ = -1;
};

}  // namespace qm
