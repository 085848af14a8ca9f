/*
 * Looks up response headers by name without regard to case.
 */
#include "platform/Http.h"

#include <cctype>

namespace qm {

bool Http::headerNameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because tolower is undefined for negative char values other than
        // EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::optional<std::string> Http::Response::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // An empty value comes back as an empty string, distinct from nullopt.
        if (headerNameEquals(key, name)) return value;
    }
    return std::nullopt;
}

}  // namespace qm
