#include "game/screens/WorldViewController.h"

#include "game/engine/LevelManager.h"
#include "game/time/NtpOffsetHolder.h"

namespace qm {

NtpOffsetHolder& WorldViewController::ntpOffsetHolder() { return worldMapNtpOffset(); }

void WorldViewController::setNtpOffset(double seconds) { ntpOffsetHolder().setNtpOffset(seconds); }
void WorldViewController::setNtpOffset_retrieved(bool retrieved) { ntpOffsetHolder().setNtpOffset_retrieved(retrieved); }
double WorldViewController::getNtpOffset() { return ntpOffsetHolder().getNtpOffset(); }
bool WorldViewController::getNtpOffset_retrieved() { return ntpOffsetHolder().getNtpOffset_retrieved(); }

int WorldViewController::rewardDif() { return LevelManager::weeklyRewardDif(); }
void WorldViewController::setRewardDif(int difficulty) { LevelManager::setWeeklyRewardDif(difficulty); }

}  // namespace qm
