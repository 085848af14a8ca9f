#pragma once
#include <cstdint>
#include <string>

namespace qm {

class NtpOffsetHolder;

// The chapter map. For now only its copy of the server-time offset, which the
// network-time query writes and the timed features read.
class WorldViewController {
public:
    static void setNtpOffset(double seconds);  // also sets the retrieved flag
    static void setNtpOffset_retrieved(bool retrieved);
    static double getNtpOffset();  // 0 before any success; the last good value after a failure
    static bool getNtpOffset_retrieved();
    static NtpOffsetHolder& ntpOffsetHolder();
    // The weekly-challenge difficulty chosen on the map; it picks the weekly missions (0 none chosen).
    static int rewardDif();
    static void setRewardDif(int difficulty);

    // The chapter unlock requirements, as the free functions of the same names answer them.
    static int32_t nEstrelas();
    static int32_t nEstrelasMax();
    static int32_t missingStarsToUnlockChapter(int32_t chapter);
    static int32_t missingAchievementsToUnlockChapter(int32_t chapter);
    static int32_t missingSurvivalToUnlockChapter(int32_t chapter);
    static int32_t achievementsRequiredToUnlockChapter(int32_t chapter);
    static int32_t survivalRequiredToUnlockChapter(int32_t chapter);
    static int32_t missingStarsToUnlockChapterHoliday(int32_t chapter);
    static int32_t chapterToUnlockHoliday(int32_t chapter);
    static double timeRemainingToUnlockHoliday();
    static std::string missingTimeToUnlockChapterHoliday();
    static bool canOfferUnlockChapters();
};

}  // namespace qm
