#pragma once
#include <map>
#include <utility>

#include "platform/SecureStore.h"

namespace qm {

// Secrets kept in memory only, for tests and headless runs.
class MemorySecureStore : public SecureStore {
public:
    std::optional<std::string> get(const std::string& service, const std::string& key) override;
    bool set(const std::string& service, const std::string& key, const std::string& value) override;
    bool remove(const std::string& service, const std::string& key) override;

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace qm
