/*
 * Stores each object as a keyed archive in a file named after its key, and reads it back. Both
 * directions first pass the key through filePath(), whose empty result stops them before the disk
 * is touched. Recovery separates a key that was never saved, which gives nothing and no error,
 * from damage, which is logged and reported, and moves aside a broken link or a file that does not
 * unarchive.
 */
#include "libs/filesaver/LarkSaveToFile.h"

#include <exception>
#include <system_error>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "core/Log.h"
#include "core/Paths.h"

namespace qm {
namespace {

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

std::filesystem::path LarkSaveToFile::filePath(const std::string& key) {
    // The key names a file of its own in Documents and nothing else.
    if (key.empty() || key == "." || key == ".." || key.find('/') != std::string::npos ||
        key.find('\0') != std::string::npos)
        return {};
    return Paths::shared().documents() / (key + ".plist");
}

bool LarkSaveToFile::saveObjectWithKey(const Value& object, const std::string& key, std::string* error) {
    auto path = filePath(key);
    if (path.empty()) {
        setError(error, "unusable key \"" + key + "\"");
        QM_LOG_ERROR("LarkSaveToFile: unusable key \"%s\"", key.c_str());
        return false;
    }
    std::string bytes;
    // Archiving can fail by throwing or by returning no bytes. Both cases leave before the write,
    // so an earlier file under the key stays as it was.
    try {
        bytes = KeyedArchive::archive(object);
    } catch (const std::exception& e) {
        setError(error, std::string("archiving failed: ") + e.what());
        QM_LOG_ERROR("LarkSaveToFile: archiving %s failed: %s", key.c_str(), e.what());
        return false;
    }
    if (bytes.empty()) {
        setError(error, "archiving failed");
        QM_LOG_ERROR("LarkSaveToFile: archiving %s failed", key.c_str());
        return false;
    }
    // Kept apart from the caller's string, so the reason reaches the log even when the caller
    // passed none.
    std::string writeError;
    if (!atomicWriteFileUnlessSame(path, bytes, &writeError)) {
        setError(error, "write failed: " + writeError);
        QM_LOG_ERROR("LarkSaveToFile: writing %s failed: %s", path.c_str(), writeError.c_str());
        return false;
    }
    return true;
}

std::optional<Value> LarkSaveToFile::recoverObjectFromKey(const std::string& key, std::string* error) {
    auto path = filePath(key);
    if (path.empty()) {
        setError(error, "unusable key \"" + key + "\"");
        QM_LOG_ERROR("LarkSaveToFile: unusable key \"%s\"", key.c_str());
        return std::nullopt;
    }
    std::error_code ec;
    // exists() follows links and is_symlink() does not, so true and then false means the target is
    // gone. This must come before the plain exists() test below, which would take such a link for
    // a key never saved and leave it in place.
    if (std::filesystem::is_symlink(path, ec) && !std::filesystem::exists(path, ec)) {
        // A link to nothing is damage: set aside, so that the next save is a file of our own
        // here instead of one (and its folders) wherever the link points.
        const auto target = std::filesystem::read_symlink(path, ec);
        auto aside = moveAside(path);
        setError(error, path.string() + " is a symbolic link to " + target.string() + ", which does not exist");
        QM_LOG_ERROR("LarkSaveToFile: %s is a symbolic link to %s, which does not exist; moved aside to %s",
                     path.c_str(), target.c_str(), aside.c_str());
        return std::nullopt;
    }
    // The error string is left untouched here, which is how a caller tells a missing key from a
    // failure.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::string readError;
    auto bytes = readFile(path, &readError);
    // The file stays where it is: a failed read says nothing about its contents, and a later try
    // may succeed.
    if (!bytes) {
        setError(error, "read failed: " + readError);
        QM_LOG_ERROR("LarkSaveToFile: reading %s failed: %s", path.c_str(), readError.c_str());
        return std::nullopt;
    }
    std::string archiveError;
    std::optional<Value> root;
    // An exception only fills archiveError and leaves root empty, so it shares the handling of an
    // ordinary refusal below.
    try {
        root = KeyedArchive::unarchive(*bytes, &archiveError);
    } catch (const std::exception& e) {
        archiveError = e.what();
    }
    if (!root) {
        // Moving the file keeps its bytes for inspection and frees the key for the next save.
        auto aside = moveAside(path);
        setError(error, "not a keyed archive: " + archiveError);
        QM_LOG_ERROR("LarkSaveToFile: %s is not a keyed archive (%s); moved aside to %s", path.c_str(),
                     archiveError.c_str(), aside.c_str());
        return std::nullopt;
    }
    return root;
}

}  // namespace qm
