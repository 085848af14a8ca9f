/*
 * Schedules reminders through the game's helpers and reads back what the headless notification
 * service holds. The fixture fixes the time zone and controls the wall clock, so each expected
 * fire date can be written as a local time. Covered are plain delays, whole days ahead, shifts out
 * of the night, fixed calendar days, the badge and reminders replaced by identifier. Cases that
 * share a test cancel everything first, because scheduled reminders pile up in the one service.
 */
#include "game/support/LocalNotification.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "game/support/LocalNotificationManager.h"
#include "platform/Platform.h"
#include "platform/headless/ScheduledNotifications.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Headless notifications on the virtual clock, in a time zone with daylight saving.
class LocalNotificationTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        Calendar::setTimeZone("Europe/Lisbon");
        notifications = std::make_shared<ScheduledNotifications>();
        // The platform and the fixture share one object, so what the helpers schedule through the
        // platform is what the tests inspect.
        Platform::shared().notifications = notifications;
    }
    void TearDown() override {
        // The platform is global, so its reference has to go too, or the service would live on
        // into later tests.
        Platform::shared().notifications.reset();
        notifications.reset();
        Calendar::setTimeZone("");
        VirtualTimeTest::TearDown();
    }

    // Puts the device clock at a local time (seconds since 1970 are what notifications hold).
    void setLocalTime(int day, int month, int year, int hour, int minute, int second = 0) {
        clock->setWallTime(local(day, month, year, hour, minute, second));
    }
    static double local(int day, int month, int year, int hour, int minute = 0, int second = 0) {
        // The calendar counts from its own reference date while fire dates count from 1970, so the
        // offset between the two is added.
        return Calendar::dateFrom({day, month, year}, hour, minute, second) + kReferenceDateOffset;
    }
    std::vector<double> fireDates() const {
        std::vector<double> dates;
        for (const auto& n : notifications->scheduled()) dates.push_back(n.fireDate);
        return dates;
    }

    std::shared_ptr<ScheduledNotifications> notifications;
};

TEST_F(LocalNotificationTest, ARemindersFieldsAndItsDelivery) {
    std::vector<NotificationRequest> delivered;
    notifications->setDeliveryHandler([&](const NotificationRequest& n) { delivered.push_back(n); });
    LocalNotification::sendNotificationButtonAfterTime("Come back", "Play", 3600);
    ASSERT_EQ(notifications->scheduled().size(), 1u);
    const NotificationRequest n = notifications->scheduled()[0];
    EXPECT_EQ(n.body, "Come back");
    EXPECT_EQ(n.action, "Play");
    EXPECT_EQ(n.badge, 1);
    EXPECT_DOUBLE_EQ(n.fireDate, clock->now() + 3600);
    advance(3599);
    // One second early nothing has been delivered. The reminder goes out when the clock reaches
    // exactly 3600 s.
    EXPECT_TRUE(delivered.empty());
    advance(1);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].body, "Come back");
}

TEST_F(LocalNotificationTest, DaysAheadKeepTheTimeOfDayAcrossDaylightSaving) {
    setLocalTime(27, 3, 2026, 14, 30);  // Lisbon moves its clocks forward on the 29th
    struct Case {
        int days;
        double expected;
    };
    // Zero and negative days count as one day ahead. The last case crosses the clock change, so
    // three calendar days last only 71 hours; adding 3 * 86400 seconds would land at 15:30 instead
    // of 14:30.
    const Case cases[] = {{0, local(28, 3, 2026, 14, 30)},
                          {-3, local(28, 3, 2026, 14, 30)},
                          {1, local(28, 3, 2026, 14, 30)},
                          {3, local(30, 3, 2026, 14, 30)}};
    for (const auto& c : cases) {
        notifications->cancelAll();
        LocalNotification::sendNotificationButtonInDays("x", "Play", c.days);
        EXPECT_EQ(fireDates(), std::vector<double>{c.expected}) << c.days << " days";
    }
}

TEST_F(LocalNotificationTest, DaytimeRemindersMoveOutOfTheNight) {
    struct Case {
        int hour, minute;
        double expected;
    };
    // Late evening moves to the next morning and early morning to a later hour of the same day,
    // both keeping the minutes: 21:30 becomes 9:30 on the 11th, and 8:15 becomes 9:15 on the 10th.
    // At 20:59 the time still counts as day and stays.
    const Case cases[] = {{21, 30, local(11, 6, 2026, 9, 30)},
                          {8, 15, local(10, 6, 2026, 9, 15)},
                          {12, 0, local(10, 6, 2026, 12, 0)},
                          {20, 59, local(10, 6, 2026, 20, 59)}};
    for (const auto& c : cases) {
        notifications->cancelAll();
        setLocalTime(10, 6, 2026, c.hour, c.minute);
        // With a delay of 0 the time to be judged is the clock's own, so each case tests just the
        // shift.
        LocalNotification::sendNotificationDuringDayTimeButtonAfterTime("x", "Play", 0);
        EXPECT_EQ(fireDates(), std::vector<double>{c.expected}) << c.hour << ":" << c.minute;
    }
}

TEST_F(LocalNotificationTest, CalendarDayRemindersOnlyWhenStillAheadToTheMinute) {
    struct Case {
        int hour, minute, second;
        std::vector<double> expected;
    };
    const double seven = local(24, 12, 2026, 19);
    // The reminder is due at 19:00 and the comparison ignores seconds: 18:59:30 is still a minute
    // ahead and schedules, while 19:00:10 is in the same minute and does not. A reminder that is
    // not ahead is dropped, not moved to another day.
    const Case cases[] = {{18, 58, 59, {seven}}, {18, 59, 30, {seven}}, {19, 0, 10, {}}, {23, 0, 0, {}}};
    for (const auto& c : cases) {
        notifications->cancelAll();
        setLocalTime(24, 12, 2026, c.hour, c.minute, c.second);
        LocalNotification::sendNotificationDuringDayTimeButtonOnDayMonthYear("x", "Play", 24, 12, 2026);
        EXPECT_EQ(fireDates(), c.expected) << c.hour << ":" << c.minute << ":" << c.second;
    }
    notifications->cancelAll();
    setLocalTime(24, 12, 2026, 10, 0);
    LocalNotification::sendAnniversaryNotificationsMessage2ButtonOnDayMonthYear("morning", "evening", "Play", 24, 12,
                                                                                2026);
    // At 10:00 on the day itself only the second message is scheduled, for 20:00. The first one is
    // left out and not sent late.
    EXPECT_EQ(fireDates(), std::vector<double>{local(24, 12, 2026, 20)});
    EXPECT_EQ(notifications->scheduled()[0].body, "evening");
}

TEST_F(LocalNotificationTest, ClearingCancelsEverythingAndTheBadge) {
    LocalNotification::sendBadgeNumberInHours(4, 2);
    ASSERT_EQ(notifications->scheduled().size(), 1u);
    EXPECT_EQ(notifications->scheduled()[0].badge, 4);
    EXPECT_TRUE(notifications->scheduled()[0].body.empty());
    // Two hours are 7200 s, and the helper adds 5 more.
    EXPECT_DOUBLE_EQ(notifications->scheduled()[0].fireDate, clock->now() + 7205);
    // A badge already showing is separate from the scheduled ones, so it is set here to prove that
    // clearing resets it as well.
    notifications->setApplicationBadgeNumber(3);
    LocalNotification::clearAllNotifications();
    EXPECT_TRUE(notifications->scheduled().empty());
    EXPECT_EQ(notifications->applicationBadgeNumber(), 0);
}

TEST_F(LocalNotificationTest, OneNotificationPerIdentifier) {
    const double at = clock->now() + 600;
    LocalNotificationManager::setLocalNotificationAtDateWithMessageAndID(at, "Gear ready", "upgrade");
    // The same identifier replaces the earlier reminder with its text and its date, so
    // rescheduling needs no cancel first.
    LocalNotificationManager::setLocalNotificationAtDateWithMessageAndID(at + 60, "Gear ready!", "upgrade");
    ASSERT_EQ(notifications->scheduled().size(), 1u);
    const NotificationRequest n = notifications->scheduled()[0];
    EXPECT_EQ(n.body, "Gear ready!");
    EXPECT_DOUBLE_EQ(n.fireDate, at + 60);
    EXPECT_EQ(n.soundName, kDefaultNotificationSoundName);
    EXPECT_EQ(n.userInfo["ID"].asString(), "upgrade");
    EXPECT_EQ(n.badge, 0);
    EXPECT_TRUE(n.action.empty());

    // Two with the same identifier (scheduled by someone else): cancelling takes only the first.
    NotificationRequest twin = n;
    // The twin keeps the ID in its userInfo but gives up the request's own identifier, so it joins
    // the list beside the first instead of taking its place.
    twin.identifier.clear();
    twin.body = "twin";
    notifications->schedule(twin);
    LocalNotificationManager::cancelLocalNotification("upgrade");
    ASSERT_EQ(notifications->scheduled().size(), 1u);
    EXPECT_EQ(notifications->scheduled()[0].body, "twin");
    // An identifier that matches nothing leaves the list as it is.
    LocalNotificationManager::cancelLocalNotification("other");
    EXPECT_EQ(notifications->scheduled().size(), 1u);
}

}  // namespace
}  // namespace qm
