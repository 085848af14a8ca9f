/*
 * Keeps values in a map under the pair of service and key, so one key under two services names two
 * separate entries.
 */
#include "platform/headless/MemorySecureStore.h"

namespace qm {

std::optional<std::string> MemorySecureStore::get(const std::string& service, const std::string& key) {
    auto it = values_.find({service, key});
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemorySecureStore::set(const std::string& service, const std::string& key, const std::string& value) {
    values_[{service, key}] = value;
    return true;
}

bool MemorySecureStore::remove(const std::string& service, const std::string& key) {
    // Succeeds for an absent entry too, since erasing nothing is harmless.
    values_.erase({service, key});
    return true;
}

}  // namespace qm
