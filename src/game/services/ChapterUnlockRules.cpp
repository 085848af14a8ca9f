/*
 * Decides which chapters are open and writes the answer into the chapter flags of the shared
 * record. Stars, achievements and the survival score are turned into "missing" amounts, required
 * minus reached, and a gate counts as met when its amount is below 1. Two A/B test groups choose
 * the tables and gates; inVariant is true when both apply. refreshChaptersUnlocked runs the whole
 * pass, story chapters first, then survival, then the holidays, whose rule may read a story
 * chapter's fresh flag. Forced unlocks are applied after the computed rules so that they win.
 */
#include "game/services/ChapterUnlockRules.h"

#include <array>
#include <cstdio>
#include <map>

#include "core/Log.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/LevelManager.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/services/OfferTimers.h"
#include "game/support/Edition.h"

namespace qm {
namespace {

constexpr int32_t kSurvivalChapter = 14;
constexpr int32_t kFirstHolidayChapter = 15;
constexpr int32_t kLastHolidayChapter = 17;
constexpr int32_t kChaptersInRecord = 19;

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

// Both tests must agree: for example groups 3 and 4 give the variant, while 3 and 2 give the timed
// holidays and 2 and 4 give neither.
bool inVariant() { return noSoftCurrencyGroup() && laterHolidaysGroup(); }

bool inTimedHolidaysVariant() {
    const int g = group(kABTest_unlockHolidaysLater);
    return (g == 2 || g == 3) && noSoftCurrencyGroup();
}

// Null for a chapter the record does not hold; a short record is logged once.
Chapter* chapterAt(int32_t chapter) {
    auto& chapters = record().chapters();
    // Must precede the index below: chapter 0 would pass the size test and then read at index -1.
    if (chapter < 1) return nullptr;
    if (size_t(chapter) > chapters.size()) {
        if (chapter <= kChaptersInRecord)
            Log::once("unlock.shortRecord", LogLevel::Error,
                      "chapters: the record holds %zu of %d chapters; the others count as locked without stars",
                      chapters.size(), kChaptersInRecord);
        return nullptr;
    }
    return chapters[size_t(chapter - 1)].get();
}

// A chapter missing from the record counts as zero stars, so the sums need no null checks of their
// own.
int32_t starsOf(int32_t chapter) {
    const Chapter* c = chapterAt(chapter);
    return c ? c->nStars() : 0;
}

bool isUnlocked(int32_t chapter) {
    const Chapter* c = chapterAt(chapter);
    return c && c->isUnlocked();
}

// Stars to open chapters 2 to 16 (index 0 is chapter 2); chapter 1 and the rest need none.
constexpr std::array<int32_t, 15> kStars = {1, 2, 4, 6, 8, 11, 13, 16, 18, 21, 24, 27, 30, 33, 36};
// Chapters 5, 8 and 11 (achievements) and 7, 10 and 13 (survival score) have gates of another kind
// in the variant, and starsRequiredToUnlockChapter answers 0 for them before it gets to this
// table.
constexpr std::array<int32_t, 15> kStarsInVariant = {1, 2, 4, 9, 11, 13, 19, 22, 25, 31, 34, 37, 9, 43, 46};

int32_t starThreshold(int32_t chapter) {
    if (chapter < 2 || chapter > 16) return 0;
    if (Edition::isPaid() && chapter <= 6) return 0;  // the paid edition opens chapters 2 to 6 at once
    // The range test above keeps the index within 0 to 14. Chapter 14 reads index 12: 30 stars
    // normally, 9 in the variant.
    return (inVariant() ? kStarsInVariant : kStars)[size_t(chapter - 2)];
}

// Holiday stars for chapters 15 to 17.
constexpr std::array<int32_t, 3> kHolidayStars = {7, 9, 10};
constexpr std::array<int32_t, 3> kHolidayStarsInVariant = {6, 16, 28};

bool isHoliday(int32_t chapter) { return chapter >= kFirstHolidayChapter && chapter <= kLastHolidayChapter; }

using AchievementFlag = bool (RecordsManager::*)() const;

// The achievement flag of every script the mission table slots, by class name.
// A script missing here has no achievement of its own (it answers won).
const std::map<std::string, AchievementFlag>& achievementFlags() {
// The script name becomes the text key and the second argument is pasted into the getter's name,
// so QM_FLAG(LineUp, lineup) pairs "Level_LineUp" with achievement_lineup. A getter that does not
// exist fails to compile, but a misspelt script name does not: its mission would simply count as
// accomplished.
#define QM_FLAG(script, key) {"Level_" #script, &RecordsManager::achievement_##key}
    static const std::map<std::string, AchievementFlag> flags = {
        QM_FLAG(Ponzi, ponzi), QM_FLAG(Meeting, meeting), QM_FLAG(Walk, walk), QM_FLAG(Poker, poker),
        QM_FLAG(Kaldo, kaldo), QM_FLAG(Hide, hide), QM_FLAG(Stick, stick), QM_FLAG(Order, order),
        QM_FLAG(GangMeeting, gangMeeting), QM_FLAG(Psicose, psicose), QM_FLAG(Distance, distance),
        QM_FLAG(Windy, windy), QM_FLAG(FarAwayAndWindy, farAwayAndWindy), QM_FLAG(Helicopter, helicopter),
        QM_FLAG(Tarvin, tarvin), QM_FLAG(Bank, bank), QM_FLAG(Superman, superman), QM_FLAG(CarMoving, carMoving),
        QM_FLAG(Eagle, eagle), QM_FLAG(Osmark, osmark), QM_FLAG(Patrol, patrol), QM_FLAG(School, school),
        QM_FLAG(SilentShot, silentShot), QM_FLAG(Ambush, ambush), QM_FLAG(Brevan, brevan),
        QM_FLAG(Actress, actress), QM_FLAG(Train, train), QM_FLAG(Duel, duel), QM_FLAG(Trampoline, trampoline),
        QM_FLAG(Intruder, intruder), QM_FLAG(Jogging, jogging), QM_FLAG(Enemy_Sniper, enemySniper),
        QM_FLAG(Bomberman, bomberman), QM_FLAG(OpenHouse, openHouse), QM_FLAG(LineUp, lineup),
        QM_FLAG(Sabotage, sabotage), QM_FLAG(BackToNews, backToNews), QM_FLAG(Obstruction, obstruction),
        QM_FLAG(Armed, armed), QM_FLAG(WindChangingTrain, windChangingTrain),
        QM_FLAG(WindyChanging, windChangingConstruction), QM_FLAG(WindChangingCafe, windChangingCafe),
        QM_FLAG(WindChangingBridge, windChangingBridge), QM_FLAG(Moonwalk, moonwalk), QM_FLAG(Security, security),
        QM_FLAG(Passenger, passenger), QM_FLAG(Shootout, shootout), QM_FLAG(NightVisionMeeting, nightVisionMeeting),
        QM_FLAG(NightVisionBank, nightVisionBank), QM_FLAG(StreetRacing, streetRacing), QM_FLAG(ET, et),
        QM_FLAG(LightTutorial, lightTutorial), QM_FLAG(LightHangar, lightHangar), QM_FLAG(LightHotel, lightHotel),
        QM_FLAG(LightCorner, lightCorner), QM_FLAG(LightTV, lightTV), QM_FLAG(LightSuperGang, lightSuperGang),
        QM_FLAG(LightBridge, lightBridge), QM_FLAG(LightMovingHangar, lightMovingHangar),
        QM_FLAG(BriefingTeste, briefingTeste), QM_FLAG(BriefingTeste2Facil, briefingTeste2Facil),
        QM_FLAG(BriefingTeste3Facil, briefingTeste3Facil), QM_FLAG(BriefingTeste4Facil, briefingTeste4Facil),
        QM_FLAG(BriefingTeste5, briefingTeste5), QM_FLAG(BriefingTeste6, briefingTeste6),
        QM_FLAG(BriefingTeste7, briefingTeste7), QM_FLAG(BriefingTeste8, briefingTeste8),
        QM_FLAG(XmasLights, xmasLights), QM_FLAG(XmasLapland, xmasLapland), QM_FLAG(XmasBells, xmasBells),
        QM_FLAG(XmasSleigh, xmasSleigh), QM_FLAG(XmasChimney, xmasChimney), QM_FLAG(EasterFake, easterFake),
        QM_FLAG(EasterRobbers, easterRobbers), QM_FLAG(EasterXray, easterXray), QM_FLAG(EasterEggs, easterEggs),
        QM_FLAG(EasterHunters, easterHunters), QM_FLAG(July4Boat, july4Boat), QM_FLAG(July4Band, july4Band),
        QM_FLAG(July4UncleSam, july4UncleSam), QM_FLAG(July4Statue, july4Statue),
        QM_FLAG(July4Fireworks, july4Fireworks),
    };
#undef QM_FLAG
    return flags;
}


// Steps 2 and 3 of the story chapters' refresh (the open flag by the rules of the group, then forced open).
void applyStoryRules(Chapter& chapter, int32_t number) {
    // Outside these groups the stored flag is left as it is, and only the forced opening below can
    // change it. Inside them the flag is rewritten each time, so a chapter can also close again.
    if (noSoftCurrencyGroup()) {
        bool open = missingStarsToUnlockChapter(number) < 1;
        // All three gates must be met, but a gate that is not required passes. Chapter 8 in the
        // variant needs 0 stars and 15 achievements: with 14 one is missing and it stays shut,
        // with 15 it opens.
        if (open && laterHolidaysGroup())
            open = missingAchievementsToUnlockChapter(number) < 1 && missingSurvivalToUnlockChapter(number) < 1;
        chapter.setIsUnlocked(open);
    }
    // Must follow the computed rule, which would otherwise overwrite the forced opening.
    // unlocked_chapter_forced opens every story chapter up to and including its number.
    if (record().shouldUnlockAllChapters() || number <= record().unlocked_chapter_forced()) chapter.setIsUnlocked(true);
}

void refreshSurvivalChapter() {
    Chapter* chapter = chapterAt(kSurvivalChapter);
    if (!chapter) return;
    if (noSoftCurrencyGroup()) chapter->setIsUnlocked(missingStarsToUnlockChapter(kSurvivalChapter) < 1);
    // A purchase or the unlock-all switch opens the chapter whatever the stars say.
    if (record().comprouSurvival() || record().shouldUnlockAllChapters()) chapter->setIsUnlocked(true);
}

void refreshHolidayChapter(int32_t number) {
    Chapter* chapter = chapterAt(number);
    if (!chapter) return;
    if (noSoftCurrencyGroup()) {
        // The timed variant looks only at the clock; the other no-soft-currency groups compare
        // stars with the holiday table.
        chapter->setIsUnlocked(inTimedHolidaysVariant() ? timeRemainingToUnlockHoliday() <= 0
                                                        : missingStarsToUnlockChapterHoliday(number) < 1);
    } else {
        // Resolves to chapter 5 (4 + 1) for each holiday chapter, so the story chapters must have
        // been refreshed before this runs.
        chapter->setIsUnlocked(isUnlocked(chapterToUnlockHoliday(number) + 1));
    }
    if (record().shouldUnlockAllChapters()) chapter->setIsUnlocked(true);
}

}  // namespace

int32_t accomplishedAchievements() {
    const int32_t endless = Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_Infinity));
    const int32_t weekly = Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_Weekly));
    const int32_t fastTrack = Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_FastTrack));
    int32_t count = 0;
    for (int32_t c = 1; c <= kChaptersInRecord; ++c) {
        // The star test matters because a mission without a script or a flag counts as
        // accomplished; without it, untouched chapters would add to the count.
        if (c == endless || c == weekly || c == fastTrack || starsOf(c) == 0) continue;
        for (int32_t mission = 1; mission <= 5; ++mission)
            if (hasAccomplishedAchievementOfMission(c, mission)) ++count;
    }
    return count;
}

// Sums the stars that count towards unlocking. Survival stars are left out, and holiday stars
// count only in the variant, so there they help to open story chapters as well.
int32_t nEstrelas() {
    const bool variant = inVariant();
    int32_t stars = 0;
    for (int32_t c = 1; c <= kLastHolidayChapter; ++c) {
        if (c == kSurvivalChapter || (isHoliday(c) && !variant)) continue;
        stars += starsOf(c);
    }
    return stars;
}

// Three stars for each chapter nEstrelas counts: 13 × 3 = 39 for the story chapters, 16 × 3 = 48
// with the three holiday chapters.
int32_t nEstrelasMax() { return inVariant() ? 48 : 39; }

// A chapter has one kind of gate at a time: where achievements or a survival score are asked for,
// the star requirement drops to 0.
int32_t starsRequiredToUnlockChapter(int32_t chapter) {
    if (achievementsRequiredToUnlockChapter(chapter) > 0 || survivalRequiredToUnlockChapter(chapter) > 0) return 0;
    return starThreshold(chapter);
}

int32_t achievementsRequiredToUnlockChapter(int32_t chapter) {
    if (!inVariant()) return 0;
    switch (chapter) {
    // The paid edition asks for no achievements here, and starThreshold gives 0 for chapter 5
    // there too, so the chapter is open from the start.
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

// Zero or negative means enough stars. Chapter 6 outside the variant needs 8: with 5 stars 3 are
// missing, with 10 the result is -2. Callers should test for less than 1, not for equality with 0.
int32_t missingStarsToUnlockChapter(int32_t chapter) { return starsRequiredToUnlockChapter(chapter) - nEstrelas(); }

int32_t missingAchievementsToUnlockChapter(int32_t chapter) {
    const int32_t required = achievementsRequiredToUnlockChapter(chapter);
    // With none required nothing can be missing.
    if (required <= 0) return required;
    return required - accomplishedAchievements();
}

// Measured against the best survival score: chapter 13 in the variant with a best of 42 gives 50 -
// 42 = 8.
int32_t missingSurvivalToUnlockChapter(int32_t chapter) {
    return survivalRequiredToUnlockChapter(chapter) - record().infinity_maxScore();
}

bool hasAccomplishedAchievementOfMission(int32_t chapter, int32_t mission) {
    // The lookup takes the mission first and the chapter second, the reverse of this function's
    // own order.
    const auto script = LevelManager::levelClassNameFromIntAndChapter(mission, chapter);
    if (!script) return true;
    const auto& flags = achievementFlags();
    const auto found = flags.find(*script);
    return found == flags.end() || (record().*found->second)();
}

int32_t missingStarsToUnlockChapterHoliday(int32_t chapter) {
    // Other chapters have no holiday requirement, so the result is 0 minus the stars and never
    // positive.
    if (!isHoliday(chapter)) return -nEstrelas();
    const auto& table = inVariant() ? kHolidayStarsInVariant : kHolidayStars;
    return table[size_t(chapter - kFirstHolidayChapter)] - nEstrelas();
}

// Names the last chapter to finish, not the one whose flag is read: refreshHolidayChapter adds 1
// to it.
int32_t chapterToUnlockHoliday(int32_t chapter) { return isHoliday(chapter) ? 4 : 1; }

std::string missingTimeToUnlockChapterHoliday() {
    // Whole units are cut down and one is added, so the wait is not understated: 90000 s is 1.04
    // days and reads as 2 days, 5400 s is 1.5 hours and reads as 2 hours. A negative time gets the
    // text without a number.
    const double t = timeRemainingToUnlockHoliday();
    char text[96];
    if (t >= 86400)
        std::snprintf(text, sizeof text, "Come back in %d days to play the amazing Holidays missions!",
                      int(t / 86400) + 1);
    else if (t >= 0)
        std::snprintf(text, sizeof text, "Come back in %d hours to play the amazing Holidays missions!",
                      int(t / 3600) + 1);
    else
        return "Come back later to play the amazing Holidays missions!";
    return text;
}

// The result says whether the record holds the chapter, not whether it is open; read the flag for
// that, as canOfferUnlockChapters does.
bool unlockPassForChapter(int32_t number) {
    Chapter* chapter = chapterAt(number);
    if (!chapter) return false;
    applyStoryRules(*chapter, number);
    return true;
}

bool canOfferUnlockChapters() {
    bool anyLocked = false;
    // Not a pure query: it rewrites the flags as it goes. The loop does not stop at the first
    // locked chapter, so all 13 are refreshed, and one missing from the record counts as locked.
    for (int32_t c = 1; c <= 13; ++c) {
        unlockPassForChapter(c);
        if (!isUnlocked(c)) anyLocked = true;
    }
    return anyLocked;
}

bool isLateHolidaysVariant() { return inVariant(); }

void refreshChaptersUnlocked() {
    for (int32_t c = 2; c <= 13; ++c) {
        Chapter* chapter = chapterAt(c);
        if (!chapter) continue;
        // A chapter that cannot be played yet is shut before any rule is tried, and the skip also
        // keeps the forced unlocks from opening it.
        if (!Chapter::canPlayChapter(c)) {
            chapter->setIsUnlocked(false);  // shown as delayed
            continue;
        }
        applyStoryRules(*chapter, c);
    }
    // Chapter 14 and the holidays have rules of their own and so stay out of the loop above. The
    // holidays come last because they may depend on chapter 5's new flag.
    refreshSurvivalChapter();
    for (int32_t c = kFirstHolidayChapter; c <= kLastHolidayChapter; ++c) refreshHolidayChapter(c);
}

}  // namespace qm
