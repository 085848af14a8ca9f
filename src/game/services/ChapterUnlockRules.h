#pragma once
#include <cstdint>
#include <string>

namespace qm {

// When a chapter opens: by the player's star total against a threshold per
// chapter, or (for players in both the later-holidays group 4 or 5 and the
// no-soft-currency group 1 or 3, "the variant") by accomplished mission
// achievements or the endless chapter's best score. Thresholds follow the
// edition. Plain functions shared by the shell and the screens; chapter c is
// element c - 1 of the record's chapters. A chapter the record does not hold
// counts as locked and without stars; numbers outside the tables require nothing.

// Stars summed over chapters 1-13, and 15-17 as well in the variant; chapter 14
// never counts.
int32_t nEstrelas();
// The most stars nEstrelas can count: 39, or 48 in the variant.
int32_t nEstrelasMax();
// The stars a chapter needs; 0 when it needs achievements or an endless score instead.
int32_t starsRequiredToUnlockChapter(int32_t chapter);
// Stars still missing (0 or less: enough). Chapters that need achievements or an
// endless score instead answer -nEstrelas.
int32_t missingStarsToUnlockChapter(int32_t chapter);
int32_t achievementsRequiredToUnlockChapter(int32_t chapter);
int32_t survivalRequiredToUnlockChapter(int32_t chapter);
// The achievements required minus the accomplished mission achievements of the
// chapters with stars (the endless, weekly and fast-track chapters left out).
int32_t missingAchievementsToUnlockChapter(int32_t chapter);
// The endless score required minus the best endless score.
int32_t missingSurvivalToUnlockChapter(int32_t chapter);
// The mission achievements accomplished in the chapters with stars (the
// endless, weekly and fast-track chapters left out).
int32_t accomplishedAchievements();
// Whether a mission's achievement is won, read from the player record's flag of
// the script its slot plays; a mission without an achievement answers true.
bool hasAccomplishedAchievementOfMission(int32_t chapter, int32_t mission);

// The holiday chapters (15 Christmas, 16 Easter, 17 July 4th): the stars they
// need minus nEstrelas, and the index in the chapter list of the chapter whose
// open flag they copy outside the no-soft-currency mode (4, chapter 5, for them; 1 otherwise).
int32_t missingStarsToUnlockChapterHoliday(int32_t chapter);
int32_t chapterToUnlockHoliday(int32_t chapter);
// Countdown text the map shows on a holiday chapter when holidays open on a timer.
std::string missingTimeToUnlockChapterHoliday();

// Sets the chapter's open flag by the rules above (no-soft-currency group only;
// elsewhere the stored flag stands), then opens it when every chapter is to be
// open or it is at or below the chapter opened by force. False when there is no
// such chapter in the record.
bool unlockPassForChapter(int32_t chapter);
// The unlock pass over chapters 1 to 13; true when one of them stays locked.
bool canOfferUnlockChapters();
// The late-holidays variant: the holiday chapters follow every fourth story chapter.
bool isLateHolidaysVariant();
// The map's refresh of every open flag: story chapters 2 to 13 (a chapter not
// yet available to play stays shut), the survival chapter and the holiday chapters.
void refreshChaptersUnlocked();

}  // namespace qm
