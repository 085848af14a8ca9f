/*
 * Rewords a hint through the shared Platform's controlHints, looked up again on each call.
 */
#include "platform/ControlHints.h"

#include "platform/Platform.h"

namespace qm {

ControlHints::~ControlHints() = default;

std::string ControlHints::forPlatform(const std::string& text) {
    const auto& hints = Platform::shared().controlHints;
    return hints ? hints->words(text) : text;
}

}  // namespace qm
