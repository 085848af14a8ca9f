#pragma once
#include <filesystem>
#include <mutex>
#include <string>

#include "core/Value.h"

namespace qm {

// Small named values kept between runs: a property-list file written atomically
// on every change. A corrupt file is moved aside and the defaults start empty.
// Safe to use from any thread (the analytics queues use it besides the main thread).
class UserDefaults {
public:
    explicit UserDefaults(std::filesystem::path file);
    static UserDefaults& standard();  // Paths::preferences()/defaults.plist
    static void reset();

    Value objectForKey(const std::string& key) const;  // a copy: another thread may change it
    void setObject(const std::string& key, Value value);
    void removeObjectForKey(const std::string& key);
    bool hasKey(const std::string& key) const;

    bool boolForKey(const std::string& key) const { return objectForKey(key).asBool(); }
    int64_t integerForKey(const std::string& key) const { return objectForKey(key).asInt(); }
    double doubleForKey(const std::string& key) const { return objectForKey(key).asDouble(); }
    std::string stringForKey(const std::string& key) const { return objectForKey(key).asString(); }
    void setBool(const std::string& key, bool v) { setObject(key, Value(v)); }
    void setInteger(const std::string& key, int64_t v) { setObject(key, Value(v)); }
    void setDouble(const std::string& key, double v) { setObject(key, Value(v)); }
    void setString(const std::string& key, std::string v) { setObject(key, Value(std::move(v))); }

    bool synchronize();  // writes now; returns false (and logs) on failure
    const std::filesystem::path& file() const { return file_; }

private:
    bool writeLocked();  // mutex_ held

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    Value values_ = Value::dictionary();
};

}  // namespace qm
