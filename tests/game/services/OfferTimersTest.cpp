/*
 * Moves a settable device clock around a chosen install moment, asks the offer functions what to
 * show, and compares their answers with what they leave in the records. Three shared states feed
 * an answer: the game record, the retention record that installAt creates, and the test groups. A
 * test therefore installs first, then sets groups, stars or clock, and only then asks. Asking is
 * not passive, since the calls open windows, expire cards and save. Expectations read through
 * relaunch() look at stored values, while those on record() look at the live record.
 */
#include "game/services/OfferTimers.h"

#include <gtest/gtest.h>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "game/shell/AppDelegate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/RecordsManager.h"
#include "support/RecordsTestSupport.h"

namespace qm {
namespace {

// Lengths of elapsed time in seconds, not calendar days. They are doubles so that fractions such
// as 7.25 * kDay stay exact. Calendar moments come from local() instead, because a day can be 23
// hours long.
constexpr double kDay = 86400;
constexpr double kHour = 3600;
constexpr double kWeek = 7 * kDay;

// Base for the timed-offer tests. Times passed around here are seconds since 2001; only at()
// converts them to the clock's own scale.
class TimedOffersTest : public test::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        record().reset();
        // This flag is set apart from the record, so resetting the record is not relied on to
        // clear it. One of the gift card tests leaves it true.
        setJustUnlockedGiftCard10(false);
    }

    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    static void group(const char* key, int value) { ABTestManagerSniper::sharedABTestManager().setTestForTestKey(key, value); }
    static UserRetentionManager& retention() { return *UserRetentionManager::current(); }
    // Sets the device clock (seconds since 2001).
    void at(double t) { clock->setWallTime(t + kReferenceDateOffset); }
    // Installs the game at t (a new retention record).
    void installAt(double t) {
        // The clock has to stand at t before init() runs, so that the new retention record starts
        // from that moment.
        at(t);
        AppDelegate::sharedAppDelegate().setUserRetention(UserRetentionManager::init());
        install = t;
    }
    // Clears the chapters, then fills them from the first with up to three stars: 10 becomes 3, 3,
    // 3, 1. The total may be at most three times the number of chapters, since the index is not
    // checked.
    void stars(int total) {
        for (auto& c : record().chapters()) c->setNStars(0);
        for (int c = 0; total > 0; ++c, total -= 3) record().chapters()[size_t(c)]->setNStars(std::min(total, 3));
    }
    static double local(int day, int month, int year, int hour, int minute = 0) {
        return Calendar::dateFrom({day, month, year}, hour, minute);
    }

    double install = 0;
};

// ---- the weekly chapter's cycle ------------------------------------------------------

TEST_F(TimedOffersTest, TheWeeklyCyclesCountSixWeeksFromTheMondayAfterASundayInstall) {
    // The Monday used below begins only nine hours after this install, so the first cycle starts
    // almost at once but not on the install day itself.
    installAt(local(3, 3, 2024, 15));  // a Sunday
    const double monday = local(4, 3, 2024, 0);
    struct Case {
        double now;
        int stars;
        int status;
        int number;
    };
    // The rows run in time order on one record, so each starts from what the row before stored.
    // The number is the count of full weeks since Monday plus one: two weeks and five seconds give
    // 3. Six weeks and five seconds would give 7, so the status turns to -1 and the number stays
    // 6.
    const Case cases[] = {
        {install + kHour, 0, -1, 0},      // install day, few stars
        {install + kHour, 10, -1, 0},     // stars enough, but the first cycle starts on Monday
        {monday + 1, 0, 0, 1},            // cycle 1 announced
        {monday + 2 * kWeek + 5, 0, 0, 3},
        {monday + 5 * kWeek + 5, 0, 0, 6},
        {monday + 6 * kWeek + 5, 0, -1, 6},  // a seventh week does not exist
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now - install);
        at(c.now);
        stars(c.stars);
        // Any value but 5 would do here: finding 5 afterwards proves that the announced week
        // refilled the chances.
        record().setWeekly_chances(2);
        shouldShowWeeklyChallenge();
        EXPECT_EQ(relaunch().weekly_status(), c.status);  // saved
        EXPECT_EQ(record().weekly_number(), c.number);
        if (c.status == 0) {
            EXPECT_EQ(record().weekly_chances(), 5);
        }
    }
}

TEST_F(TimedOffersTest, AskingAgainOutsideACycleSavesNothing) {
    installAt(local(6, 3, 2024, 10));
    at(install + kHour);  // the install day, few stars: outside
    shouldShowWeeklyChallenge();
    const int32_t money = relaunch().money();
    ASSERT_EQ(record().weekly_status(), -1);
    // The altered money lives only in memory. If the second call saved the record, relaunch()
    // would return money + 7 instead of the old amount.
    record().setMoney(money + 7);  // a change of the record's not saved yet
    shouldShowWeeklyChallenge();
    EXPECT_EQ(relaunch().money(), money);
}

TEST_F(TimedOffersTest, TheWeeklyCycleKeepsItsStateWithinAWeekAndEndsAfterTheSixthIsDone) {
    installAt(local(6, 3, 2024, 10));  // a Wednesday: cycle 1 began on Monday the 4th
    at(install + 8 * kHour);
    // On the install day ten stars are the threshold: nine leave the status at -1, and the tenth
    // opens the cycle with status 0.
    stars(9);
    shouldShowWeeklyChallenge();
    EXPECT_EQ(record().weekly_status(), -1);
    stars(10);
    shouldShowWeeklyChallenge();
    EXPECT_EQ(record().weekly_status(), 0);
    EXPECT_EQ(record().weekly_number(), 1);
    // A started week must survive further calls. Were it announced again, the status would fall
    // back to 0 and the chances would return to 5.
    record().setWeekly_status(1);
    record().setWeekly_chances(3);
    shouldShowWeeklyChallenge();
    EXPECT_EQ(record().weekly_status(), 1);
    EXPECT_EQ(record().weekly_chances(), 3);

    // Week 6: done is over for good; a clock put back behind the last cycle hides it too.
    at(local(4, 3, 2024, 0) + 5 * kWeek + kDay);
    // Tuesday 9 April is 36 days after the first Monday, which makes five full weeks and so number
    // 6.
    shouldShowWeeklyChallenge();
    EXPECT_EQ(record().weekly_number(), 6);
    record().setWeekly_status(2);
    shouldShowWeeklyChallenge();
    EXPECT_EQ(record().weekly_status(), -1);
    // 20 March lies in week 3 while the record already holds 6. The status is put back to 0 first,
    // so that the -1 comes from the clock and not from the finished week.
    at(install + 2 * kWeek);
    record().setWeekly_status(0);
    shouldShowWeeklyChallenge();
    EXPECT_EQ(record().weekly_status(), -1);
}

// A zone whose summer time starts on a Friday (29 March 2024, 02:00), so a
// count of 86400-second days would land on the wrong calendar day.
class TimedOffersAcrossSummerTimeTest : public TimedOffersTest {
protected:
    // The constructor runs before SetUp, so the zone is already chosen when the base fixture sets
    // itself up.
    TimedOffersAcrossSummerTimeTest() { zone = "Asia/Jerusalem"; }
};

TEST_F(TimedOffersAcrossSummerTimeTest, TheInstallDayEndsAtItsOwnMidnight) {
    installAt(local(28, 3, 2024, 23, 30));  // Thursday; the next day is 23 hours long
    // Only 11.5 hours have passed since the install, because the clock skipped an hour. A rule of
    // 24 elapsed hours would still see the install day and, with no stars given, answer -1.
    at(local(29, 3, 2024, 12));
    shouldShowWeeklyChallenge();  // past the install day, so the star test no longer applies
    EXPECT_EQ(record().weekly_status(), 0);
    EXPECT_EQ(record().weekly_number(), 1);
}

TEST_F(TimedOffersAcrossSummerTimeTest, TheWeeksCountFromTheMondayOfTheInstallWeek) {
    // The week's Monday is 25 March. Going back five times 86400 seconds from Saturday 00:30
    // crosses the change and lands on Sunday the 24th at 23:30, which would start the weeks too
    // early.
    installAt(local(30, 3, 2024, 0, 30));  // Saturday, the day after the change
    stars(10);
    at(local(31, 3, 2024, 12));  // Sunday: still the install week
    shouldShowWeeklyChallenge();
    EXPECT_EQ(record().weekly_number(), 1);
    at(local(1, 4, 2024, 12));  // Monday: the second week
    shouldShowWeeklyChallenge();
    EXPECT_EQ(record().weekly_number(), 2);
}

// ---- gift cards ---------------------------------------------------------------------------

class GiftCardsTest : public TimedOffersTest {
protected:
    // The base goes first because it resets the record. These two groups together allow gift
    // cards; a test below switches the second to 2 and the cards are refused.
    void SetUp() override {
        TimedOffersTest::SetUp();
        group(kABTest_NoSoftCurrencyMode, 1);
        group(kABTest_rocketWeapon, 4);
        installAt(local(1, 6, 2024, 9));
    }
    // Takes fractions and counts from the install, so day(3.5) is 84 hours after it.
    void day(double days) { at(install + days * kDay); }
};

// The 5 card is due at day 3 and lasts seven days, to day 10. The 10 card is due at day 7 and
// lasts two, to day 9, so the later card ends first. In the statuses 0 is not earned, 1 current, 2
// waiting behind the other card, 3 expired and 4 used.
TEST_F(GiftCardsTest, TheCardsAreEarnedByTimeAndExpireOnTheirOwnClocks) {
    day(2.9);
    earnGiftCardsByTime();
    EXPECT_EQ(record().giftCard5_status(), 0);
    EXPECT_FALSE(shouldShowGiftCard5());
    EXPECT_EQ(timeRemainingToGiftCard5(), -1);

    day(3.5);
    // The unlock time is when the card fell due, day 3, not when the call noticed it at day 3.5.
    // Half a day is therefore already gone and 6.5 of the seven remain.
    earnGiftCardsByTime();
    EXPECT_EQ(relaunch().giftCard5_status(), 1);
    EXPECT_EQ(UserRetentionManager::init()->timeUnlockedGiftCard5().sinceReferenceDate, install + 3 * kDay);  // saved
    EXPECT_DOUBLE_EQ(timeRemainingToGiftCard5(), 6.5 * kDay);
    EXPECT_TRUE(shouldShowGiftCard5());
    EXPECT_FALSE(shouldShowGiftCard10());

    // Four days after the 5 card the 10 card waits behind it.
    day(7.25);
    earnGiftCardsByTime();
    EXPECT_EQ(relaunch().giftCard10_status(), 2);
    EXPECT_EQ(retention().timeUnlockedGiftCard10().sinceReferenceDate, install + 7 * kDay);
    EXPECT_DOUBLE_EQ(timeRemainingToGiftCard10(), 1.75 * kDay);
    EXPECT_TRUE(shouldShowGiftCard5());
    EXPECT_TRUE(shouldShowGiftCard10());

    day(9);  // exactly at its end the 10 card still shows
    EXPECT_TRUE(shouldShowGiftCard10());
    day(9.01);
    // Asking whether to show the card is what expires it: this call stores status 3, and
    // relaunch() finds it saved.
    EXPECT_FALSE(shouldShowGiftCard10());
    EXPECT_EQ(relaunch().giftCard10_status(), 3);
    EXPECT_TRUE(shouldShowGiftCard5());
    day(10.01);
    EXPECT_FALSE(shouldShowGiftCard5());
    EXPECT_EQ(relaunch().giftCard5_status(), 3);
}

TEST_F(GiftCardsTest, AWaitingTenCardBecomesCurrentWhenTheFiveCardIsUsedFirst) {
    record().setGiftCard10_status(1);  // won by completing chapter 4
    day(3.5);
    earnGiftCardsByTime();
    EXPECT_EQ(record().giftCard5_status(), 1);
    EXPECT_EQ(record().giftCard10_status(), 2);  // behind the newer 5 card
    record().setGiftCard5_status(4);
    // Back at 0 the card counts as not earned, so day 7.5 earns it anew. With the 5 card at 4
    // nothing stands before it, and it gets 1 instead of 2.
    record().setGiftCard10_status(0);
    day(7.5);
    earnGiftCardsByTime();
    EXPECT_EQ(record().giftCard10_status(), 1);
}

TEST_F(GiftCardsTest, WhereNoCardMayExistEachIsExpiredAsItIsEarned) {
    group(kABTest_rocketWeapon, 2);
    EXPECT_FALSE(canOfferGiftCard());
    // The status goes from 0 straight to 3. The card is thus settled and is not left at 0 to be
    // earned later.
    day(3.5);
    earnGiftCardsByTime();
    EXPECT_EQ(record().giftCard5_status(), 3);
    day(7.5);
    earnGiftCardsByTime();
    EXPECT_EQ(record().giftCard10_status(), 3);
    EXPECT_FALSE(shouldShowGiftCard5() || shouldShowGiftCard10());
}

TEST_F(GiftCardsTest, OwningTheThreePremiumGunsWithdrawsEveryCardNotUsed) {
    record().setGiftCard10_status(4);
    record().setUnlocked_gauss(true);
    record().setUnlocked_magic(true);
    EXPECT_TRUE(canOfferGiftCard());
    record().setUnlocked_psycho(true);
    // The check also writes: with the third gun owned it sets unused cards to 3 and saves them.
    // Two guns are not enough, and a card at 4 keeps its status.
    EXPECT_FALSE(canOfferGiftCard());
    EXPECT_EQ(relaunch().giftCard5_status(), 3);  // never earned, withdrawn all the same
    EXPECT_EQ(record().giftCard10_status(), 4);
    EXPECT_EQ(timeRemainingToGiftCard5(), -1);
    setJustUnlockedGiftCard10(true);
    EXPECT_TRUE(justUnlockedGiftCard10());
}

// ---- the rocket launcher's offer ------------------------------------------------------------

TEST_F(TimedOffersTest, TheRocketOfferOpensOnceAtFourStarsAndRunsFortyEightHours) {
    installAt(local(1, 6, 2024, 9));
    EXPECT_FALSE(shouldOfferRocketOnTheTop());  // not in its groups
    group(kABTest_NoSoftCurrencyMode, 3);
    group(kABTest_rocketWeapon, 2);
    stars(3);
    EXPECT_FALSE(shouldOfferRocketOnTheTop());
    EXPECT_TRUE(shouldOfferRocketHiddenOnTheBottom());
    EXPECT_FALSE(record().startedOfferingRocket());

    stars(4);
    // The clock has not moved since the install, so the window opens at that very moment.
    const double opened = install;
    EXPECT_TRUE(shouldOfferRocketOnTheTop());  // from the very call that opens the window
    EXPECT_TRUE(relaunch().startedOfferingRocket());
    EXPECT_EQ(UserRetentionManager::init()->timeToFinishOfferRocket().sinceReferenceDate, opened + 2 * kDay);
    EXPECT_FALSE(shouldOfferRocketHiddenOnTheBottom());
    at(opened + 1);
    EXPECT_TRUE(shouldOfferRocketOnTheTop());
    // The end is exclusive: one second before 48 hours the offer shows, at exactly 48 hours it
    // does not.
    at(opened + 2 * kDay - 1);
    EXPECT_TRUE(shouldOfferRocketOnTheTop());
    record().setUnlocked_rocket(true);
    EXPECT_FALSE(shouldOfferRocketOnTheTop());
    // Ownership is taken back so that the refusals that follow can come only from the time.
    record().setUnlocked_rocket(false);
    at(opened + 2 * kDay);
    EXPECT_FALSE(shouldOfferRocketOnTheTop());
    at(opened + 10 * kDay);
    EXPECT_FALSE(shouldOfferRocketOnTheTop());  // the window never opens again
    EXPECT_EQ(retention().timeToFinishOfferRocket().sinceReferenceDate, opened + 2 * kDay);
}

// ---- after a completed chapter --------------------------------------------------------------

TEST_F(TimedOffersTest, TheCrazyOfferRunsStrictlyWithinTwoAndAHalfHoursAfterEachFullWeek) {
    installAt(local(1, 6, 2024, 9));
    // A minute past the seventh day is inside the offer's window, so only the groups can explain
    // this refusal.
    at(install + 7 * kDay + 60);
    EXPECT_FALSE(shouldShowCrazyOffer());  // not in the gun-of-the-week groups
    group(kABTest_NoSoftCurrencyMode, 1);
    group(kABTest_returnRateTest, 7);
    struct Case {
        double after;
        bool shown;
    };
    // Two and a half hours are 9000 seconds, and both ends are excluded: 7 days and 7 days + 9000
    // fail, while + 1 and + 8999 pass. The window returns after weeks two and three, but not after
    // week four.
    const Case cases[] = {
        {3 * kDay, false},         {7 * kDay, false},        {7 * kDay + 1, true},  {7 * kDay + 8999, true},
        {7 * kDay + 9000, false},  {14 * kDay + 100, true},  {21 * kDay + 8999, true}, {28 * kDay + 100, false},
    };
    for (const auto& c : cases) {
        at(install + c.after);
        EXPECT_EQ(shouldShowCrazyOffer(), c.shown) << c.after;
    }
    // This moment passed in the table above, so the refusal is due to the unlocked chapters alone.
    at(install + 14 * kDay + 100);
    record().setShouldUnlockAllChapters(true);
    EXPECT_FALSE(shouldShowCrazyOffer());
}

// An odd status s from 1 to 7 awards part (s + 1) / 2 and moves on to s + 1, so 5 gives part 3 and
// leaves 6. The even value keeps a repeated call from awarding the part twice.
TEST_F(TimedOffersTest, EachOddGunOfTheWeekStatusAwardsItsPart) {
    installAt(local(1, 6, 2024, 9));
    record().setGunOfTheWeek_status(1);
    EXPECT_EQ(awardGunOfTheWeekPart(), 0);  // not in the groups
    group(kABTest_NoSoftCurrencyMode, 1);
    group(kABTest_returnRateTest, 6);
    struct Case {
        int status;
        int part;
        // A pointer to the getter lets each row name the record flag that its part must set.
        bool (RecordsManager::*owned)() const;
    };
    const Case cases[] = {
        {1, 1, &RecordsManager::unlocked_rocket_body},
        {3, 2, &RecordsManager::unlocked_rocket_scope},
        {5, 3, &RecordsManager::unlocked_rocket_amno},
        {7, 4, &RecordsManager::unlocked_rocket_grip},
    };
    for (const auto& c : cases) {
        record().setGunOfTheWeek_status(c.status);
        EXPECT_EQ(awardGunOfTheWeekPart(), c.part);
        EXPECT_EQ(relaunch().gunOfTheWeek_status(), c.status + 1);  // saved
        EXPECT_TRUE((record().*c.owned)());
    }
    EXPECT_TRUE(record().unlocked_rocket());  // the grip completes the gun
    // Nothing is awarded and the status is left alone. The value -3 shows that being odd is not
    // enough; it must also be positive.
    for (int status : {2, 8, -3, 0}) {
        record().setGunOfTheWeek_status(status);
        EXPECT_EQ(awardGunOfTheWeekPart(), 0);
        EXPECT_EQ(record().gunOfTheWeek_status(), status);
    }
}

}  // namespace
}  // namespace qm
