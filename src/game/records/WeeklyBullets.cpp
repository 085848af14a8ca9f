/*
 * Keeps the weekly chapter's remaining bullets in step with the record's count of unspent bought
 * ones: entry adds the bought count to the free supply, a purchase raises both, and a shot lowers
 * the bought count only once the free bullets are gone.
 */
#include "game/records/WeeklyBullets.h"

#include <algorithm>

#include "core/Log.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }

}  // namespace

Chapter* WeeklyBullets::weeklyChapter(RecordsManager& record) {
    if (record.chapters().size() < size_t(kWeeklyChapter)) return nullptr;
    // Chapters are numbered from 1, so chapter 18 sits at index 17.
    return record.chapters()[kWeeklyChapter - 1].get();
}

int32_t WeeklyBullets::remaining(const Chapter& weekly) { return std::max(weekly.bulletsRemaining(), 0); }

void WeeklyBullets::enterChapter(Chapter& weekly) {
    weekly.setBulletsRemaining(kBulletsPerEntry + std::max(theRecord().weekly_boughtBullets(), 0));
}

void WeeklyBullets::addBought(int32_t count) {
    if (count <= 0) return;
    RecordsManager& record = theRecord();
    record.setWeekly_boughtBullets(std::max(record.weekly_boughtBullets(), 0) + count);
    if (Chapter* weekly = weeklyChapter(record))
        weekly->setBulletsRemaining(remaining(*weekly) + count);
    else
        QM_LOG_ERROR("weekly: the record has no weekly chapter; the bullets wait for its next entry");
}

void WeeklyBullets::spendOne(Chapter& weekly) {
    const int32_t left = std::max(remaining(weekly) - 1, 0);
    weekly.setBulletsRemaining(left);
    RecordsManager& record = theRecord();
    // With 2 bought, the shot that leaves 2 changes nothing here; the next leaves 1, so the bought
    // count drops to 1 and is saved.
    if (record.weekly_boughtBullets() > left) {
        record.setWeekly_boughtBullets(left);
        record.save();
    }
}

}  // namespace qm
