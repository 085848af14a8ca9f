#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/Value.h"

namespace qm {

class Chapter;
using ChapterList = std::vector<std::shared_ptr<Chapter>>;

// The chapter's fields: (type, getter, setter). The first block is the run in
// progress and is never stored; number to rewarded3 are the stored form.
#define QM_CHAPTER_FIELDS(X)                                   \
    X(int32_t, nLosses, setNLosses)                            \
    X(int32_t, nKillsTarget, setNKillsTarget)                  \
    X(int32_t, nKillsClient, setNKillsClient)                  \
    X(int32_t, nKillsInnocent, setNKillsInnocent)              \
    X(int32_t, nShots, setNShots)                              \
    X(int32_t, nHits, setNHits)                                \
    X(int32_t, nLossesMission1, setNLossesMission1)            \
    X(int32_t, nLossesMission2, setNLossesMission2)            \
    X(int32_t, nLossesMission3, setNLossesMission3)            \
    X(int32_t, nLossesMission4, setNLossesMission4)            \
    X(int32_t, nLossesMission5, setNLossesMission5)            \
    X(int32_t, bulletsRemaining, setBulletsRemaining)          \
    X(int32_t, number, setNumber)                              \
    X(int32_t, nStars, setNStars)                              \
    X(int32_t, highestLevelBeaten, setHighestLevelBeaten)      \
    X(bool, isUnlocked, setIsUnlocked)                         \
    X(bool, rewarded1, setRewarded1)                           \
    X(bool, rewarded2, setRewarded2)                           \
    X(bool, rewarded3, setRewarded3)                           \
    X(int32_t, moneyEarned, setMoneyEarned)                    \
    X(int32_t, modoRetry, setModoRetry)

// A chapter as the player record keeps it: its stars, the furthest mission
// beaten, whether it is open, which star payouts have been made, and the
// counters of the current attempt. The per-number subclasses (ChapterKinds.h)
// decide the star thresholds, which weapons fit and some display details.
class Chapter {
public:
    Chapter() = default;
    virtual ~Chapter() = default;

    Chapter& initWithNumberStarsIsUnlockedHighestLevelBeatenRewarded1Rewarded2Rewarded3(
        int32_t number, int32_t stars, bool unlocked, int32_t highestLevelBeaten, bool rewarded1, bool rewarded2,
        bool rewarded3);

#define QM_CHAPTER_ACCESSORS(type, name, setter) \
    type name() const { return name##_; }        \
    void setter(type value) { name##_ = value; }
    QM_CHAPTER_FIELDS(QM_CHAPTER_ACCESSORS)
#undef QM_CHAPTER_ACCESSORS

    // What each kind decides.
    virtual int32_t lossesFor2Star() const { return 4; }
    virtual int32_t lossesFor3Star() const { return 1; }
    virtual bool unlocked_requiredWeapon() const { return true; }
    virtual bool hasEquippedRequiredWeapon() const { return true; }
    virtual bool hasEquippedRequiredWeaponByWeapoinType(int32_t weapon) const;
    virtual std::optional<std::string> name() const { return std::nullopt; }
    virtual int32_t livesToRetry() const { return 0; }
    virtual bool shouldShowBulletsRemaining() const { return false; }

    // Stars of the finished run; raising them pays their star money and saves.
    void updateStars();
    // Pays the star parts earned and not yet paid into the record's money and
    // saves when it paid something.
    void updateMoney();
    // Marks the star parts that the stars earn and that are still unpaid as paid,
    // adds them to moneyEarned and returns how much that was.
    int32_t updateMoneyToEarn();
    int32_t starMoney1() const;
    int32_t starMoney2() const;
    int32_t starMoney3() const;
    int32_t starMoneyMax() const;
    int32_t starMoneyToEarn() const;

    void updateUnlocksForNextChapter();
    void updateUnlocksBasedOnChapter(const Chapter& previous);

    void resetLosses();
    void incrementLossesForLevel(int32_t mission);
    void resetLossesForLevel(int32_t mission);
    int32_t getLossesForLevel(int32_t mission) const;
    void incrementShots() { ++nShots_; }

    Value toDic() const;

    // Factories and the stored list.
    static std::shared_ptr<Chapter> resetedChapterForNumber(int32_t number);
    static ChapterList resetedChaptersListFrom(int32_t firstNumber);
    static ChapterList resetedChaptersList() { return resetedChaptersListFrom(1); }
    static std::shared_ptr<Chapter> chapterForNumberStarsIsUnlockedHighestLevelBeatenRewarded1Rewarded2Rewarded3(
        int32_t number, int32_t stars, bool unlocked, int32_t highestLevelBeaten, bool rewarded1, bool rewarded2,
        bool rewarded3);
    // Older records went through their own factories; they build the same chapters.
    static std::shared_ptr<Chapter> chapterFromDic(const Value& dic);
    static std::shared_ptr<Chapter> chapterFromUpgradingDic(const Value& dic) { return chapterFromDic(dic); }
    static std::shared_ptr<Chapter> chapterFromUpgrading1_4Dic(const Value& dic) { return chapterFromDic(dic); }
    static Value::Array sortedChapterDicsArray(const Value::Array& dics);
    static ChapterList sortedChaptersListFromArrayOfChapterDics(const Value::Array& dics);
    static void upgrading(ChapterList& chapters);
    static Value::Array arrayOfChapterDicsFromSortedChaptersList(const ChapterList& chapters);
    static void copyAllParametersFromChapterToChapter(const Chapter& from, Chapter& to);
    static void resetChapter(Chapter& chapter);

    // Questions about the record's chapters.
    static int32_t starMoneyToEarnForChapter(int32_t number);
    static int32_t livesToRetryForChapter(int32_t number);
    // The number of a chapter kind (typeid(Chapter_Weekly) gives 18); -1 for the
    // duel kind, the base class and anything else.
    static int32_t getChapterNumberBasedOnChapterClassType(const std::type_info& kind);
    static int32_t getChapterNumberBasedOnChapterClassType(const Chapter& chapter) {
        return getChapterNumberBasedOnChapterClassType(typeid(chapter));
    }
    static ChapterList chaptersListWithoutSurvivalAndMultiplayer();
    static ChapterList chaptersListWithoutSurvivalMultiplayerAndWeekly();

    // Chapters and achievements that some A/B groups open a number of days after install.
    static bool canPlayChapter(int32_t number);
    static int32_t daysAfterInstallToUnlockChapterNumber(int32_t number);
    static bool dayToUnlockChapterStarted(int32_t days);
    static int32_t fullDaysSinceUnlockedChapterAfterDays(int32_t days);
    static int32_t fullDaysSinceUnlockedChapterNumber(int32_t number);
    static bool canPlayAchievementsOfChapter(int32_t number);
    static int32_t daysAfterInstallToUnlockAchievementsBasedOnChapterNumber(int32_t number);
    static bool dayToUnlockAchievementsStarted(int32_t days);
    static int32_t fullDaysSinceUnlockedAchievements(int32_t days);
    static int32_t fullDaysSinceUnlockedAchievementsOfChapter(int32_t number);

private:
    int32_t* lossesSlot(int32_t mission);

#define QM_CHAPTER_MEMBER(type, name, setter) type name##_ = type{};
    QM_CHAPTER_FIELDS(QM_CHAPTER_MEMBER)
#undef QM_CHAPTER_MEMBER
};

}  // namespace qm
