#pragma once
#include <string>

namespace qm {

// The analytics events of a mission's start and win. The level id is the
// mission's global number (chapter × 5 + mission − 5); the aim type is the
// scope type the player carries.
class SniperEvents {
public:
    static void startLevelHasWonAimType(int levelId, bool hasWon, int aimType);
    static void endLevelTimeAimType(int levelId, float time, int aimType);
    static std::string getAimTypeId(int aimType);  // "" for an unknown type
};

}  // namespace qm
