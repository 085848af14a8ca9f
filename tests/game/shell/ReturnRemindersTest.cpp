/*
 * Checks which local notifications are scheduled when the player leaves the game and when they
 * fire. A test sets records, test groups, shop prices and the virtual clock, then calls rebuild(),
 * which fills the shared ScheduledNotifications. The helpers filter that list by text, and the
 * returned ReturnReminders tells which return-day slots were claimed by something other than a
 * mission. Fire dates count seconds since 1970 while Calendar counts from the reference date, so
 * dates taken from Calendar need kReferenceDateOffset added.
 */
#include "game/shell/ReturnReminders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/UserDefaults.h"
#include "game/shell/AppDelegate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/RecordsManager.h"
#include "game/shop/ShopManager.h"
#include "platform/Platform.h"
#include "platform/headless/ScheduledNotifications.h"
#include "support/LogCapture.h"
#include "support/RecordsTestSupport.h"

namespace qm {
namespace {

constexpr double kDay = 86400;
constexpr double kHour = 3600;

// The mission texts in the order the cycle uses them. Reminders are found by comparing whole
// bodies, so a changed character here makes a reminder look missing.
const char* M1 = "A poser is pretending to be Kaldo. Kill the guy dancing Velvet Stomp.";
const char* M2 = "Do you remember Psycho famous shower scene? Check the mission about it!";
const char* M3 = "Now you can go back to Dallas and save President Tarvin!";
const char* M4 = "President Osmark needs your help. Change the History!";
const char* M5 = "What would you do if you could save John Brevan's life? Now you can!";
const char* M6 = "Turn on your night vision and play the amazing missions in the dark!";
const char* kCrazy = "CRAZY OFFER! Complete any chapter in the next 2 hours and UNLOCK ALL LEVELS FOR FREE!";

struct Reminder {
    std::string body;
    double fireDate;  // seconds since 1970
    // Dates are compared as exact doubles, with no tolerance, so an expected date must be computed
    // to the very same value as the scheduled one.
    bool operator==(const Reminder&) const = default;
};
// Lets gtest print the text and date of each reminder when two lists differ.
std::ostream& operator<<(std::ostream& out, const Reminder& r) { return out << "{" << r.body << " @" << r.fireDate << "}"; }

// A fresh install on the headless notifications, in a time zone a few hours off UTC.
class ReturnRemindersTest : public test::RecordsTest {
protected:
    // Set in the constructor because gtest runs it before SetUp(), so the zone is already chosen
    // when the base fixture sets itself up.
    ReturnRemindersTest() { zone = "America/New_York"; }
    void SetUp() override {
        RecordsTest::SetUp();
        record().reset();
        record().setNotifyChristmas(0);  // out of the way, except where a test asks for it
        // Held by the fixture as well as by the platform, so a test can inspect what the reminders
        // scheduled through the platform.
        notifications = std::make_shared<ScheduledNotifications>();
        Platform::shared().notifications = notifications;
        AppDelegate::sharedAppDelegate().setUserRetention(UserRetentionManager::init());
        // Zero point for the reminders counted from the install. Mission reminders count from the
        // departure instead, so the two drift apart as soon as a test advances the clock.
        install = clock->now();
        ShopManager::reset();
    }
    void TearDown() override {
        ShopManager::reset();
        Platform::shared().notifications.reset();
        notifications.reset();
        RecordsTest::TearDown();
    }

    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    static void group(const char* key, int value) { ABTestManagerSniper::sharedABTestManager().setTestForTestKey(key, value); }

    // Each call uses a new ReturnReminders, so no slot survives from an earlier departure. The
    // schedule itself lives in the shared notifications, and the object is returned for its slots.
    ReturnReminders rebuild() {
        ReturnReminders reminders;
        reminders.rebuild();
        return reminders;
    }
    // Keeps the order of the schedule, which is not sorted by date: the crazy offers come back as
    // days 21, 14 and 7.
    std::vector<Reminder> with(const std::string& body) const {
        std::vector<Reminder> out;
        for (const auto& n : notifications->scheduled())
            if (n.body == body) out.push_back({n.body, n.fireDate});
        return out;
    }
    // Walks the schedule outside and the texts inside, so the result follows scheduling order and
    // a wrong mission order fails the comparison. Gift, crazy and other reminders are left out.
    std::vector<Reminder> missionReminders() const {
        std::vector<Reminder> out;
        for (const auto& n : notifications->scheduled())
            for (const char* text : {M1, M2, M3, M4, M5, M6})
                if (n.body == text) out.push_back({n.body, n.fireDate});
        return out;
    }
    // Device now plus whole calendar days, at the same time of day.
    double inDays(int days) const {
        // Calendar days rather than multiples of kDay: when New York changes its clocks within the
        // span, 90 days at the same time of day are an hour more or less than 90 * 86400 seconds.
        return Calendar::addDays(clock->sinceReferenceDate(), days) + kReferenceDateOffset;
    }

    std::shared_ptr<ScheduledNotifications> notifications;
    double install = 0;  // seconds since 1970
};

TEST_F(ReturnRemindersTest, AFreshInstallGetsOneMissionReminderOnEveryReturnDay) {
    rebuild();
    // The seven return slots, 0 to 6, are days 1, 3, 7, 12, 28, 60 and 90. Six missions cannot
    // fill them, so the cycle wraps and M1 appears again on day 90.
    const std::vector<Reminder> expected = {{M1, inDays(1)},  {M2, inDays(3)},  {M3, inDays(7)}, {M4, inDays(12)},
                                            {M5, inDays(28)}, {M6, inDays(60)}, {M1, inDays(90)}};
    EXPECT_EQ(missionReminders(), expected);
    EXPECT_EQ(notifications->scheduled().size(), expected.size());
    EXPECT_EQ(notifications->scheduled()[0].action, "Play");

    // Every departure starts from scratch; the first comes back a day later.
    rebuild();
    EXPECT_EQ(notifications->scheduled().size(), expected.size());
    std::vector<NotificationRequest> delivered;
    notifications->setDeliveryHandler([&](const NotificationRequest& n) { delivered.push_back(n); });
    // One day reaches slot 0 but not slot 1 on day 3, so a second delivery would mean that the
    // earlier rebuild had left its reminders behind.
    advance(kDay);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].body, M1);
}

TEST_F(ReturnRemindersTest, PlayedChaptersGiveWayAndTheCycleStillFillsEverySlot) {
    // Stars in these chapters take M1, M3 and M6 out of the first pass. M2, M4 and M5 fill days 1,
    // 3 and 7, then the cycle starts over with all missions, played or not, from M1 on day 12.
    for (int c : {1, 3, 11}) record().chapters()[size_t(c - 1)]->setNStars(2);
    rebuild();
    std::vector<Reminder> expected = {{M2, inDays(1)},  {M4, inDays(3)},  {M5, inDays(7)}, {M1, inDays(12)},
                                      {M2, inDays(28)}, {M3, inDays(60)}, {M4, inDays(90)}};
    EXPECT_EQ(missionReminders(), expected);

    // With no unplayed mission left the first pass is empty, and the full cycle gives the same
    // list as on a fresh install.
    for (auto& chapter : record().chapters()) chapter->setNStars(3);
    rebuild();
    expected = {{M1, inDays(1)},  {M2, inDays(3)},  {M3, inDays(7)}, {M4, inDays(12)},
                {M5, inDays(28)}, {M6, inDays(60)}, {M1, inDays(90)}};
    EXPECT_EQ(missionReminders(), expected);
}

TEST_F(ReturnRemindersTest, GiftAndCrazySlotsPushTheMissionRemindersLater) {
    group(kABTest_NoSoftCurrencyMode, 1);
    group(kABTest_rocketWeapon, 4);
    group(kABTest_returnRateTest, 6);
    record().setGunOfTheWeek_status(0);  // its reminders would claim slot 0 too
    // The price locale of the products picks the wording of the gift cards: en_US gives amounts in
    // dollars, while the de_DE products of a later test give a text without an amount.
    ShopManager::sharedShopManager().setProducts({StoreProduct{"coins", "", "", 0.99, PriceLocale("en_US")}});
    // Moves the departure away from the install, so a date counted from the wrong one of the two
    // misses by two hours.
    advance(2 * kHour);
    const ReturnReminders reminders = rebuild();
    // Slots 1 and 2 are days 3 and 7, the days of the first gift reminder and the nearest crazy
    // offer. Missions skip them without losing their turn, so M2 moves from day 3 to day 12 and
    // five reminders remain.
    EXPECT_EQ(reminders.giftSlot(), 1);
    EXPECT_EQ(reminders.crazySlot(), 2);
    EXPECT_FALSE(reminders.holidaySlot());

    const std::vector<Reminder> missions = {
        {M1, inDays(1)}, {M2, inDays(12)}, {M3, inDays(28)}, {M4, inDays(60)}, {M5, inDays(90)}};
    EXPECT_EQ(missionReminders(), missions);
    // The four gift-card reminders in dollars, from the install date.
    const std::vector<Reminder> gifts = {
        {"Congratulations! You've just earned a 5 DOLLAR gift card to use in the Gun Shop. Don't let it expire!",
         install + 3 * kDay},
        {"You're wasting MONEY! You have only a couple of hours before your 5 DOLLAR gift card expire!",
         install + 10 * kDay - 6 * kHour}};
    // The expiry warnings come six hours before the end of a card: day 10 for the 5 dollar card,
    // day 9 for the 10 dollar one.
    EXPECT_EQ(with(gifts[0].body), std::vector<Reminder>{gifts[0]});
    EXPECT_EQ(with(gifts[1].body), std::vector<Reminder>{gifts[1]});
    EXPECT_EQ(with("Don't waste MONEY! You have only a couple of hours before your 10 DOLLAR gift card expire!"),
              (std::vector<Reminder>{{"Don't waste MONEY! You have only a couple of hours before your 10 DOLLAR gift card expire!",
                                      install + 9 * kDay - 6 * kHour}}));
    // The crazy offer on days 21, 14 and 7, with its own button.
    const std::vector<Reminder> crazy = {{kCrazy, install + 21 * kDay}, {kCrazy, install + 14 * kDay}, {kCrazy, install + 7 * kDay}};
    EXPECT_EQ(with(kCrazy), crazy);
    for (const auto& n : notifications->scheduled())
        if (n.body == kCrazy) {
            // Ordinary reminders carry "Play", so the button has to be checked apart from text and
            // date.
            EXPECT_EQ(n.action, "Go Crazy");
        }
}

TEST_F(ReturnRemindersTest, CrazySlotsFollowTheDaySinceInstall) {
    group(kABTest_NoSoftCurrencyMode, 1);
    group(kABTest_returnRateTest, 7);
    record().setGunOfTheWeek_status(-1);
    // The slot depends on how far off the next offer is, and the count on how many of days 7, 14
    // and 21 are still ahead. On day 4 the offer is three days away and takes slot 1; on day 6 it
    // is one day away and takes slot 0. On day 8 the one of day 7 is past, leaving two, and day 14
    // is too far off for its distance to match a slot.
    struct Case {
        double day;
        std::optional<int> slot;
        size_t crazy;
    };
    double at = 0;
    for (const Case& c : {Case{0.5, 2, 3}, Case{2, std::nullopt, 3}, Case{4, 1, 3}, Case{6, 0, 3}, Case{8, std::nullopt, 2},
                          Case{22, std::nullopt, 0}}) {
        // Case days count from the install but advance() is relative, so only the difference is
        // added: from day 0.5 to day 2 is 1.5 days.
        advance((c.day - at) * kDay);
        at = c.day;
        const ReturnReminders reminders = rebuild();
        EXPECT_EQ(reminders.crazySlot(), c.slot) << "day " << c.day;
        EXPECT_EQ(with(kCrazy).size(), c.crazy) << "day " << c.day;
    }
}

TEST_F(ReturnRemindersTest, StaleGiftCardRemindersAreNotScheduled) {
    group(kABTest_NoSoftCurrencyMode, 3);
    group(kABTest_rocketWeapon, 5);
    ShopManager::sharedShopManager().setProducts({StoreProduct{"coins", "", "", 0.99, PriceLocale("de_DE")}});
    advance(8 * kDay);  // both cards' first reminders are past; their expiry warnings are not
    rebuild();
    const char* tenExpiring = "Don't waste MONEY! You have only a couple of hours before your double GIFT CARD expire!";
    size_t gift = 0;
    // Adds one for each body containing the capitals. On day 8 the warnings at 8.75 and 9.75 days
    // are still ahead, which makes two; on day 10 both are past.
    for (const auto& n : notifications->scheduled()) gift += n.body.find("GIFT CARD") != std::string::npos;
    EXPECT_EQ(gift, 2u);
    EXPECT_EQ(with(tenExpiring).size(), 1u);
    advance(2 * kDay);
    rebuild();
    gift = 0;
    for (const auto& n : notifications->scheduled()) gift += n.body.find("GIFT CARD") != std::string::npos;
    EXPECT_EQ(gift, 0u);

    // Owning the three premium guns closes both cards for good.
    record().setUnlocked_gauss(true);
    record().setUnlocked_magic(true);
    record().setUnlocked_psycho(true);
    record().setGiftCard10_status(4);
    rebuild();
    // The test sets a status for the 10 card only, so the 3 of the 5 card comes from the rebuild.
    // The 10 card keeps the 4 it already had.
    EXPECT_EQ(relaunch().giftCard5_status(), 3);
    EXPECT_EQ(RecordsManager::sharedRecordsManager().giftCard10_status(), 4);
}

TEST_F(ReturnRemindersTest, TheComingChristmas) {
    struct Case {
        const char* what;
        int day;
        double now;  // seconds since 1970
        std::vector<double> expected;
    };
    // Builds local New York times. 19:00 on 21 December there is already midnight of the 22nd in
    // UTC, so mixing up the zones would show as a wrong date.
    auto local = [](int d, int m, int y, int h, int min = 0) {
        return Calendar::dateFrom({d, m, y}, h, min) + kReferenceDateOffset;
    };
    // The reminder is due at 19:00 on the configured December day. A minute earlier it is still
    // this year's, a minute later it moves to 2027. Day 0 schedules nothing silently, while day 40
    // schedules nothing and logs one line.
    const Case cases[] = {
        {"ahead this year", 21, local(1, 1, 2026, 10), {local(21, 12, 2026, 19)}},
        {"a minute before", 24, local(24, 12, 2026, 18, 59), {local(24, 12, 2026, 19)}},
        {"just past", 24, local(24, 12, 2026, 19, 1), {local(24, 12, 2027, 19)}},
        {"switched off", 0, local(1, 1, 2026, 10), {}},
        {"no December day", 40, local(1, 1, 2026, 10), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record().setNotifyChristmas(c.day);
        record().setNotifyMessage("Merry!");
        // Sets an absolute time, so the cases do not build on each other and may go back in time.
        clock->setWallTime(c.now);
        // Created anew for each case, after the settings are made, so it counts the lines of this
        // rebuild alone.
        test::LogCapture errors;
        rebuild();
        std::vector<double> dates;
        for (const auto& r : with("Merry!")) dates.push_back(r.fireDate);
        EXPECT_EQ(dates, c.expected);
        EXPECT_EQ(errors.lines().size(), c.day > 31 ? 1u : 0u);
    }
}

TEST_F(ReturnRemindersTest, TheRocketOfferStartsItsClockAndWarnsBeforeItEnds) {
    group(kABTest_NoSoftCurrencyMode, 1);
    group(kABTest_rocketWeapon, 3);
    const char* four = "Only 4 hours remaining to get the amazing Rocket Launcher! Check it out now!";
    const char* two = "Only 2 hours remaining to get the amazing Rocket Launcher! Check it out now!";
    rebuild();  // fewer than 4 stars: no offer yet
    EXPECT_FALSE(record().startedOfferingRocket());
    // Three stars and one star in separate chapters reach the total of 4 that starts the offer.
    record().chapters()[0]->setNStars(3);
    record().chapters()[1]->setNStars(1);
    rebuild();
    EXPECT_TRUE(relaunch().startedOfferingRocket());
    // Kept for the rest of the test: the warnings are measured back from this end, and the last
    // check compares it again after more rebuilds.
    const double end = AppDelegate::sharedAppDelegate().userRetention()->timeToFinishOfferRocket().sinceReferenceDate;
    EXPECT_DOUBLE_EQ(end, clock->sinceReferenceDate() + 2 * kDay);
    EXPECT_TRUE(with(four).empty());  // a full 48 hours left

    // Leaves 38 of the 48 hours, and the warning is set for 4 hours before the end.
    advance(10 * kHour);
    rebuild();
    EXPECT_EQ(with(four), (std::vector<Reminder>{{four, end + kReferenceDateOffset - 4 * kHour}}));
    advance(35 * kHour);  // 3 hours left
    rebuild();
    EXPECT_TRUE(with(four).empty());
    EXPECT_EQ(with(two), (std::vector<Reminder>{{two, end + kReferenceDateOffset - 2 * kHour}}));
    // Exactly 2 hours are left now, so the last warning would be due at this very moment and is no
    // longer scheduled.
    advance(kHour);
    rebuild();
    EXPECT_TRUE(with(two).empty());
    // The clock is not started again.
    EXPECT_DOUBLE_EQ(AppDelegate::sharedAppDelegate().userRetention()->timeToFinishOfferRocket().sinceReferenceDate, end);
}

TEST_F(ReturnRemindersTest, GunOfTheWeekHolidayPackAndNewMissions) {
    group(kABTest_NoSoftCurrencyMode, 1);
    group(kABTest_returnRateTest, 6);
    group(kABTest_unlockHolidaysLater, 2);
    group(kABTest_delayAchievements, 4);
    record().setGunOfTheWeek_status(3);  // its day: install + 1
    record().setShouldUnlockAllChapters(true);  // no crazy offer
    const ReturnReminders reminders = rebuild();

    // The offer is fixed to hours of a local day, not to a delay, so its date is built from the
    // day after the install and the hour 9.
    const Calendar::DayMonthYear day = Calendar::dayMonthYear(clock->sinceReferenceDate() + kDay);
    auto at = [&](int hour) { return Calendar::dateFrom(day, hour) + kReferenceDateOffset; };
    EXPECT_EQ(with("ROCKET LAUNCHER OFFER: Complete any chapter today and collect another part for free!"),
              (std::vector<Reminder>{{"ROCKET LAUNCHER OFFER: Complete any chapter today and collect another part for free!", at(9)}}));
    EXPECT_EQ(with("Only a couple of hours remaining to get your Rocket Launcher part. Check it out now!").size(), 1u);
    EXPECT_EQ(reminders.holidaySlot(), 0);

    EXPECT_EQ(with("Holiday Pack unlocked! Come back to check the amazing special missions!"),
              (std::vector<Reminder>{{"Holiday Pack unlocked! Come back to check the amazing special missions!", install + 5 * kDay}}));
    std::vector<double> released;
    for (const auto& r : with("NEW MISSIONS available! Check them out now!")) released.push_back(r.fireDate);
    // New missions are announced 4, 7, 11 and 14 days after the install, independent of the return
    // slots.
    EXPECT_EQ(released, (std::vector<double>{install + 4 * kDay, install + 7 * kDay, install + 11 * kDay, install + 14 * kDay}));

    // Without the gun of the week, the holiday pack claims a slot by how far off it is.
    record().setGunOfTheWeek_status(-3);
    struct Case {
        double day;
        std::optional<int> slot;
    };
    // The pack opens on day 5. From day 1.5 it is 3.5 days off and takes slot 1, from day 3.5 it
    // is 1.5 days off and takes slot 0. Five days ahead, or once it is open, it takes none.
    double now = 0;
    for (const Case& c : {Case{0, std::nullopt}, Case{1.5, 1}, Case{3.5, 0}, Case{5, std::nullopt}}) {
        advance((c.day - now) * kDay);
        now = c.day;
        EXPECT_EQ(rebuild().holidaySlot(), c.slot) << "day " << c.day;
    }
}

TEST_F(ReturnRemindersTest, LeavingTheGameSchedulesTheRemindersThenTheUnlockPromise) {
    group(kABTest_NoSoftCurrencyMode, 1);
    AppDelegate& delegate = AppDelegate::sharedAppDelegate();
    // Same order as a departure: the reminders are rebuilt first and the promise is added after
    // them. All seven mission reminders remain, so the promise takes no return slot.
    delegate.updateLocalNotifications();
    delegate.scheduleUnlockChaptersNotifications();
    EXPECT_EQ(missionReminders().size(), 7u);
    const char* first = "A new chapter has been unlocked for you! Check it out now!!";
    const char* second = "A new chapter has been unlocked for you! Come and check it out!!";
    EXPECT_EQ(with(first), (std::vector<Reminder>{{first, install + kDay}}));
    EXPECT_EQ(with(second), (std::vector<Reminder>{{second, install + 4 * kDay}}));
    // The stored date is that of the first promise, one day ahead. It counts from the reference
    // date, so no offset is added here.
    EXPECT_EQ(UserDefaults::standard().objectForKey(AppDelegate::kUnlockChapterDateKey).asDate().sinceReferenceDate,
              clock->sinceReferenceDate() + kDay);
}

}  // namespace
}  // namespace qm
