/*
 * Logs one info line for each pair of screen and operation, which together form the once-only key.
 */
#include "game/screens/common/OverlayStandIn.h"

#include "core/Log.h"

namespace qm {

void logOverlayStandIn(const std::string& screen, const std::string& operation) {
    Log::once("overlay-stand-in-" + screen + "-" + operation, LogLevel::Info, "screens: the %s is not built yet (%s)",
              screen.c_str(), operation.c_str());
}

}  // namespace qm
