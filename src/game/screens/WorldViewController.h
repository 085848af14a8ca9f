#pragma once
#include <cstdint>
#include <string>
#include <memory>

#include "ui/ViewController.h"

namespace qm {

class Button;
class NtpOffsetHolder;
class View;

// The chapter map, presented by the title screen and dismissed back to it. For
// now it leads into chapter 1 through the loading overlay and back to the
// title; it also keeps the server-time offset that the network-time query
// writes and the timed features read.
class WorldViewController : public ViewController {
public:
    WorldViewController();
    const LayoutBindings& layoutBindings() const override;
    bool pressBack() override;

    // Back to the title.
    void goBack(View* sender = nullptr);
    // The first chapter: the loading overlay over the map, then the chapter once it is drawn.
    void goChapter1(View* sender = nullptr);
    void goChapter1Indeed();
    // The loading overlay over the map, not animated.
    void goLoading();
    // The weekly panel; it comes with the map's weekly challenge.
    void clicked_showWeekly(View* sender = nullptr);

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
    std::shared_ptr<Button> bt_chapter1, bt_back;
};

}  // namespace qm
