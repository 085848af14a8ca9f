/*
 * Keeps an object in a main file and a backup, and restores it from whichever still holds it. A
 * save collects the fields through the virtual encodeWithCoder, archives them under "self" and
 * writes the same bytes to the files that are due. A load passes each file through readSelf, fills
 * gaps or falls back, and hands the result to the virtual initWithCoder. The save count is stored
 * with the fields, so the backup's rhythm carries on after a restart; a subclass overriding either
 * coder method must call the base's version to keep it.
 */
#include "game/support/AbstractFileSaver.h"

#include <cstdio>
#include <exception>
#include <system_error>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/RunLoop.h"

namespace qm {

std::filesystem::path AbstractFileSaver::filePath(const std::string& name) {
    return Paths::shared().documents() / (name + ".plist");
}

std::vector<std::filesystem::path> AbstractFileSaver::filePathString(const std::string& name) {
    auto main = filePath(name);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".bak%d", 0);
    return {main, std::filesystem::path(main.string() + suffix)};
}

bool AbstractFileSaver::saveNowWithBasicFileName(const std::string& name) {
    // Counted before encoding, so the archive holds the number of this very save.
    ++saveCount_;
    Value::Dictionary fields;
    encodeWithCoder(fields);
    Value root = Value::dictionary();
    root.set("self", KeyedArchive::object(name, std::move(fields)));

    std::string bytes;
    try {
        bytes = KeyedArchive::archive(root);
    } catch (const std::exception& e) {
        QM_LOG_ERROR("AbstractFileSaver: archiving %s failed: %s", name.c_str(), e.what());
        return false;
    }
    if (bytes.empty()) {
        QM_LOG_ERROR("AbstractFileSaver: archiving %s failed", name.c_str());
        return false;
    }
    bool ok = true;
    auto paths = filePathString(name);
    for (size_t i = 0; i < paths.size(); ++i) {
        // The divisor is 1 for the main file and 3 for the backup: saves 3, 6 and 9 write both,
        // while save 4 leaves the backup as save 3 wrote it.
        if (saveCount_ % int32_t(2 * i + 1) != 0) continue;
        std::string error;
        if (!atomicWriteFile(paths[i], bytes, &error)) {
            QM_LOG_ERROR("AbstractFileSaver: writing %s failed: %s", paths[i].c_str(), error.c_str());
            // A failed write does not stop the loop, so the other file still gets its turn.
            ok = false;
        }
    }
    return ok;
}

void AbstractFileSaver::saveToDiskByFileName(const std::string& name) {
    RunLoop& loop = RunLoop::main();
    if (loop.isMainThread()) {
        saveNowWithBasicFileName(name);
        return;
    }
    // The queued save must not keep the object alive: if it is gone by the time the main loop gets
    // there, nothing is written. The fields are encoded at that moment, not when the save was
    // requested.
    std::weak_ptr<AbstractFileSaver> weak = weak_from_this();
    loop.post([weak, name] {
        if (auto self = weak.lock()) self->saveNowWithBasicFileName(name);
    });
}

// The fields of the "self" object of one file; nothing when the file is missing
// or damaged (a damaged file is moved aside so that the next save starts clean).
std::optional<Value> AbstractFileSaver::readSelf(const std::filesystem::path& path, const std::string& name) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and is moved
    // aside below. A missing file is normal and returns without a log line.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    std::string error;
    auto bytes = readFile(path, &error);
    if (!bytes) {
        // A folder or a file shut to its owner would fail every launch and every save.
        auto aside = moveAside(path);
        QM_LOG_ERROR("AbstractFileSaver: reading %s failed (%s); moved aside to %s", path.c_str(), error.c_str(),
                     aside.c_str());
        return std::nullopt;
    }
    std::optional<Value> root;
    try {
        root = KeyedArchive::unarchive(*bytes, &error);
    } catch (const std::exception& e) {
        // A throw leaves root empty, so it ends in the same damaged-file branch as a failed
        // decode.
        error = e.what();
    }
    if (root && !(root->isDictionary() && root->size() > 0)) {
        error = "the root is no dictionary";
        // An archive of another class is also treated as damaged, which keeps its fields from
        // reaching initWithCoder.
        root.reset();
    } else if (root && KeyedArchive::className((*root)["self"]) != name) {
        error = "no \"self\" of class " + name;
        root.reset();
    }
    if (!root) {
        auto aside = moveAside(path);
        QM_LOG_ERROR("AbstractFileSaver: %s is damaged (%s); moved aside to %s", path.c_str(), error.c_str(),
                     aside.c_str());
        return std::nullopt;
    }
    return (*root)["self"];
}

bool AbstractFileSaver::loadFromDisk(const std::string& name) {
    auto paths = filePathString(name);
    auto fields = readSelf(paths[0], name);
    if (fields) {
        // Keys lost from the main file come back from the backup when it has them.
        std::optional<Value> backup;
        // Remembers the attempt, not its success, so a missing or damaged backup is tried once
        // however many keys are lacking.
        bool backupRead = false;
        for (const auto& key : keysKeptByBackup()) {
            if (fields->contains(key)) continue;
            if (!backupRead) {
                backup = readSelf(paths[1], name);
                backupRead = true;
            }
            if (backup && backup->contains(key)) {
                QM_LOG_WARN("AbstractFileSaver: %s lacks \"%s\"; taken from the backup", paths[0].c_str(),
                            key.c_str());
                fields->set(key, (*backup)[key]);
            }
        }
        // A backup that cannot be read is set aside now, not found on the day it is needed.
        if (!backupRead) readSelf(paths[1], name);
    } else {
        fields = readSelf(paths[1], name);
        if (fields) QM_LOG_WARN("AbstractFileSaver: %s loaded from its backup", name.c_str());
    }
    // On failure the object has not been touched yet; initWithCoder runs only with fields in hand.
    if (!fields) return false;
    initWithCoder(*fields);
    return true;
}

void AbstractFileSaver::encodeWithCoder(Value::Dictionary& coder) const { coder["saveCount"] = Value(saveCount_); }

void AbstractFileSaver::initWithCoder(const Value& coder) { saveCount_ = int32_t(coder["saveCount"].asInt()); }

}  // namespace qm
