/*
 * Checks the rules of the chapters: stars from losses, money paid for stars, weapons allowed,
 * unlocking, and the days on which delayed content opens. Losses lead to stars, and stars lead to
 * money in the shared record and to the next chapter being opened, so several tests follow that
 * chain step by step. Stored lists are read from hand-made dictionaries to show how old or untidy
 * data is put right. The gate tests set the clock to an install moment, build the retention
 * manager, and then move the time to either side of a local midnight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/Calendar.h"
#include "game/shell/AppDelegate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/screens/map/WorldViewController.h"
#include "support/RecordsTestSupport.h"

namespace qm {
namespace {

class ChapterTest : public test::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        RecordsManager::sharedRecordsManager().reset();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // Chapter numbers start at 1 and the list at 0, so chapter(4) is entry 3; n must lie between 1
    // and 19. The reference points into the record, so changes made through it are changes to the
    // record.
    Chapter& chapter(int n) { return *record().chapters()[size_t(n - 1)]; }

    // Builds the stored form of a chapter with three keys alone; the reader has to cope without
    // the others, such as the rewarded flags.
    static Value dic(int number, int stars, bool unlocked = true) {
        return Value(Value::Dictionary{{"number", number}, {"nStars", stars}, {"isUnlocked", unlocked}});
    }
};

TEST_F(ChapterTest, StarsFollowEachKindsLossThresholds) {
    struct Case {
        int chapter;
        int losses;
        int stars;
    };
    // The cases sit on both sides of the limits. Chapter 1 keeps three stars for 1 loss, has two
    // from 2 to 6 losses and one at 7. Chapter 3 drops to one star already at 5, chapter 8 loses
    // its third star at the first loss, and chapter 14 forgives one.
    const Case cases[] = {{1, 0, 3}, {1, 1, 3}, {1, 2, 2}, {1, 6, 2}, {1, 7, 1}, {3, 4, 2}, {3, 5, 1},
                          {8, 0, 3}, {8, 1, 2}, {13, 1, 2}, {15, 0, 3}, {19, 1, 2}, {19, 7, 1}, {14, 1, 3}};
    for (const auto& c : cases) {
        // A fresh chapter for each case keeps the losses of one case from counting in the next.
        auto ch = Chapter::resetedChapterForNumber(c.chapter);
        for (int i = 0; i < c.losses; ++i) ch->incrementLossesForLevel(1);
        ch->updateStars();
        EXPECT_EQ(ch->nStars(), c.stars) << "chapter " << c.chapter << " losses " << c.losses;
    }
}

TEST_F(ChapterTest, StarMoneyIsPaidOncePerPart) {
    Chapter& four = chapter(4);
    EXPECT_EQ(four.starMoney1(), 1800);
    EXPECT_EQ(four.starMoney2(), 1350);
    EXPECT_EQ(four.starMoney3(), 1350);
    // Seven losses leave one star, so the first part alone is paid: 200 + 1800 = 2000.
    for (int i = 0; i < 7; ++i) four.incrementLossesForLevel(2);
    four.updateStars();  // one star
    EXPECT_EQ(record().money(), 200 + 1800);
    // Without losses the chapter earns three stars. Part one is already paid, so parts two and
    // three add 1350 + 1350 = 2700. Clearing the losses also restarts the run's earnings, which is
    // why moneyEarned shows 2700 and not 4500.
    four.resetLosses();
    four.updateStars();  // now three
    EXPECT_EQ(record().money(), 200 + 4500);
    EXPECT_EQ(four.moneyEarned(), 2700);  // the run total since resetLosses
    // Repeating both updates must pay nothing, since all three parts are marked as paid by now.
    four.updateMoney();
    four.updateStars();
    EXPECT_EQ(record().money(), 200 + 4500);
    EXPECT_EQ(four.starMoneyToEarn(), 0);
}

TEST_F(ChapterTest, StarMoneyByChapterAndEdition) {
    EXPECT_EQ(chapter(1).starMoneyMax(), 500);
    EXPECT_EQ(chapter(13).starMoneyMax(), 36000);
    EXPECT_EQ(chapter(19).starMoneyMax(), 500);
    // A number without a chapter of its own falls back to the smallest amount checked here, 500.
    EXPECT_EQ(Chapter::resetedChapterForNumber(99)->starMoneyMax(), 500);
    // The paid edition halves the amounts: 4500 becomes 2250 for chapter 4, and 500 becomes 250
    // for chapter 1.
    usePaidEdition();
    EXPECT_EQ(chapter(4).starMoneyMax(), 2250);
    EXPECT_EQ(chapter(7).starMoneyMax(), 10000);
    EXPECT_EQ(Chapter::starMoneyToEarnForChapter(1), 250);
}

TEST_F(ChapterTest, KindsAreKnownByClass) {
    EXPECT_EQ(Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_Weekly)), 18);
    EXPECT_EQ(Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_Rookie)), 1);
    // The multiplayer class and the base class have no place in the numbered list, so both give
    // -1, which must not be used as an index.
    EXPECT_EQ(Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_Multiplayer)), -1);
    EXPECT_EQ(Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter)), -1);
    EXPECT_NE(dynamic_cast<Chapter_FastTrack*>(&chapter(19)), nullptr);
    EXPECT_EQ(chapter(5).name(), "Crowd Pleaser");
    EXPECT_EQ(chapter(14).name(), "Infinity");
    EXPECT_FALSE(chapter(1).name().has_value());
    EXPECT_TRUE(chapter(18).shouldShowBulletsRemaining());
    EXPECT_FALSE(chapter(19).shouldShowBulletsRemaining());
    EXPECT_EQ(Chapter::chaptersListWithoutSurvivalAndMultiplayer().size(), 18u);
    // This list is two chapters shorter than the one before, not one, so more than the weekly
    // chapter is left out of it.
    EXPECT_EQ(Chapter::chaptersListWithoutSurvivalMultiplayerAndWeekly().size(), 16u);
}

TEST_F(ChapterTest, WeaponRulesAreExactSets) {
    // All accepts every id, AllBut2 refuses just id 2, and Only accepts the listed ids and nothing
    // else.
    enum Rule { All, AllBut2, Only };
    struct Case {
        int chapter;
        Rule rule;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {1, All, {}},         {7, All, {}},                     {3, Only, {2, 4, 5, 6, 7, 8, 10}},
        {4, AllBut2, {}},     {14, AllBut2, {}},                {5, Only, {3, 4, 5, 6, 9, 10}},
        {6, Only, {1, 4, 5, 6, 10}},                            {13, Only, {4, 5, 6, 10, 12, 13}},
        {11, Only, {4, 5, 6, 10, 11, 12, 13}},                  {19, Only, {4, 5, 6, 10, 11, 12, 13}},
    };
    for (const auto& c : cases) {
        // The range starts below zero and runs well past the listed ids, so a rule written as a
        // comparison instead of an exact set would show up. Under All even -1 is accepted.
        for (int weapon = -1; weapon <= 40; ++weapon) {
            const bool listed = std::find(c.ids.begin(), c.ids.end(), weapon) != c.ids.end();
            const bool expected = c.rule == All || (c.rule == AllBut2 && weapon != 2) || (c.rule == Only && listed);
            EXPECT_EQ(chapter(c.chapter).hasEquippedRequiredWeaponByWeapoinType(weapon), expected)
                << "chapter " << c.chapter << " weapon " << weapon;
        }
    }
    // The duel chapter is made directly because the record's list does not hold one.
    Chapter_Multiplayer duel;
    EXPECT_FALSE(duel.hasEquippedRequiredWeaponByWeapoinType(2));
    EXPECT_TRUE(duel.hasEquippedRequiredWeaponByWeapoinType(0));
}

TEST_F(ChapterTest, EquippedWeaponAndRequiredWeaponComeFromTheRecord) {
    record().setAim(3);
    EXPECT_TRUE(chapter(5).hasEquippedRequiredWeapon());
    record().setAim(1);
    EXPECT_FALSE(chapter(5).hasEquippedRequiredWeapon());
    record().setAim(0);
    EXPECT_FALSE(chapter(5).hasEquippedRequiredWeapon());
    EXPECT_TRUE(chapter(7).hasEquippedRequiredWeapon());
    EXPECT_FALSE(chapter(5).unlocked_requiredWeapon());
    // Owning and equipping are separate questions. The aim is still 0 here, yet the unlocked flag
    // alone is enough for chapter 5's required weapon to count as owned.
    record().setUnlocked_silenced(true);
    EXPECT_TRUE(chapter(5).unlocked_requiredWeapon());
    EXPECT_TRUE(chapter(1).unlocked_requiredWeapon());
}

TEST_F(ChapterTest, ListReaderRepairsAndMigratesStoredLists) {
    // An older record of 8 chapters: stars in 1 to 3 open 2 to 4.
    Value::Array eight;
    // Chapter 1 alone is stored as unlocked. Stars in 1, 2 and 3 open 2, 3 and 4; chapter 4 has
    // none, so 5 stays closed. The missing chapters 9 to 19 are filled in, with 18 and 19 open.
    for (int n = 1; n <= 8; ++n) eight.push_back(dic(n, n <= 3 ? 1 : 0, n == 1));
    auto list = Chapter::sortedChaptersListFromArrayOfChapterDics(eight);
    ASSERT_EQ(list.size(), 19u);
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(list[size_t(n - 1)]->isUnlocked(), n <= 4 || n >= 18) << "chapter " << n;

    // The same with 19 dictionaries is not migrated.
    Value::Array nineteen = eight;
    // A list of full length is taken as current, so its locks stand: chapter 2 stays closed
    // although chapter 1 has a star.
    for (int n = 9; n <= 19; ++n) nineteen.push_back(dic(n, 0, false));
    list = Chapter::sortedChaptersListFromArrayOfChapterDics(nineteen);
    EXPECT_TRUE(list[1]->isUnlocked() == false && list[3]->isUnlocked() == false);
    EXPECT_TRUE(list[17]->isUnlocked());  // 18 and 19 are always open
    EXPECT_TRUE(list[18]->isUnlocked());

    // Eleven dictionaries, out of order, with a duplicate (the later wins), a gap and a stranger.
    Value::Array eleven{dic(3, 0, false), dic(2, 2), dic(1, 3), dic(2, 1), dic(4, 0, false), dic(6, 0, false),
                        dic(7, 0, false), dic(8, 0, false), dic(9, 0, false), dic(10, 0, false), dic(42, 3)};
    list = Chapter::sortedChaptersListFromArrayOfChapterDics(eleven);
    ASSERT_EQ(list.size(), 19u);
    // Chapter 2 was listed with 2 stars and then with 1, and the later entry counts. Number 42
    // matches no chapter and is dropped, which keeps the result at 19 entries in number order.
    EXPECT_EQ(list[1]->nStars(), 1);
    EXPECT_TRUE(list[2]->isUnlocked());   // opened by the migration
    EXPECT_FALSE(list[3]->isUnlocked());  // chapter 3 has no stars
    EXPECT_EQ(list[4]->number(), 5);      // the gap got a fresh chapter 5
    for (int n = 1; n <= 19; ++n) EXPECT_EQ(list[size_t(n - 1)]->number(), n);
}

TEST_F(ChapterTest, UnlockPassStopsAtTheEndlessChapter) {
    ChapterList list = Chapter::resetedChaptersList();
    // Every chapter has a star, so nothing but the stop at chapter 14 can keep 15 closed.
    for (auto& c : list) c->setNStars(1);
    Chapter::upgrading(list);
    EXPECT_TRUE(list[13]->isUnlocked());   // 14, the endless chapter
    EXPECT_FALSE(list[14]->isUnlocked());  // 15 stays as it was
}

TEST_F(ChapterTest, ChapterWithStarsOpensTheNext) {
    chapter(13).setNStars(1);
    chapter(13).updateUnlocksForNextChapter();
    EXPECT_TRUE(chapter(14).isUnlocked());
    chapter(19).setNStars(3);
    chapter(19).updateUnlocksForNextChapter();  // the last chapter: nothing to open
    // The duel's number, 101, lies far outside the list, so looking for a next chapter must find
    // nothing and leave the duel unchanged.
    Chapter_Multiplayer duel;
    duel.initWithNumberStarsIsUnlockedHighestLevelBeatenRewarded1Rewarded2Rewarded3(101, 2, true, 0, false, false,
                                                                                    false);
    duel.updateUnlocksForNextChapter();
    EXPECT_EQ(duel.number(), 101);
}

TEST_F(ChapterTest, LossesPerMission) {
    Chapter& one = chapter(1);
    one.incrementLossesForLevel(2);
    one.incrementLossesForLevel(2);
    // A loss on mission 9 counts in the total but has no counter of its own, so asking for it
    // gives 0.
    one.incrementLossesForLevel(9);
    EXPECT_EQ(one.nLosses(), 3);
    EXPECT_EQ(one.getLossesForLevel(2), 2);
    EXPECT_EQ(one.getLossesForLevel(9), 0);
    // Resetting a mission takes its own losses off the total: 3 - 2 = 1, the loss from mission 9.
    // Mission 0 has nothing to take off.
    one.resetLossesForLevel(2);
    EXPECT_EQ(one.nLosses(), 1);
    one.resetLossesForLevel(0);
    EXPECT_EQ(one.nLosses(), 1);
}

// Install at 15:00 local; days count from local midnight.
class ChapterGateTest : public ChapterTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The order matters: the zone is chosen before the base set-up, the install date is then
    // worked out as local time, and the clock stands at that moment before the retention manager
    // is built.
    void SetUp() override {
        zone = GetParam();
        ChapterTest::SetUp();
        install = Calendar::dateFrom({2, 3, 2026}, 15);
        clock->setWallTime(install + kReferenceDateOffset);
        AppDelegate::sharedAppDelegate().setUserRetention(UserRetentionManager::init());
        setNow(install);
    }
    // Calendar dates count seconds from the reference date while the clock takes wall time, so the
    // offset is added.
    void setNow(double t) { clock->setWallTime(t + kReferenceDateOffset); }
    double install = 0;
};

TEST_P(ChapterGateTest, DelayedChapterOpensAtMidnightOfItsDay) {
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_delayAchievements", 4);
    EXPECT_FALSE(Chapter::canPlayChapter(8));
    EXPECT_TRUE(Chapter::canPlayChapter(7));
    // Install was on 2 March, so one second before midnight on 5 March three full days have
    // passed. Four are needed for chapter 8, which gives 3 - 4 = -1.
    setNow(Calendar::dateFrom({5, 3, 2026}, 23, 59, 59));
    EXPECT_FALSE(Chapter::canPlayChapter(8));
    EXPECT_EQ(Chapter::fullDaysSinceUnlockedChapterNumber(8), -1);
    setNow(Calendar::dateFrom({6, 3, 2026}, 0));
    EXPECT_TRUE(Chapter::canPlayChapter(8));
    // Chapter 13 has a longer delay than chapter 8 and is still closed on this day.
    EXPECT_FALSE(Chapter::canPlayChapter(13));
}

TEST_P(ChapterGateTest, DelayedAchievementsOpenDayByDay) {
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_delayAchievements", 2);
    EXPECT_TRUE(Chapter::canPlayAchievementsOfChapter(1));
    EXPECT_FALSE(Chapter::canPlayAchievementsOfChapter(2));
    EXPECT_TRUE(Chapter::canPlayAchievementsOfChapter(15));
    EXPECT_TRUE(Chapter::canPlayChapter(8));  // group 2 delays achievements only
    // Just nine hours after the 15:00 install, but past one local midnight, which is enough for
    // chapter 2 and not for chapter 3.
    setNow(Calendar::dateFrom({3, 3, 2026}, 0, 0, 1));
    EXPECT_TRUE(Chapter::canPlayAchievementsOfChapter(2));
    EXPECT_FALSE(Chapter::canPlayAchievementsOfChapter(3));
}

TEST_P(ChapterGateTest, NetworkTimeMovesTheGate) {
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_delayAchievements", 5);
    // The clock stays at the install moment; four days of 86400 seconds are added through the
    // network offset alone, so the gate must include it.
    WorldViewController::setNtpOffset(4 * 86400.0);
    EXPECT_TRUE(Chapter::canPlayChapter(9));
}

// Across the spring daylight-saving change: Berlin on 29 March 2026, New York on 8 March 2026.
INSTANTIATE_TEST_SUITE_P(TimeZones, ChapterGateTest,
                         ::testing::Values("UTC", "Europe/Berlin", "America/New_York", "Asia/Tokyo"));

TEST_F(ChapterTest, GateCountsCalendarDaysAcrossDaylightSaving) {
    Calendar::setTimeZone("Europe/Berlin");
    // The night of 29 March is an hour short, so from midnight on 26 March to 00:10 on 30 March
    // just 95 hours and 10 minutes pass. Dividing by 24 hours would give 3 days; counting calendar
    // days gives the 4 that open chapter 8.
    const double install = Calendar::dateFrom({26, 3, 2026}, 0, 30);
    clock->setWallTime(install + kReferenceDateOffset);
    AppDelegate::sharedAppDelegate().setUserRetention(UserRetentionManager::init());
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_delayAchievements", 4);
    // Four days later at 00:10, less than 4 x 24 hours after the install's midnight.
    clock->setWallTime(Calendar::dateFrom({30, 3, 2026}, 0, 10) + kReferenceDateOffset);
    EXPECT_TRUE(Chapter::canPlayChapter(8));
}

}  // namespace
}  // namespace qm
