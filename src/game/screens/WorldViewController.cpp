#include "game/screens/WorldViewController.h"

#include "game/engine/LevelManager.h"
#include "game/services/ChapterUnlockRules.h"
#include "game/services/OfferTimers.h"
#include "game/time/NtpOffsetHolder.h"

namespace qm {

NtpOffsetHolder& WorldViewController::ntpOffsetHolder() { return worldMapNtpOffset(); }

void WorldViewController::setNtpOffset(double seconds) { ntpOffsetHolder().setNtpOffset(seconds); }
void WorldViewController::setNtpOffset_retrieved(bool retrieved) { ntpOffsetHolder().setNtpOffset_retrieved(retrieved); }
double WorldViewController::getNtpOffset() { return ntpOffsetHolder().getNtpOffset(); }
bool WorldViewController::getNtpOffset_retrieved() { return ntpOffsetHolder().getNtpOffset_retrieved(); }

int WorldViewController::rewardDif() { return LevelManager::weeklyRewardDif(); }
void WorldViewController::setRewardDif(int difficulty) { LevelManager::setWeeklyRewardDif(difficulty); }

int32_t WorldViewController::nEstrelas() { return qm::nEstrelas(); }
int32_t WorldViewController::nEstrelasMax() { return qm::nEstrelasMax(); }
int32_t WorldViewController::missingStarsToUnlockChapter(int32_t c) { return qm::missingStarsToUnlockChapter(c); }
int32_t WorldViewController::missingAchievementsToUnlockChapter(int32_t c) {
    return qm::missingAchievementsToUnlockChapter(c);
}
int32_t WorldViewController::missingSurvivalToUnlockChapter(int32_t c) { return qm::missingSurvivalToUnlockChapter(c); }
int32_t WorldViewController::achievementsRequiredToUnlockChapter(int32_t c) {
    return qm::achievementsRequiredToUnlockChapter(c);
}
int32_t WorldViewController::survivalRequiredToUnlockChapter(int32_t c) { return qm::survivalRequiredToUnlockChapter(c); }
int32_t WorldViewController::missingStarsToUnlockChapterHoliday(int32_t c) {
    return qm::missingStarsToUnlockChapterHoliday(c);
}
int32_t WorldViewController::chapterToUnlockHoliday(int32_t c) { return qm::chapterToUnlockHoliday(c); }
double WorldViewController::timeRemainingToUnlockHoliday() { return qm::timeRemainingToUnlockHoliday(); }
std::string WorldViewController::missingTimeToUnlockChapterHoliday() { return qm::missingTimeToUnlockChapterHoliday(); }
bool WorldViewController::canOfferUnlockChapters() { return qm::canOfferUnlockChapters(); }

}  // namespace qm
