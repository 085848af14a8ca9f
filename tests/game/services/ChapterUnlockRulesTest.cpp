/*
 * Checks when chapters open, which depends on stars, achievements, the endless score, time since
 * install, a forced chapter number and a switch that opens everything. The tests write their
 * inputs into process-wide objects (the record, the A/B groups, the retention data), move the test
 * clock or the network offset, then call the rule functions or AppDelegate and read the results
 * back. The base fixture therefore resets the record and the install time before each test, and a
 * test picks its groups before asking, since they select the rule set. Derived fixtures add the
 * day-away unlock, the offer timers and a fixed time zone.
 */
#include "game/services/ChapterUnlockRules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "core/UserDefaults.h"
#include "game/shell/AppDelegate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/OfferTimers.h"
#include "support/RecordsTestSupport.h"

namespace qm {
namespace {

// Seconds, held as doubles so that tests can write fractions such as 4.5 * kDay.
constexpr double kDay = 86400;
constexpr double kHour = 3600;

// The achievement flags of the missions of chapters 1 and 2, by script.
using AchievementSetter = void (RecordsManager::*)(bool);
// Pointers to member setters let one loop win missions by script name. The table holds ten
// entries, the number the unlock pass test relies on when it stands at 10 achievements of 15.
const std::map<std::string, AchievementSetter> kFirstMissions = {
    {"Level_Ponzi", &RecordsManager::setAchievement_ponzi},     {"Level_Meeting", &RecordsManager::setAchievement_meeting},
    {"Level_Walk", &RecordsManager::setAchievement_walk},       {"Level_Poker", &RecordsManager::setAchievement_poker},
    {"Level_Kaldo", &RecordsManager::setAchievement_kaldo},     {"Level_Hide", &RecordsManager::setAchievement_hide},
    {"Level_Stick", &RecordsManager::setAchievement_stick},     {"Level_Order", &RecordsManager::setAchievement_order},
    {"Level_GangMeeting", &RecordsManager::setAchievement_gangMeeting},
    {"Level_Psicose", &RecordsManager::setAchievement_psicose},
};
// at() throws for a script that is not in the table, so a misspelt name fails the test instead of
// quietly winning nothing.
void accomplish(std::initializer_list<const char*> scripts) {
    for (const char* script : scripts) (RecordsManager::sharedRecordsManager().*kFirstMissions.at(script))(true);
}

// The helpers are static because they work on singletons and keep no state of their own; whatever
// they set stays set until something else overwrites it.
class ChapterUnlockRulesTest : public test::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        record().reset();
        // The holiday wait and the offers are measured from this install time, so a test can state
        // a moment as an offset from it.
        AppDelegate::sharedAppDelegate().setUserRetention(UserRetentionManager::init());  // installed now
    }
    void TearDown() override {
        LevelFactory::reset();
        RecordsTest::TearDown();
    }

    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // n counts from 1 while the vector counts from 0: chapter(14) is element 13. The index is not
    // checked, so n must lie between 1 and the number of chapters in the record.
    static Chapter& chapter(int n) { return *record().chapters()[size_t(n - 1)]; }
    // Sets both keys on each call, so groups(1) also puts the holiday test back to 0 and thereby
    // leaves the variant. Other test keys keep their value and have to be set separately.
    static void groups(int noSoftCurrency, int holidaysLater = 0) {
        auto& ab = ABTestManagerSniper::sharedABTestManager();
        ab.setTestForTestKey(kABTest_NoSoftCurrencyMode, noSoftCurrency);
        ab.setTestForTestKey(kABTest_unlockHolidaysLater, holidaysLater);
    }
    // The variant needs 1 and 4 together; either value alone gives the ordinary requirements.
    static void variant() { groups(1, 4); }
    // Also fills chapters 14, 18 and 19, whose stars do not count: 3 stars everywhere make a total
    // of 39 outside the variant and 48 inside it, not 57.
    static void starsEverywhere(int stars) {
        for (auto& c : record().chapters()) c->setNStars(stars);
    }
};

TEST_F(ChapterUnlockRulesTest, RequirementsByEditionAndVariant) {
    struct Case {
        bool paid;
        bool inVariant;
        int chapter;
        int stars;
        int achievements;
        int survival;
    };
    // In the variant the kind of requirement rotates: stars for chapters 6, 9 and 12 (11, 22, 34),
    // achievements for 5, 8 and 11 (5, 15, 25), endless score for 7, 10 and 13 (10, 30, 50). The
    // paid rows ask nothing for chapters up to 6 and give the free numbers after that.
    const Case cases[] = {
        {false, false, 1, 0, 0, 0},   {false, false, 2, 1, 0, 0},   {false, false, 5, 6, 0, 0},
        {false, false, 6, 8, 0, 0},   {false, false, 7, 11, 0, 0},  {false, false, 13, 27, 0, 0},
        {false, false, 14, 30, 0, 0}, {false, false, 16, 36, 0, 0}, {false, false, 17, 0, 0, 0},
        {true, false, 2, 0, 0, 0},    {true, false, 6, 0, 0, 0},    {true, false, 7, 11, 0, 0},
        {false, true, 4, 4, 0, 0},    {false, true, 5, 0, 5, 0},    {false, true, 6, 11, 0, 0},
        {false, true, 7, 0, 0, 10},   {false, true, 8, 0, 15, 0},   {false, true, 9, 22, 0, 0},
        {false, true, 10, 0, 0, 30},  {false, true, 11, 0, 25, 0},  {false, true, 12, 34, 0, 0},
        {false, true, 13, 0, 0, 50},  {false, true, 14, 9, 0, 0},   {false, true, 15, 43, 0, 0},
        {false, true, 16, 46, 0, 0},  {true, true, 5, 0, 0, 0},     {true, true, 6, 0, 0, 0},
        {true, true, 8, 0, 15, 0},    {true, true, 14, 9, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.paid ? "paid" : "free") << (c.inVariant ? " variant" : "")
                                        << " chapter " << c.chapter);
        // The edition follows from the bundle identifier, and the rule functions take only a
        // chapter number, so identifier and groups must both be in place before the three
        // questions.
        Settings::shared().set("app.bundleIdentifier", c.paid ? "com.example.paid" : "com.example.free");
        // Both branches set the groups outright, so no row depends on the one before it.
        c.inVariant ? variant() : groups(0);
        // Missing means required minus owned. The record was just reset, so the answer equals the
        // requirement.
        EXPECT_EQ(missingStarsToUnlockChapter(c.chapter), c.stars);  // no stars yet
        EXPECT_EQ(achievementsRequiredToUnlockChapter(c.chapter), c.achievements);
        EXPECT_EQ(survivalRequiredToUnlockChapter(c.chapter), c.survival);
    }
    // Only the variant's no-soft-currency half is not enough.
    Settings::shared().set("app.bundleIdentifier", "com.example.free");
    groups(1, 0);
    // Chapter 5 tells the two rule sets apart: 6 stars under the ordinary rules, but 0 stars and 5
    // achievements in the variant.
    EXPECT_EQ(missingStarsToUnlockChapter(5), 6);
    groups(0, 4);
    EXPECT_EQ(missingStarsToUnlockChapter(5), 6);
}

TEST_F(ChapterUnlockRulesTest, TheStarTotalLeavesOutTheEndlessChapterAndTheHolidaysOutsideTheVariant) {
    // The pattern runs 2, 3, 1, 2, 3, 1 and so on: 26 stars in chapters 1 to 13 and 1 + 2 + 3 = 6
    // in chapters 15 to 17. Chapters 14, 18 and 19 receive 3, 1 and 2, so counting one of them by
    // mistake would change the sums.
    for (int c = 1; c <= 19; ++c) chapter(c).setNStars(c % 3 + 1);
    int stories = 0, holidays = 0;
    for (int c = 1; c <= 13; ++c) stories += c % 3 + 1;
    for (int c = 15; c <= 17; ++c) holidays += c % 3 + 1;
    EXPECT_EQ(nEstrelas(), stories);
    variant();
    EXPECT_EQ(nEstrelas(), stories + holidays);
    // 9 - 26 - 6 = -23: a surplus comes back as a negative number and is not cut off at zero.
    EXPECT_EQ(missingStarsToUnlockChapter(14), 9 - stories - holidays);
    EXPECT_EQ(missingStarsToUnlockChapter(7), -(stories + holidays));  // the endless score decides
}

TEST_F(ChapterUnlockRulesTest, AchievementsCountInChaptersWithStarsOnly) {
    variant();
    // Two of these six missions belong to chapter 1 and four to chapter 2, which is what the steps
    // below tell apart.
    accomplish({"Level_Ponzi", "Level_Walk", "Level_Hide", "Level_Stick", "Level_Order", "Level_Psicose"});
    EXPECT_EQ(missingAchievementsToUnlockChapter(5), 5);  // no chapter has stars yet
    chapter(1).setNStars(1);
    // Only chapter 1 has a star, so its two achievements count: 5 - 2 = 3.
    EXPECT_EQ(missingAchievementsToUnlockChapter(5), 3);
    chapter(2).setNStars(2);
    // Chapter 2 adds its four: 5 - 6 = -1 here, and 15 - 6 = 9 for chapter 8.
    EXPECT_EQ(missingAchievementsToUnlockChapter(5), -1);
    EXPECT_EQ(missingAchievementsToUnlockChapter(8), 9);
    // The answer is 0 and not -6. The star and survival counts differ in this: they go negative
    // even when nothing is required.
    EXPECT_EQ(missingAchievementsToUnlockChapter(6), 0);  // none required
}

// getChapterToBeUnlocked() is a pass with effects, not a plain query: it walks the chapters
// upwards, opens what the rules allow, stops at the first one still locked and returns its number,
// or -1 when none is left.
TEST_F(ChapterUnlockRulesTest, TheUnlockPassOpensByTheRulesOfTheGroup) {
    // Outside the no-soft-currency group the stored flags stand.
    chapter(3).setIsUnlocked(true);
    chapter(2).setIsUnlocked(false);
    // Chapter 3 is open, yet the answer is 2: the lowest locked chapter counts, not the one after
    // the highest open one.
    EXPECT_EQ(AppDelegate::sharedAppDelegate().getChapterToBeUnlocked(), 2);
    EXPECT_TRUE(chapter(3).isUnlocked());

    groups(1);
    // 3 + 1 = 4 stars, two short of the 6 that chapter 5 asks.
    chapter(1).setNStars(3);
    chapter(2).setNStars(1);
    EXPECT_EQ(AppDelegate::sharedAppDelegate().getChapterToBeUnlocked(), 5);  // 4 stars open 2 to 4
    EXPECT_TRUE(chapter(4).isUnlocked());
    EXPECT_FALSE(chapter(5).isUnlocked());
    EXPECT_FALSE(chapter(6).isUnlocked());  // not reached, and left as it was

    // In the variant chapter 7 waits for an endless score of 10.
    variant();
    // Ten achievements, together with the 3 stars per chapter set next, meet the requirements up
    // to chapter 6, so only the endless score can hold back chapter 7.
    for (const auto& [script, setter] : kFirstMissions) (record().*setter)(true);
    starsEverywhere(3);
    record().setInfinity_maxScore(9);
    // 9 is one below the required 10, and the next step uses exactly 10: reaching the number is
    // enough.
    EXPECT_EQ(AppDelegate::sharedAppDelegate().getChapterToBeUnlocked(), 7);
    record().setInfinity_maxScore(10);
    EXPECT_EQ(AppDelegate::sharedAppDelegate().getChapterToBeUnlocked(), 8);  // 10 achievements of 15

    // Forced and everything-open both win.
    record().setUnlocked_chapter_forced(9);
    // The forced number opens chapters up to 9, although chapter 8 still lacks five achievements.
    // Chapter 10 then asks an endless score of 30 and finds 10.
    EXPECT_EQ(AppDelegate::sharedAppDelegate().getChapterToBeUnlocked(), 10);
    record().setShouldUnlockAllChapters(true);
    EXPECT_EQ(AppDelegate::sharedAppDelegate().getChapterToBeUnlocked(), -1);
}

// A stored date links leaving the game to coming back: scheduleUnlockChaptersNotifications()
// writes it, shouldUnlockChapters() compares it with the time, doUnlockChapters() records the
// first locked chapter as forced, and clearUnlockChapter() removes the date.
class ForcedUnlockTest : public ChapterUnlockRulesTest {
protected:
    static AppDelegate& delegate() { return AppDelegate::sharedAppDelegate(); }
    static bool dateStored() { return UserDefaults::standard().hasKey(AppDelegate::kUnlockChapterDateKey); }
    // What the game does on coming back, in the unlock test's groups.
    static void becomeActive() {
        // The question must come before the clearing, which deletes the date it is answered from.
        // The date goes even if the player came back too early.
        if (delegate().shouldUnlockChapters()) delegate().doUnlockChapters();
        delegate().clearUnlockChapter();
    }
};

TEST_F(ForcedUnlockTest, ADayAwayOpensTheFirstLockedChapter) {
    groups(1);
    struct Case {
        double away;
        int forced;
    };
    // 23 hours is less than a day and forces nothing. After 25 hours chapter 2 is forced, the
    // first locked chapter of a player without stars.
    for (const Case& c : {Case{23 * kHour, -1}, Case{25 * kHour, 2}}) {
        SCOPED_TRACE(c.away);
        // -1 stands for no forced chapter and undoes what an earlier case left in the record.
        record().setUnlocked_chapter_forced(-1);
        delegate().scheduleUnlockChaptersNotifications();
        ASSERT_TRUE(dateStored());
        advance(c.away);
        becomeActive();
        // Read through relaunch(), so the number must have been saved and not only set on the
        // running record.
        EXPECT_EQ(relaunch().unlocked_chapter_forced(), c.forced);
        EXPECT_FALSE(dateStored());
        // Coming back again at once needs a new day away.
        becomeActive();
        // The date is gone, so a second return does nothing: the value stays at 2 and does not
        // move on to 3.
        EXPECT_EQ(record().unlocked_chapter_forced(), c.forced);
    }
}

TEST_F(ForcedUnlockTest, TheDayIsCountedOnNetworkTime) {
    groups(1);
    // An offset of 0 still counts as a known one, so the date is scheduled on network time and
    // later compared on the same scale.
    WorldViewController::setNtpOffset(0);
    delegate().scheduleUnlockChaptersNotifications();
    // The device clock is put two days forward; network time knows only an hour passed.
    clock->setWallTime(clock->now() + 2 * kDay);
    advance(kHour);
    // The offset cancels the jump: 2 days and 1 hour on the device, less 2 days, leave 1 hour. The
    // further day below makes 25 hours, which is enough.
    WorldViewController::setNtpOffset(-2 * kDay);
    EXPECT_FALSE(delegate().shouldUnlockChapters());
    advance(kDay);
    EXPECT_TRUE(delegate().shouldUnlockChapters());
}

TEST_F(ForcedUnlockTest, NothingIsPromisedWhenEveryChapterIsOpen) {
    groups(1);
    record().setShouldUnlockAllChapters(true);
    delegate().scheduleUnlockChaptersNotifications();
    EXPECT_FALSE(dateStored());
    EXPECT_FALSE(delegate().shouldUnlockChapters());
    // A stored value that is text and not a date must answer false as well, not raise an error.
    UserDefaults::standard().setObject(AppDelegate::kUnlockChapterDateKey, Value("tomorrow"));
    EXPECT_FALSE(delegate().shouldUnlockChapters());
}

class OfferTimersTest : public ChapterUnlockRulesTest {
protected:
    // Both keys are needed: the gun-of-the-week test later resets only the first with groups(0),
    // and the status stops moving.
    static void gunOfTheWeekGroups() {
        groups(1);
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_returnRateTest, 6);
    }
    // Seconds since the 2001 reference date, the scale of the offer deadlines. The test clock
    // counts from another epoch, hence the kReferenceDateOffset added where it is set.
    static double installed() {
        return AppDelegate::sharedAppDelegate().userRetention()->timeInstalledApp().sinceReferenceDate;
    }
};

TEST_F(OfferTimersTest, TimersRunOnNetworkTimeOnceItIsKnown) {
    auto retention = AppDelegate::sharedAppDelegate().userRetention();
    retention->setTimeToFinishOfferRocket(Value::Date{installed() + 2 * kDay});
    advance(kDay);
    // The holiday wait is 5 days from install, and one has passed. The rocket offer follows its
    // own deadline, set above to 2 days after install.
    EXPECT_DOUBLE_EQ(timeRemainingToUnlockHoliday(), 4 * kDay);
    EXPECT_DOUBLE_EQ(timeRemainingToOfferRocket(), kDay);
    WorldViewController::setNtpOffset(30 * 60);  // the device runs half an hour behind
    // A positive offset puts network time ahead of the device, so both countdowns lose 1800
    // seconds.
    EXPECT_DOUBLE_EQ(timeRemainingToUnlockHoliday(), 4 * kDay - 1800);
    EXPECT_DOUBLE_EQ(timeRemainingToOfferRocket(), kDay - 1800);
    WorldViewController::setNtpOffset_retrieved(false);  // a new query is running: the device clock again
    EXPECT_DOUBLE_EQ(timeRemainingToOfferRocket(), kDay);
}

TEST_F(OfferTimersTest, TheCrazyOfferCountsItsRemindersStillAhead) {
    EXPECT_EQ(shouldScheduleCrazyOffer(), 0);  // not in the test
    gunOfTheWeekGroups();
    struct Case {
        double day;
        int ahead;
    };
    double at = 0;
    // The count drops as reminders pass: 3 up to day 6.9, 2 from 7.1, 1 on 20.9 and 0 on day 21
    // itself.
    for (const Case& c : {Case{0.5, 3}, Case{6.9, 3}, Case{7.1, 2}, Case{10, 2}, Case{20.9, 1}, Case{21, 0}}) {
        // advance() is relative, so each step moves by the difference only, for example 6.9 - 0.5
        // = 6.4 days.
        advance((c.day - at) * kDay);
        at = c.day;
        EXPECT_EQ(shouldScheduleCrazyOffer(), c.ahead) << "day " << c.day;
    }
    // With every chapter open there is no offer.
    clock->setWallTime(installed() + kReferenceDateOffset + 10 * kDay);
    // The clock was moved back from day 21 to day 10, where two reminders are still ahead. The 0
    // that follows therefore comes from the open chapters and not from the date.
    EXPECT_EQ(shouldScheduleCrazyOffer(), 2);
    record().setShouldUnlockAllChapters(true);
    EXPECT_EQ(shouldScheduleCrazyOffer(), 0);
}

class GunOfTheWeekTest : public OfferTimersTest {
protected:
    // Set in the constructor because gtest runs it before SetUp(), so the zone is known when the
    // fixture prepares the test.
    GunOfTheWeekTest() { zone = "America/Sao_Paulo"; }
};

TEST_F(GunOfTheWeekTest, TheStatusWalksTheOffersDaysInTheLocalCalendar) {
    gunOfTheWeekGroups();
    // Installed at 21:00 local time; statuses 4 and 5 belong to the day that starts at midnight two days later.
    const double installDay = Calendar::startOfDay(installed());
    const double dayOf4 = Calendar::addDays(installDay, 2);
    struct Case {
        int status;
        double at;  // seconds since 2001
        int expected;
    };
    // Status 4 turns into 5 when its day begins, 2 moves on to 3, and 5 and 7 become negative once
    // their day is over. Status 8 and the already negative -5 stay as they are ten days later, so
    // a further update never flips the sign back.
    const Case cases[] = {
        {4, dayOf4 - 60, 4},          {4, dayOf4 + 60, 5}, {5, dayOf4 + 12 * kHour, 5},
        {5, dayOf4 + kDay + 60, -5},  {1, installDay + kHour, 1}, {2, installDay + kDay + 1, 3},
        {7, dayOf4 + 2 * kDay, -7},   {8, dayOf4 + 10 * kDay, 8}, {-5, dayOf4 + 10 * kDay, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " at " << c.at - installDay);
        // Status and clock are both set anew for each row, so the rows are independent even though
        // the clock jumps back and forth.
        record().setGunOfTheWeek_status(c.status);
        clock->setWallTime(c.at + kReferenceDateOffset);
        updateGunOfTheWeekStatus();
        EXPECT_EQ(record().gunOfTheWeek_status(), c.expected);
    }
    // Outside the test nothing moves.
    groups(0);
    record().setGunOfTheWeek_status(4);
    clock->setWallTime(dayOf4 + 60 + kReferenceDateOffset);
    updateGunOfTheWeekStatus();
    // The same status at the same minute became 5 in the second row above.
    EXPECT_EQ(record().gunOfTheWeek_status(), 4);
}

TEST_F(ChapterUnlockRulesTest, RequirementEdges) {
    // A new player in the free game.
    EXPECT_EQ(missingStarsToUnlockChapter(2), 1);
    EXPECT_EQ(missingStarsToUnlockChapter(14), 30);
    // 13 story chapters with 3 stars each make 39. In the variant the three holiday chapters join
    // them: 39 + 9 = 48.
    EXPECT_EQ(nEstrelasMax(), 39);
    EXPECT_EQ(missingStarsToUnlockChapterHoliday(15), 7);
    EXPECT_EQ(missingStarsToUnlockChapterHoliday(17), 10);
    EXPECT_EQ(chapterToUnlockHoliday(16), 4);
    // Chapter 3 is no holiday chapter and gets the answer 1.
    EXPECT_EQ(chapterToUnlockHoliday(3), 1);
    // Unknown chapters require nothing.
    for (int unknown : {0, -3, 20, 99})
        EXPECT_EQ(starsRequiredToUnlockChapter(unknown) + achievementsRequiredToUnlockChapter(unknown) +
                      survivalRequiredToUnlockChapter(unknown),
                  0);
    // The survival, weekly and fast-track chapters' stars never count, in either group.
    for (int c : {14, 18, 19}) chapter(c).setNStars(3);
    EXPECT_EQ(nEstrelas(), 0);
    variant();
    EXPECT_EQ(nEstrelas(), 0);
    EXPECT_EQ(nEstrelasMax(), 48);
    EXPECT_EQ(missingStarsToUnlockChapterHoliday(17), 28);
    EXPECT_EQ(starsRequiredToUnlockChapter(7), 0);
    record().setInfinity_maxScore(4);
    EXPECT_EQ(missingSurvivalToUnlockChapter(7), 6);
    // Chapter 8 asks no endless score, so 0 - 4 = -4.
    EXPECT_EQ(missingSurvivalToUnlockChapter(8), -4);
    // The map's forwarders answer alike.
    EXPECT_EQ(WorldViewController::missingSurvivalToUnlockChapter(7), 6);
    EXPECT_EQ(WorldViewController::nEstrelasMax(), 48);
    EXPECT_EQ(WorldViewController::missingStarsToUnlockChapter(14), 9);
}

TEST_F(ChapterUnlockRulesTest, TheHolidayWaitingText) {
    const double install = AppDelegate::sharedAppDelegate().userRetention()->timeInstalledApp().sinceReferenceDate;
    struct Case {
        double left;
        const char* text;
    };
    // The number shown is the count of whole units plus one: 4.5 days give 5, exactly one day
    // gives 2, and one second less gives 23 + 1 = 24 hours. Rounding up instead would print 1 for
    // the exact day. Zero still counts as waiting; only a negative rest drops the number.
    const Case cases[] = {
        {4.5 * kDay, "Come back in 5 days to play the amazing Holidays missions!"},
        {kDay, "Come back in 2 days to play the amazing Holidays missions!"},
        {kDay - 1, "Come back in 24 hours to play the amazing Holidays missions!"},
        {30 * 60, "Come back in 1 hours to play the amazing Holidays missions!"},
        {0, "Come back in 1 hours to play the amazing Holidays missions!"},
        {-1, "Come back later to play the amazing Holidays missions!"},
    };
    for (const auto& c : cases) {
        // Solves the five-day wait for the present time: with 4.5 days left, the clock stands half
        // a day after install.
        clock->setWallTime(install + 5 * kDay - c.left + kReferenceDateOffset);
        EXPECT_EQ(missingTimeToUnlockChapterHoliday(), c.text) << c.left;
        EXPECT_EQ(WorldViewController::missingTimeToUnlockChapterHoliday(), c.text);
    }
}

TEST_F(ChapterUnlockRulesTest, TheMapsRefreshOpensEachKindOfChapterByItsRules) {
    groups(1);
    starsEverywhere(0);
    chapter(1).setNStars(3);
    chapter(2).setNStars(3);
    chapter(3).setNStars(1);  // 7 stars: chapters 2 to 5 by stars, Christmas by holiday stars
    record().setUnlocked_chapter_forced(7);
    // 7 stars reach chapter 5, which asks 6, but not chapter 6, which asks 8. Chapters 6 and 7 are
    // open only through the forced number.
    refreshChaptersUnlocked();
    for (int c = 2; c <= 7; ++c) EXPECT_TRUE(chapter(c).isUnlocked()) << c;
    for (int c : {8, 13, 14, 16, 17}) EXPECT_FALSE(chapter(c).isUnlocked()) << c;  // forcing opens story chapters only
    EXPECT_TRUE(chapter(15).isUnlocked());
    record().setComprouSurvival(true);
    refreshChaptersUnlocked();
    // The purchase opens chapter 14 without the 30 stars it asks otherwise.
    EXPECT_TRUE(chapter(14).isUnlocked());

    // The timed-holidays variant waits five days from install, whatever the stars.
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_unlockHolidaysLater, 2);
    refreshChaptersUnlocked();
    // Chapter 15 was open a moment ago: the refresh also closes what the present rules no longer
    // allow.
    EXPECT_FALSE(chapter(15).isUnlocked());
    advance(5 * kDay);
    refreshChaptersUnlocked();
    for (int c = 15; c <= 17; ++c) EXPECT_TRUE(chapter(c).isUnlocked()) << c;

    // Outside the mode the stored story flags stand and the holidays follow chapter 5.
    groups(0);
    record().setUnlocked_chapter_forced(-1);
    // In this group the holiday chapters copy the state of chapter 5, so it is closed by hand;
    // chapter 9 is opened by hand to show that the refresh leaves a stored flag alone.
    chapter(5).setIsUnlocked(false);
    chapter(9).setIsUnlocked(true);
    refreshChaptersUnlocked();
    EXPECT_TRUE(chapter(9).isUnlocked());
    for (int c = 15; c <= 17; ++c) EXPECT_FALSE(chapter(c).isUnlocked()) << c;
    record().setShouldUnlockAllChapters(true);
    refreshChaptersUnlocked();
    for (int c = 2; c <= 17; ++c) EXPECT_TRUE(chapter(c).isUnlocked()) << c;
}

TEST_F(ChapterUnlockRulesTest, ADelayedChapterStaysShutOnTheMapButCountsForTheOffer) {
    groups(1);
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_delayAchievements, 4);  // chapter 8 after 4 days
    starsEverywhere(3);
    refreshChaptersUnlocked();
    // 39 stars are enough for chapter 8, but its four days have not passed. Chapter 7 shows that
    // nothing else is held back.
    EXPECT_FALSE(chapter(8).isUnlocked());
    EXPECT_TRUE(chapter(7).isUnlocked());
    // The offer's pass skips availability: with enough stars nothing stays locked.
    EXPECT_FALSE(canOfferUnlockChapters());
    // Asking about the offer opened chapter 8 as a side effect, so the check for the closed
    // chapter has to come before the question.
    EXPECT_TRUE(chapter(8).isUnlocked());
    EXPECT_FALSE(WorldViewController::canOfferUnlockChapters());
}

TEST_F(ChapterUnlockRulesTest, TheUnlockPassAndTheMapsRefreshAgree) {
    // A fixed seed repeats the same 40 states on each run, so a failing round can be reproduced.
    Random random(kSeed);
    for (int round = 0; round < 40; ++round) {
        // Values 0 to 3 and 0 to 5 include the ordinary rules and the variant pair 1 and 4.
        const int noSoftCurrency = int(random.next() % 4), holidays = int(random.next() % 6);
        groups(noSoftCurrency, holidays);
        for (auto& c : record().chapters()) {
            c->setNStars(int(random.next() % 4));
            c->setIsUnlocked(random.next() % 2 == 0);
        }
        record().setInfinity_maxScore(int(random.next() % 60));
        // Gives -1 to 14, from no forced chapter to one past the last story chapter.
        record().setUnlocked_chapter_forced(int(random.next() % 16) - 1);
        std::vector<bool> stored;
        for (auto& c : record().chapters()) stored.push_back(c->isUnlocked());
        refreshChaptersUnlocked();
        std::vector<bool> refreshed;
        for (auto& c : record().chapters()) refreshed.push_back(c->isUnlocked());
        // The refresh overwrote the flags. The pass must start from the same ones, because outside
        // the no-soft-currency group the stored flag is itself the answer.
        for (size_t i = 0; i < stored.size(); ++i) record().chapters()[i]->setIsUnlocked(stored[i]);
        for (int c = 2; c <= 13; ++c) {
            // False means that the record lacks the chapter; the assertion then ends the test
            // before chapter(c) indexes it.
            ASSERT_TRUE(unlockPassForChapter(c));
            EXPECT_EQ(chapter(c).isUnlocked(), refreshed[size_t(c - 1)]) << "round " << round << " chapter " << c;
        }
    }
}

TEST_F(ChapterUnlockRulesTest, AShortRecordCountsItsMissingChaptersAsLocked) {
    groups(1);
    starsEverywhere(3);
    auto& chapters = record().chapters();
    chapters.resize(10);
    // Forgets which once-only messages were already logged, so the count at the end does not
    // depend on earlier tests.
    Log::resetOnce();
    EXPECT_EQ(nEstrelas(), 30);
    EXPECT_TRUE(canOfferUnlockChapters());  // chapters 11 to 13 are missing, so locked
    refreshChaptersUnlocked();
    EXPECT_FALSE(unlockPassForChapter(12));
    // The calls cope with the short record without filling it up.
    EXPECT_EQ(record().chapters().size(), 10u);
    size_t warnings = 0;
    for (const auto& line : loggedErrors()) warnings += line.find("the record holds 10 of 19") != std::string::npos;
    // Several calls above met the short record, yet the warning is logged a single time.
    EXPECT_EQ(warnings, 1u);
}

// Every slotted story script answers from the same record flag as the table, so
// counting from the record equals building the scripts.
TEST_F(ChapterUnlockRulesTest, AchievementsReadFromTheRecordAnswerAsTheScripts) {
    LevelFactory::reset();
    variant();
    starsEverywhere(1);
    for (int easier : {0, 2}) {
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_easierLevels, easier);
        for (int c = 1; c <= 17; ++c) {
            if (c == 14) continue;
            for (int m = 1; m <= 5; ++m) {
                SCOPED_TRACE(testing::Message() << "easier " << easier << " chapter " << c << " mission " << m);
                // Nothing won yet: every slot has a flag of its own.
                EXPECT_FALSE(hasAccomplishedAchievementOfMission(c, m));
                const auto script = LevelManager::levelClassNameFromIntAndChapter(m, c);
                // The assertion protects the dereference in the next line.
                ASSERT_TRUE(script);
                // A script that the factory does not know cannot be built, so for that slot only
                // the record's answer is checked.
                if (!LevelFactory::shared().hasLevel(*script)) continue;
                auto level = LevelManager::levelFromIntAndChapter(m, c);
                // Both sides are false at this point; the loop over chapter 1 below covers the won
                // state.
                EXPECT_EQ(level->hasAccomplishedAchievement(), hasAccomplishedAchievementOfMission(c, m));
            }
        }
    }
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_easierLevels, 0);
    int built = 0;
    for (int m = 1; m <= 5; ++m) {
        // The level is built before its flag is set, so it has to read the record when asked and
        // not remember the state from its construction.
        auto level = LevelManager::levelFromIntAndChapter(m, 1);
        accomplish({LevelManager::levelClassNameFromIntAndChapter(m, 1)->c_str()});
        EXPECT_TRUE(level->hasAccomplishedAchievement());
        EXPECT_TRUE(hasAccomplishedAchievementOfMission(1, m));
        ++built;
        // Chapter 8 asks 15, so the answer falls from 14 to 10. Chapter 1 needs the star given at
        // the start, or the achievements would not count.
        EXPECT_EQ(missingAchievementsToUnlockChapter(8), 15 - built);
    }
}

}  // namespace
}  // namespace qm
