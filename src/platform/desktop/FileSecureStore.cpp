#include "platform/desktop/FileSecureStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/PropertyList.h"

namespace qm {
namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

}  // namespace

FileSecureStore::FileSecureStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

std::filesystem::path FileSecureStore::defaultFile() {
    return Paths::shared().applicationSupport() / "secure" / "keychain.plist";
}

void FileSecureStore::load() {
    struct stat info {};
    if (::lstat(file_.c_str(), &info) != 0) {
        if (errno != ENOENT)
            QM_LOG_ERROR("secure store: %s cannot be looked at (%s); starting empty", file_.c_str(), std::strerror(errno));
        return;
    }
    // A file left readable by others (copied in, older build) is closed up first.
    ::chmod(file_.c_str(), kFileMode);

    std::string error;
    std::optional<std::string> bytes = readFile(file_, &error);
    std::optional<Value> root;
    if (bytes && bytes->empty()) error = "it is empty";  // emptied, or its first write never finished
    else if (bytes) root = parsePropertyList(*bytes, &error);
    if (!root || !root->isDictionary()) {
        // Kept as every damaged file is: the device's identity may still be read from it.
        if (error.empty()) error = "not a dictionary";
        auto aside = moveAside(file_);
        QM_LOG_ERROR("secure store: %s is unreadable (%s); moved to %s, starting empty", file_.c_str(),
                     error.c_str(), aside.c_str());
        return;
    }
    values_ = std::move(*root);
}

std::optional<std::string> FileSecureStore::get(const std::string& service, const std::string& key) {
    const Value& values = values_;  // reads must not create entries
    const Value& value = values[service][key];
    if (!value.isData()) return std::nullopt;
    const Value::Data& data = value.asData();
    return std::string(data.begin(), data.end());
}

bool FileSecureStore::set(const std::string& service, const std::string& key, const std::string& value) {
    Value previous = values_;
    values_[service].set(key, Value(Value::Data(value.begin(), value.end())));
    if (save()) return true;
    values_ = std::move(previous);
    return false;
}

bool FileSecureStore::remove(const std::string& service, const std::string& key) {
    const Value& values = values_;
    if (!values[service].contains(key)) return true;
    Value previous = values_;
    values_[service].erase(key);
    if (values_[service].size() == 0) values_.erase(service);
    if (save()) return true;
    values_ = std::move(previous);
    return false;
}

bool FileSecureStore::save() {
    std::filesystem::path folder = file_.parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        // Our own folder: nobody else may even see the temporary file of a write.
        if (!ec) ::chmod(folder.c_str(), kFolderMode);
    }
    // An empty file of the right mode first: the atomic write gives its temporary
    // file the mode of the file it replaces.
    if (int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode); fd >= 0) ::close(fd);
    std::string error;
    if (!atomicWriteFileUnlessSame(file_, toXmlPropertyList(values_), &error)) {
        QM_LOG_ERROR("secure store: could not save %s: %s", file_.c_str(), error.c_str());
        return false;
    }
    if (::chmod(file_.c_str(), kFileMode) != 0) {
        QM_LOG_ERROR("secure store: could not restrict %s to its owner", file_.c_str());
        return false;
    }
    return true;
}

}  // namespace qm
