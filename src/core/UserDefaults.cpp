/*
 * Keeps a dictionary of preferences in memory and mirrors it to one binary property list. The
 * constructor loads the file, reads are answered from memory, and a change hands the whole
 * dictionary to the file writer before the call returns. One mutex covers both the dictionary and
 * the writing.
 */
#include "core/UserDefaults.h"

#include <memory>
#include <mutex>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/PropertyList.h"
#include "core/SharedInstance.h"

namespace qm {
namespace {

// Property lists have no null: in a dictionary it just means "no entry", in a
// list it cannot be stored at all.
bool storable(const Value& v) {
    if (v.isArray()) {
        for (const auto& e : v.asArray())
            if (e.isNull() || !storable(e)) return false;
    } else if (v.isDictionary()) {
        // A null entry passes, since a null by itself counts as storable: {"a": null} is accepted,
        // {"a": [null]} is not.
        for (const auto& [k, e] : v.asDictionary())
            if (!storable(e)) return false;
    }
    return true;
}

}  // namespace

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    // A file that does not exist means an empty start, with nothing logged.
    if (!std::filesystem::exists(file_, ec)) return;
    std::string error;
    std::optional<Value> stored;
    if (auto bytes = readFile(file_, &error)) stored = parsePropertyList(*bytes, &error);
    if (stored && !stored->isDictionary()) {
        error = std::string("holds a ") + typeName(stored->type()) + " instead of a dictionary";
        stored.reset();
    }
    if (stored) {
        values_ = std::move(*stored);
        return;
    }
    // Moved away now, as the next change would otherwise write over the unreadable file.
    auto aside = moveAside(file_);
    QM_LOG_ERROR("UserDefaults: %s is unreadable (%s); moved aside to %s, starting empty", file_.c_str(),
                 error.c_str(), aside.empty() ? "(nowhere)" : aside.c_str());
}

UserDefaults& UserDefaults::standard() {
    return SharedInstance<UserDefaults>::get(
        [] { return std::make_unique<UserDefaults>(Paths::shared().preferences() / "defaults.plist"); });
}

void UserDefaults::reset() { SharedInstance<UserDefaults>::reset(); }

Value UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_[key];
}

void UserDefaults::setObject(const std::string& key, Value value) {
    if (value.isNull()) {
        removeObjectForKey(key);
        return;
    }
    // One such list would make the encoding of the whole dictionary fail, and with it later writes
    // of other keys.
    if (!storable(value)) {
        QM_LOG_ERROR("UserDefaults: %s not stored: a list in it holds null, which a property list cannot keep",
                     key.c_str());
        return;
    }
    std::lock_guard lock(mutex_);
    values_.set(key, std::move(value));
    // The result is not passed on: after a failed write the new value stays in memory and goes out
    // with the next write.
    writeLocked();
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!values_.contains(key)) return;
    values_.erase(key);
    writeLocked();
}

bool UserDefaults::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    return writeLocked();
}

// The caller must hold mutex_.
bool UserDefaults::writeLocked() {
    std::string bytes = toBinaryPropertyList(values_);
    // This text stands when bytes is empty, because the file write is then not tried.
    std::string error = "could not be encoded";
    if (bytes.empty() || !atomicWriteFileUnlessSame(file_, bytes, &error)) {
        QM_LOG_ERROR("UserDefaults: writing %s failed: %s", file_.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace qm
