#pragma once
#include <optional>
#include <string>

namespace qm {

// Small secrets kept for this user only (the phone's keychain): a file readable
// by the user alone on the desktop, memory in tests. Values are opaque bytes.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual std::optional<std::string> get(const std::string& service, const std::string& key) = 0;
    virtual bool set(const std::string& service, const std::string& key, const std::string& value) = 0;
    virtual bool remove(const std::string& service, const std::string& key) = 0;
};

}  // namespace qm
