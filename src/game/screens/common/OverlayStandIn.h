#pragma once
#include <string>

namespace qm {

// What the stand-ins of overlay screens that are not built yet do: one log
// line the first time each operation is asked for.
void logOverlayStandIn(const std::string& screen, const std::string& operation);

}  // namespace qm
