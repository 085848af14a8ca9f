/*
 * Keeps the rules of chapter progress: stars from losses, star money, unlocking, loading and
 * storing the chapter list, and day gates for A/B groups. A finished run goes through updateStars,
 * which pays newly earned money into the shared player record and saves it. Loading turns stored
 * dictionaries into a list with one slot per chapter number, and much of the code relies on
 * chapter n sitting at index n - 1. The static questions at the end read that same record or the
 * install date.
 */
#include "game/records/Chapter.h"

#include <algorithm>
#include <array>

#include "core/Calendar.h"
#include "core/Log.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/support/Edition.h"
#include "game/time/NetworkTime.h"

namespace qm {
namespace {

// Must stay one less than kChapterKindCount, whose row 0 is the duel kind; a number without a row
// would become a plain Chapter.
constexpr int32_t kChapterCount = 19;
constexpr int32_t kInfinityChapter = 14;
constexpr int32_t kMaxStars = 3;
constexpr int32_t kMissionsPerChapter = 5;

// Money of all three stars, by chapter number 1 to 18; any other number earns 500.
constexpr std::array<int32_t, 18> kStarMoney = {500,   1000,  3000,  4500,  7000,  8000,  10000, 12000, 18000,
                                                27000, 36000, 36000, 36000, 500,   2000,  2000,  2000,  2000};

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }

// A stored count, range-checked: missing reads as 0; anything else outside
// [low, high] is logged and clamped into it.
int32_t storedCount(const Value& dic, const char* key, int32_t low, int32_t high) {
    const Value& v = dic[key];
    if (v.isNull()) return 0;
    if (!v.isNumber()) {
        QM_LOG_ERROR("Chapter: stored \"%s\" is not a number; reading 0", key);
        return 0;
    }
    const int64_t n = v.asInt();
    if (n < low || n > high) {
        QM_LOG_ERROR("Chapter: stored \"%s\" %lld is out of range", key, (long long)n);
        return int32_t(std::clamp<int64_t>(n, low, high));
    }
    return int32_t(n);
}

// A missing or non-numeric flag reads as false.
bool storedFlag(const Value& dic, const char* key) { return dic[key].isNumber() && dic[key].asBool(); }

int delayGroup() { return ABTestManagerSniper::sharedABTestManager().getTestForTestKey("kABTest_delayAchievements"); }

// Whole calendar days from the gate day (install day plus `days`) to today.
int32_t fullDaysSinceGate(int32_t days) { return Calendar::daysBetween(installTime(), networkNow()) - days; }

}  // namespace

Chapter& Chapter::initWithNumberStarsIsUnlockedHighestLevelBeatenRewarded1Rewarded2Rewarded3(
    int32_t number, int32_t stars, bool unlocked, int32_t highestLevelBeaten, bool rewarded1, bool rewarded2,
    bool rewarded3) {
// Every field in QM_CHAPTER_FIELDS goes back to its default first, run counters included, so a
// reused object keeps nothing old and a field added to the list is covered too.
#define QM_CHAPTER_CLEAR(type, name, setter) name##_ = type{};
    QM_CHAPTER_FIELDS(QM_CHAPTER_CLEAR)
#undef QM_CHAPTER_CLEAR
    number_ = number;
    nStars_ = stars;
    isUnlocked_ = unlocked;
    highestLevelBeaten_ = highestLevelBeaten;
    rewarded1_ = rewarded1;
    rewarded2_ = rewarded2;
    rewarded3_ = rewarded3;
    return *this;
}

bool Chapter::hasEquippedRequiredWeaponByWeapoinType(int32_t) const { return true; }

void Chapter::updateStars() {
    // Both limits are inclusive. With limits 5 and 1 (chapter 2), 0 or 1 losses give three stars,
    // 2 to 5 give two, and 6 or more give one. The result is never 0.
    const int32_t stars = nLosses_ <= lossesFor3Star() ? 3 : nLosses_ > lossesFor2Star() ? 1 : 2;
    // A worse or equal replay changes nothing: stars never drop here, and neither money nor save
    // is touched.
    if (stars <= nStars_) return;
    // Must be set before updateMoney, which decides what to pay from nStars_.
    nStars_ = stars;
    updateMoney();
    // Still needed when updateMoney returns early because the parts were already paid; otherwise
    // the new star count would not be saved.
    record().save();
}

void Chapter::updateMoney() {
    // Only what was earned just now is paid; moneyEarned keeps the run's total.
    const int32_t earned = updateMoneyToEarn();
    if (earned <= 0) return;
    record().setMoney(record().money() + earned);
    record().save();
}

int32_t Chapter::updateMoneyToEarn() {
    int32_t earned = 0;
    // Each flag lets its part be paid once. Going from one star to three in chapter 3 (3000 in
    // all, unpaid edition) skips the first 1200 and earns 900 + 900 = 1800.
    auto pay = [&](bool& rewarded, int32_t part) {
        if (rewarded) return;
        rewarded = true;
        earned += part;
    };
    if (nStars_ >= 1 && nStars_ <= kMaxStars) pay(rewarded1_, starMoney1());
    if (nStars_ >= 2 && nStars_ <= kMaxStars) pay(rewarded2_, starMoney2());
    if (nStars_ == kMaxStars) pay(rewarded3_, starMoney3());
    moneyEarned_ += earned;
    return earned;
}

int32_t Chapter::starMoneyMax() const {
    // The bounds test comes before the index, so chapter 19 or an unset number 0 takes the 500.
    const int32_t amount = number_ >= 1 && number_ <= int32_t(kStarMoney.size()) ? kStarMoney[size_t(number_ - 1)] : 500;
    // The paid edition halves chapters 1 to 6: chapter 4 gives 2250 instead of 4500.
    return Edition::isPaid() && number_ >= 1 && number_ < 7 ? amount / 2 : amount;
}

// Star money is paid out in three slices: 40 %, 30 % and 30 %, each rounded down.
int32_t Chapter::starMoney1() const { return starMoneyMax() * 4 / 10; }
// Multiplying before dividing keeps the fraction until the last step. All table amounts and their
// halves divide by 10, so the slices add up to the full sum; an amount of 255 would pay only 102 +
// 76 + 76 = 254.
int32_t Chapter::starMoney2() const { return starMoneyMax() * 3 / 10; }
int32_t Chapter::starMoney3() const { return starMoneyMax() * 3 / 10; }

// Counts every unpaid slice, whatever stars are held: with 500 in all and only the first slice
// paid, 300 is left.
int32_t Chapter::starMoneyToEarn() const {
    return (rewarded1_ ? 0 : starMoney1()) + (rewarded2_ ? 0 : starMoney2()) + (rewarded3_ ? 0 : starMoney3());
}

void Chapter::updateUnlocksForNextChapter() {
    const auto& chapters = record().chapters();
    if (nStars_ < 1 || number_ < 1 || number_ > kChapterCount || size_t(number_) >= chapters.size()) return;
    // The list is zero-based, so this chapter's own number is the index of the next one: chapter 3
    // reaches chapter 4 at index 3. The size test above stops the last chapter from reading past
    // the end.
    chapters[size_t(number_)]->updateUnlocksBasedOnChapter(*this);
}

void Chapter::updateUnlocksBasedOnChapter(const Chapter& previous) {
    // Leaving early for an open chapter also avoids a needless save.
    if (previous.nStars() < 1 || isUnlocked_) return;
    isUnlocked_ = true;
    record().save();
}

void Chapter::resetLosses() {
    // The rewarded flags are left alone, so starting a new attempt does not make star money
    // payable again. bulletsRemaining_ and modoRetry_ also keep their values.
    nLosses_ = nKillsTarget_ = nKillsClient_ = nKillsInnocent_ = nShots_ = nHits_ = moneyEarned_ = 0;
    nLossesMission1_ = nLossesMission2_ = nLossesMission3_ = nLossesMission4_ = nLossesMission5_ = 0;
}

// Gives a pointer into this object, or null for a mission outside 1 to 5; callers must test it.
int32_t* Chapter::lossesSlot(int32_t mission) {
    std::array<int32_t*, kMissionsPerChapter> slots = {&nLossesMission1_, &nLossesMission2_, &nLossesMission3_,
                                                       &nLossesMission4_, &nLossesMission5_};
    return mission >= 1 && mission <= kMissionsPerChapter ? slots[size_t(mission - 1)] : nullptr;
}

void Chapter::incrementLossesForLevel(int32_t mission) {
    // The total counts even when the mission has no slot, so it can be larger than the sum of the
    // five slots.
    ++nLosses_;
    if (auto* slot = lossesSlot(mission)) ++*slot;
}

void Chapter::resetLossesForLevel(int32_t mission) {
    if (auto* slot = lossesSlot(mission)) {
        // Subtract before clearing: a total of 5 with 2 losses in this mission becomes 3. In the
        // other order nothing would be taken off.
        nLosses_ -= *slot;
        *slot = 0;
    }
}

int32_t Chapter::getLossesForLevel(int32_t mission) const {
    // The const_cast only reuses the slot lookup; nothing is written through the pointer.
    auto* slot = const_cast<Chapter*>(this)->lossesSlot(mission);
    return slot ? *slot : 0;
}

Value Chapter::toDic() const {
    // The keys must match those chapterFromDic reads, since a key it cannot find silently reads as
    // 0 or false.
    return Value(Value::Dictionary{{"number", number_},
                                   {"nStars", nStars_},
                                   {"highestLevelBeaten", highestLevelBeaten_},
                                   {"isUnlocked", isUnlocked_},
                                   {"rewarded1", rewarded1_},
                                   {"rewarded2", rewarded2_},
                                   {"rewarded3", rewarded3_}});
}

std::shared_ptr<Chapter> Chapter::resetedChapterForNumber(int32_t number) {
    auto chapter = makeChapterOfKind(number);
    const bool known = number >= 1 && number <= kChapterCount;
    // Chapters 1, 18 and 19 start open, and 2 to 6 as well in the paid edition. An unknown number
    // yields a locked plain Chapter.
    const bool open = known && (number == 1 || number == 18 || number == 19 ||
                                (number <= 6 && Edition::isPaid()));
    chapter->initWithNumberStarsIsUnlockedHighestLevelBeatenRewarded1Rewarded2Rewarded3(number, 0, open, 0, false,
                                                                                         false, false);
    return chapter;
}

ChapterList Chapter::resetedChaptersListFrom(int32_t firstNumber) {
    ChapterList list;
    // A start below 1 counts as 1, and one above 19 gives an empty list. Index 0 holds the first
    // number asked for, not necessarily chapter 1.
    for (int32_t n = std::max(firstNumber, 1); n <= kChapterCount; ++n) list.push_back(resetedChapterForNumber(n));
    return list;
}

std::shared_ptr<Chapter> Chapter::chapterForNumberStarsIsUnlockedHighestLevelBeatenRewarded1Rewarded2Rewarded3(
    int32_t number, int32_t stars, bool unlocked, int32_t highestLevelBeaten, bool rewarded1, bool rewarded2,
    bool rewarded3) {
    auto chapter = makeChapterOfKind(number);
    chapter->initWithNumberStarsIsUnlockedHighestLevelBeatenRewarded1Rewarded2Rewarded3(
        number, stars, unlocked || number == 18 || number == 19, highestLevelBeaten, rewarded1, rewarded2, rewarded3);
    return chapter;
}

std::shared_ptr<Chapter> Chapter::chapterFromDic(const Value& dic) {
    return chapterForNumberStarsIsUnlockedHighestLevelBeatenRewarded1Rewarded2Rewarded3(
        storedCount(dic, "number", INT32_MIN, INT32_MAX), storedCount(dic, "nStars", 0, kMaxStars),
        storedFlag(dic, "isUnlocked"), storedCount(dic, "highestLevelBeaten", 0, kMissionsPerChapter),
        storedFlag(dic, "rewarded1"), storedFlag(dic, "rewarded2"), storedFlag(dic, "rewarded3"));
}

Value::Array Chapter::sortedChapterDicsArray(const Value::Array& dics) {
    Value::Array sorted = dics;
    // A stable sort keeps entries with equal numbers in stored order, so the last of them is the
    // one that ends up in the slot.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Value& a, const Value& b) { return a["number"].asInt() < b["number"].asInt(); });
    return sorted;
}

ChapterList Chapter::sortedChaptersListFromArrayOfChapterDics(const Value::Array& stored) {
    Value::Array dics;
    for (const auto& dic : stored) {
        if (dic.isDictionary())
            dics.push_back(dic);
        else
            QM_LOG_ERROR("Chapter: dropped a stored chapter that is not a dictionary");
    }
    // Slots start null; each is filled from storage or, failing that, with a fresh chapter, so the
    // result has no gaps.
    ChapterList slots(kChapterCount);
    // Counts dictionaries only, before unknown or duplicate numbers are weeded out; this count
    // selects the upgrade path.
    const size_t count = dics.size();
    for (const auto& dic : sortedChapterDicsArray(dics)) {
        auto chapter = count <= 8 ? chapterFromUpgradingDic(dic) : count == 11 ? chapterFromUpgrading1_4Dic(dic)
                                                                               : chapterFromDic(dic);
        const int32_t number = getChapterNumberBasedOnChapterClassType(*chapter);
        // Skipping -1 also protects the index below, as any other result lies within 1 to 19.
        if (number == -1) continue;
        chapter->setNumber(number);
        slots[size_t(number - 1)] = chapter;
    }
    for (size_t k = 0; k < slots.size(); ++k)
        if (!slots[k]) slots[k] = resetedChapterForNumber(int32_t(k + 1));
    // Records of older versions held 8 or 11 chapters and opened chapters differently.
    if (count < 9 || count == 11) upgrading(slots);
    return slots;
}

void Chapter::upgrading(ChapterList& chapters) {
    for (size_t i = 0; i + 1 < chapters.size(); ++i) {
        Chapter& next = *chapters[i + 1];
        // One star opens the next chapter. The chapters are changed in place and not saved here.
        if (chapters[i]->nStars() >= 1 && !next.isUnlocked()) next.setIsUnlocked(true);
        // Tested after the unlock, so chapter 13 can still open chapter 14, but the chain goes no
        // further.
        if (next.number() == kInfinityChapter) break;
    }
}

Value::Array Chapter::arrayOfChapterDicsFromSortedChaptersList(const ChapterList& chapters) {
    Value::Array dics;
    for (const auto& chapter : chapters) dics.push_back(chapter->toDic());
    return dics;
}

// Copies stored progress only: the target keeps its own number, open state and run counters.
void Chapter::copyAllParametersFromChapterToChapter(const Chapter& from, Chapter& to) {
    to.nStars_ = from.nStars_;
    to.rewarded1_ = from.rewarded1_;
    to.rewarded2_ = from.rewarded2_;
    to.rewarded3_ = from.rewarded3_;
    to.highestLevelBeaten_ = from.highestLevelBeaten_;
}

void Chapter::resetChapter(Chapter& chapter) {
    chapter.nStars_ = 0;
    // Clearing these flags makes the star money payable again; the chapter stays open if it was.
    chapter.rewarded1_ = chapter.rewarded2_ = chapter.rewarded3_ = false;
    chapter.highestLevelBeaten_ = 0;
}

namespace {

// The pointer is borrowed from the record, and null for a number outside the list.
const Chapter* recordChapter(int32_t number) {
    const auto& chapters = record().chapters();
    return number >= 1 && size_t(number) <= chapters.size() ? chapters[size_t(number - 1)].get() : nullptr;
}

// The record's chapters, in order, without the duel kind and the kinds of those numbers.
ChapterList chaptersWithoutKinds(std::initializer_list<int32_t> numbers) {
    ChapterList list;
    for (const auto& chapter : record().chapters()) {
        const int32_t kind = Chapter::getChapterNumberBasedOnChapterClassType(*chapter);
        // The duel kind and a plain Chapter both report -1, so only the typeid test can tell them
        // apart; a plain Chapter stays in the list.
        if (typeid(*chapter) == typeid(Chapter_Multiplayer) ||
            std::find(numbers.begin(), numbers.end(), kind) != numbers.end())
            continue;
        // Shares the pointer, so changes made through the returned list reach the record's own
        // chapters.
        list.push_back(chapter);
    }
    return list;
}

}  // namespace

int32_t Chapter::starMoneyToEarnForChapter(int32_t number) {
    const Chapter* chapter = recordChapter(number);
    return chapter ? chapter->starMoneyToEarn() : 0;
}

int32_t Chapter::livesToRetryForChapter(int32_t number) {
    const Chapter* chapter = recordChapter(number);
    return chapter ? chapter->livesToRetry() : 0;
}

ChapterList Chapter::chaptersListWithoutSurvivalAndMultiplayer() { return chaptersWithoutKinds({kInfinityChapter}); }

ChapterList Chapter::chaptersListWithoutSurvivalMultiplayerAndWeekly() {
    return chaptersWithoutKinds({kInfinityChapter, 18, 19});
}

int32_t Chapter::daysAfterInstallToUnlockChapterNumber(int32_t number) {
    const int group = delayGroup();
    // Only groups 4 and 5 delay chapters; groups 2 and 3 delay achievements instead, so no group
    // has both waits.
    if (group != 4 && group != 5) return 0;
    switch (number) {
    case 8:
    case 9: return 4;
    case 10: return 7;
    case 11:
    case 12: return 11;
    case 13: return 14;
    default: return 0;
    }
}

int32_t Chapter::daysAfterInstallToUnlockAchievementsBasedOnChapterNumber(int32_t number) {
    const int group = delayGroup();
    if (group != 2 && group != 3) return 0;
    switch (number) {
    case 15: return 0;
    case 16: return 2;
    case 17: return 4;
    // Chapter 5 waits 4 days and chapter 1 none; max keeps numbers below 1 from going negative.
    default: return std::max(number - 1, 0);
    }
}

bool Chapter::canPlayChapter(int32_t number) {
    const int32_t days = daysAfterInstallToUnlockChapterNumber(number);
    // With a wait of 4 days, 3 days after install gives -1 and stays closed, and the fourth day
    // gives 0 and opens. Without a wait the dates are not consulted.
    return days < 1 || dayToUnlockChapterStarted(days);
}

bool Chapter::dayToUnlockChapterStarted(int32_t days) { return fullDaysSinceUnlockedChapterAfterDays(days) >= 0; }

int32_t Chapter::fullDaysSinceUnlockedChapterAfterDays(int32_t days) { return fullDaysSinceGate(days); }

int32_t Chapter::fullDaysSinceUnlockedChapterNumber(int32_t number) {
    // Negative while the chapter still waits; with no delay it is simply the days since install.
    return fullDaysSinceGate(daysAfterInstallToUnlockChapterNumber(number));
}

bool Chapter::canPlayAchievementsOfChapter(int32_t number) {
    const int32_t days = daysAfterInstallToUnlockAchievementsBasedOnChapterNumber(number);
    return days < 1 || dayToUnlockAchievementsStarted(days);
}

bool Chapter::dayToUnlockAchievementsStarted(int32_t days) { return fullDaysSinceUnlockedAchievements(days) >= 0; }

int32_t Chapter::fullDaysSinceUnlockedAchievements(int32_t days) { return fullDaysSinceGate(days); }

int32_t Chapter::fullDaysSinceUnlockedAchievementsOfChapter(int32_t number) {
    return fullDaysSinceGate(daysAfterInstallToUnlockAchievementsBasedOnChapterNumber(number));
}

}  // namespace qm
