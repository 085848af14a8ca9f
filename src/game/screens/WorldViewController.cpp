/*
 * Runs the chapter map: going back dismisses it, and the chapter 1 button covers it with the
 * loading overlay before a queued callback asks the level manager to start the chapter. The rest
 * is a static front for state kept elsewhere: the time offset in a shared holder, the weekly
 * difficulty in the level manager and the unlock rules in free functions. Those static calls need
 * no map instance.
 */
#include "game/screens/WorldViewController.h"

#include "core/RunLoop.h"
#include "game/engine/LevelManager.h"
#include "game/services/ChapterUnlockRules.h"
#include "game/services/OfferTimers.h"
#include "game/screens/LoadingViewController.h"
#include "game/screens/OverlayStandIn.h"
#include "game/support/SoundManager.h"
#include "game/time/NtpOffsetHolder.h"
#include "ui/Button.h"
#include "ui/LayoutBindings.h"

namespace qm {

WorldViewController::WorldViewController() : ViewController("WorldViewController") {}

const LayoutBindings& WorldViewController::layoutBindings() const {
    using W = WorldViewController;
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("bt_chapter1", &W::bt_chapter1)
                                               .outlet("bt_back", &W::bt_back)
                                               .action("goBack", &W::goBack)
                                               .action("goChapter1", &W::goChapter1);
    return bindings;
}

// The back press takes the same path as the on-screen button, sound included.
bool WorldViewController::pressBack() {
    goBack();
    return true;
}

void WorldViewController::goBack(View*) {
    dismissViewController(true);
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
}

void WorldViewController::goLoading() {
    auto loading = LoadingViewController::sharedLoadingViewController();
    // Set before the show, so that the shared overlay goes over this map and not over a parent it
    // may have kept from earlier.
    loading->setParent(this);
    loading->goLoadingViewAnimated(false);
}

void WorldViewController::goChapter1(View*) {
    goLoading();
    // The chapter starts once the loading overlay has been drawn.
    std::weak_ptr<ViewController> weak = weak_from_this();
    // A delay of 0 still queues the call, so this handler returns before the level manager is
    // asked for the chapter.
    RunLoop::main().after(0, [weak] {
        if (auto map = weak.lock()) static_cast<WorldViewController&>(*map).goChapter1Indeed();
    });
}

void WorldViewController::goChapter1Indeed() { LevelManager::sharedLevelManager().goChapter(1); }

void WorldViewController::clicked_showWeekly(View*) { logOverlayStandIn("weekly challenge panel", "clicked_showWeekly"); }

// The four offset accessors share this one holder, so what a setter writes is what the getters
// read, whichever map is or is not on screen.
NtpOffsetHolder& WorldViewController::ntpOffsetHolder() { return worldMapNtpOffset(); }

void WorldViewController::setNtpOffset(double seconds) { ntpOffsetHolder().setNtpOffset(seconds); }
void WorldViewController::setNtpOffset_retrieved(bool retrieved) { ntpOffsetHolder().setNtpOffset_retrieved(retrieved); }
double WorldViewController::getNtpOffset() { return ntpOffsetHolder().getNtpOffset(); }
bool WorldViewController::getNtpOffset_retrieved() { return ntpOffsetHolder().getNtpOffset_retrieved(); }

int WorldViewController::rewardDif() { return LevelManager::weeklyRewardDif(); }
void WorldViewController::setRewardDif(int difficulty) { LevelManager::setWeeklyRewardDif(difficulty); }

// The qm:: prefix is needed in these forwarders: inside the class the bare name finds the member
// itself, and the call would recurse without end.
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
