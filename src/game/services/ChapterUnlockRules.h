#pragma once
#include <cstdint>

namespace qm {

// When a chapter opens: by the player's star total against a threshold per
// chapter, or (for players in both the later-holidays group 4 or 5 and the
// no-soft-currency group 1 or 3, "the variant") by accomplished mission
// achievements or the endless chapter's best score. Thresholds follow the
// edition. Plain functions shared by the shell and the screens; chapter c is
// element c - 1 of the record's chapters.

// The star total: chapters 1 to 13, plus 15 to 17 in the variant; never 14.
int32_t nEstrelas();
// Stars still missing (0 or less: enough). Chapters that need achievements or an
// endless score instead answer -nEstrelas.
int32_t missingStarsToUnlockChapter(int32_t chapter);
int32_t achievementsRequiredToUnlockChapter(int32_t chapter);
int32_t survivalRequiredToUnlockChapter(int32_t chapter);
// The achievements required minus the accomplished mission achievements of the
// chapters with stars (the endless, weekly and fast-track chapters left out).
int32_t missingAchievementsToUnlockChapter(int32_t chapter);

// Sets the chapter's open flag by the rules above (no-soft-currency group only;
// elsewhere the stored flag stands), then opens it when every chapter is to be
// open or it is at or below the chapter opened by force. False when there is no
// such chapter in the record.
bool unlockPassForChapter(int32_t chapter);

}  // namespace qm
