/*
 * Holds one process-wide Platform that install() and reset() overwrite in place, so references to
 * it stay valid.
 */
#include "platform/Platform.h"

#include <utility>

namespace qm {

Platform& Platform::shared() {
    static Platform platform;
    return platform;
}

void Platform::install(Platform platform) { shared() = std::move(platform); }

void Platform::reset() { shared() = Platform{}; }

}  // namespace qm
