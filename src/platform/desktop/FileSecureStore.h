#pragma once
#include <filesystem>

#include "core/Value.h"
#include "platform/SecureStore.h"

namespace qm {

// Secrets in a property-list file that only the user can read (mode 0600, in a
// folder of mode 0700 when the store makes it): service -> key -> bytes, the bytes
// kept as base64 data. Every change rewrites the file atomically.
class FileSecureStore : public SecureStore {
public:
    explicit FileSecureStore(std::filesystem::path file = defaultFile());

    static std::filesystem::path defaultFile();  // Paths::applicationSupport()/secure/keychain.plist
    const std::filesystem::path& file() const { return file_; }

    std::optional<std::string> get(const std::string& service, const std::string& key) override;
    bool set(const std::string& service, const std::string& key, const std::string& value) override;
    bool remove(const std::string& service, const std::string& key) override;

private:
    void load();
    bool save();
    std::filesystem::path file_;
    Value values_ = Value::dictionary();
};

}  // namespace qm
