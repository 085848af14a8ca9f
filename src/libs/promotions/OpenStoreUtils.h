#pragma once
#include <optional>
#include <string>

namespace qm {

// Store links of the promotions. The desktop has no advertising identifier.
class OpenStoreUtils {
public:
    static std::optional<std::string> adid() { return std::nullopt; }
    // Without an identifier the fallback (when given) is used; every "<adid>"
    // becomes the identifier (empty without one). The link goes through the
    // link allowlist; false when refused or not opened.
    static bool openURLOrNullADIDURL(const std::string& url, const std::string& fallback);
    static std::string resolvedURL(const std::string& url, const std::string& fallback);
};

}  // namespace qm
