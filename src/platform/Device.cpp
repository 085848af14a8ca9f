/*
 * Derives locale and country from the environment; countryCode calls the virtual localeIdentifier,
 * so an override changes both.
 */
#include "platform/Device.h"

#include <cctype>
#include <cstdlib>

namespace qm {

std::string Device::localeIdentifier() const {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset.
        if (!value || !*value) continue;
        const std::string locale = value;
        return locale.substr(0, locale.find_first_of(".@"));
    }
    return {};
}

std::optional<std::string> Device::countryCode() const {
    const std::string locale = localeIdentifier();
    const size_t separator = locale.find_first_of("_-");
    if (separator == std::string::npos) return std::nullopt;
    // "pt_BR" gives "BR"; "C" has no separator and has already returned none.
    const std::string code = locale.substr(separator + 1, 2);
    if (code.size() == 2 && std::isupper((unsigned char)code[0]) && std::isupper((unsigned char)code[1])) return code;
    return std::nullopt;
}

}  // namespace qm
