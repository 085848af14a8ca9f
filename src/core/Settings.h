#pragma once
#include <filesystem>
#include <string>

#include "core/Value.h"

namespace qm {

// Service hosts, keys and identifiers: resources/settings.json, then an optional
// --settings FILE, then the environment (QM_ + key upper-cased, dots as underscores).
class Settings {
public:
    static Settings& shared();
    static void reset();  // back to the built-in resources/settings.json

    bool mergeFile(const std::filesystem::path& file, std::string* error = nullptr);
    void applyEnvironment();
    void set(const std::string& key, Value value);

    const Value& get(const std::string& key) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    int64_t getInt(const std::string& key, int64_t fallback = 0) const;
    double getDouble(const std::string& key, double fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;

private:
    Value values_ = Value::dictionary();
};

}  // namespace qm
