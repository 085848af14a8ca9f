#pragma once
#include <cstdint>

namespace qm {

class Chapter;
class RecordsManager;

// The weekly chapter's bullet supply: 20 at each entry of the chapter, shared by
// its five missions (a retry gives nothing back), plus the bullets the player
// bought and has not fired yet, which the record keeps ("weekly_boughtBullets")
// until they are spent, so a purchase is never lost when the chapter is left.
// Bought bullets are fired last.
class WeeklyBullets {
public:
    static constexpr int32_t kBulletsPerEntry = 20;
    static constexpr int32_t kWeeklyChapter = 18;

    // The chapter is entered: 20 bullets and the unspent bought ones.
    static void enterChapter(Chapter& weekly);
    // A purchase of `count` bullets: kept in the record and added to what the
    // chapter has now (never lowering it). The caller saves the record.
    static void addBought(int32_t count);
    // One bullet fired in a weekly mission; the record is saved when the bought
    // bullets left change.
    static void spendOne(Chapter& weekly);
    // The bullets left, a negative count read as none.
    static int32_t remaining(const Chapter& weekly);
    // The record's weekly chapter (none when the record has too few chapters).
    static Chapter* weeklyChapter(RecordsManager& record);
};

}  // namespace qm
