#include "game/services/ChapterUnlockRules.h"

#include <array>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/support/Edition.h"

namespace qm {
namespace {

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }

int group(const char* key) { return ABTestManagerSniper::sharedABTestManager().getTestForTestKey(key); }

bool noSoftCurrencyGroup() {
    const int g = group(kABTest_NoSoftCurrencyMode);
    return g == 1 || g == 3;
}

bool laterHolidaysGroup() {
    const int g = group(kABTest_unlockHolidaysLater);
    return g == 4 || g == 5;
}

bool inVariant() { return noSoftCurrencyGroup() && laterHolidaysGroup(); }

Chapter* chapterAt(int32_t chapter) {
    auto& chapters = record().chapters();
    if (chapter < 1 || size_t(chapter) > chapters.size()) return nullptr;
    return chapters[size_t(chapter - 1)].get();
}

// Stars to open chapters 2 to 16 (index 0 is chapter 2); chapter 1 and the rest need none.
constexpr std::array<int32_t, 15> kStars = {1, 2, 4, 6, 8, 11, 13, 16, 18, 21, 24, 27, 30, 33, 36};
constexpr std::array<int32_t, 15> kStarsInVariant = {1, 2, 4, 9, 11, 13, 19, 22, 25, 31, 34, 37, 9, 43, 46};

int32_t starThreshold(int32_t chapter) {
    if (chapter < 2 || chapter > 16) return 0;
    if (Edition::isPaid() && chapter <= 6) return 0;  // the paid edition opens chapters 2 to 6 at once
    return (inVariant() ? kStarsInVariant : kStars)[size_t(chapter - 2)];
}

// Mission achievements accomplished in the chapters that have stars.
int32_t accomplishedAchievements() {
    const int32_t endless = Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_Infinity));
    const int32_t weekly = Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_Weekly));
    const int32_t fastTrack = Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_FastTrack));
    int32_t count = 0;
    for (int32_t c = 1; c <= 19; ++c) {
        const Chapter* chapter = chapterAt(c);
        if (!chapter || c == endless || c == weekly || c == fastTrack || chapter->nStars() == 0) continue;
        for (int mission = 1; mission <= 5; ++mission) {
            auto level = LevelManager::levelFromIntAndChapter(mission, chapter->number());
            if (level && level->hasAccomplishedAchievement()) ++count;
        }
    }
    return count;
}

}  // namespace

int32_t nEstrelas() {
    const bool variant = inVariant();
    int32_t stars = 0;
    for (int32_t c = 1; c <= 17; ++c) {
        if (c == 14 || (c > 14 && !variant)) continue;
        if (const Chapter* chapter = chapterAt(c)) stars += chapter->nStars();
    }
    return stars;
}

int32_t achievementsRequiredToUnlockChapter(int32_t chapter) {
    if (!inVariant()) return 0;
    switch (chapter) {
    case 5: return Edition::isPaid() ? 0 : 5;
    case 8: return 15;
    case 11: return 25;
    default: return 0;
    }
}

int32_t survivalRequiredToUnlockChapter(int32_t chapter) {
    if (!inVariant()) return 0;
    switch (chapter) {
    case 7: return 10;
    case 10: return 30;
    case 13: return 50;
    default: return 0;
    }
}

int32_t missingStarsToUnlockChapter(int32_t chapter) {
    if (achievementsRequiredToUnlockChapter(chapter) > 0 || survivalRequiredToUnlockChapter(chapter) > 0)
        return -nEstrelas();
    return starThreshold(chapter) - nEstrelas();
}

int32_t missingAchievementsToUnlockChapter(int32_t chapter) {
    const int32_t required = achievementsRequiredToUnlockChapter(chapter);
    // With none required nothing can be missing; the missions need not be built to say so.
    if (required <= 0) return required;
    return required - accomplishedAchievements();
}

bool unlockPassForChapter(int32_t number) {
    Chapter* chapter = chapterAt(number);
    if (!chapter) return false;
    if (noSoftCurrencyGroup()) {
        bool open = missingStarsToUnlockChapter(number) <= 0;
        if (open && laterHolidaysGroup())
            open = missingAchievementsToUnlockChapter(number) <= 0 &&
                   survivalRequiredToUnlockChapter(number) - record().infinity_maxScore() <= 0;
        chapter->setIsUnlocked(open);
    }
    if (record().shouldUnlockAllChapters() || number <= record().unlocked_chapter_forced()) chapter->setIsUnlocked(true);
    return true;
}

}  // namespace qm
