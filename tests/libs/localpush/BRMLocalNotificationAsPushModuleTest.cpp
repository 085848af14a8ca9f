/*
 * Drives the module that turns configured entries into local notifications, and the date rules of
 * BRMLocalNotification, against a headless app on a virtual clock. Entries go in through
 * setValuesFromKey; resigning active hands those still ahead to the notification centre, and
 * becoming active clears it. The fixture sets New York as the local zone, so a date wrongly read
 * as local instead of GMT would be off by five hours in winter.
 */
#include "libs/localpush/BRMLocalNotificationAsPushModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/Json.h"
#include "libs/localpush/BRMLocalNotification.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/ScheduledNotifications.h"
#include "support/LocalTimeZone.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

constexpr double k2030Jan02 = 1893553445;  // 2030-01-02 03:04:05 GMT

using test::LocalTimeZone;

// Seconds since 1970 of a local calendar time.
double localTime(int year, int month, int day, int hour, int minute, int second) {
    // std::tm counts years from 1900 and months from 0. The -1 in tm_isdst lets mktime work out
    // whether daylight saving applies; a fixed 0 would shift summer dates by an hour.
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return double(std::mktime(&parts));
}

// The zone is a member and thus set before SetUp runs, which matters because SetUp already calls
// localTime.
class BRMLocalNotificationAsPushModuleTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        // Noon in New York on 31 December 2029 is 17:00 GMT, so the entries dated January 2030 lie
        // ahead and those of early December 2029 lie behind.
        clock->setWallTime(localTime(2029, 12, 31, 12, 0, 0));
        Platform platform;
        platform.app = app;
        platform.notifications = notifications;
        // The platform must be in place before the module is created, so that the module works
        // with this test's app and notifications.
        Platform::install(platform);
        module = std::make_shared<BRMLocalNotificationAsPushModule>();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the module goes while the platform it works
        // with is still installed.
        module.reset();
        Platform::reset();
        notifications.reset();
        VirtualTimeTest::TearDown();
    }

    // A null argument leaves its key out altogether, which is a different case from an empty
    // string stored under the key.
    static Value entry(const char* message, const char* date, const char* button = nullptr) {
        Value v = Value::dictionary();
        if (message) v.set("message", Value(message));
        if (date) v.set("date", Value(date));
        if (button) v.set("buttonMessage", Value(button));
        return v;
    }

    LocalTimeZone zone{"America/New_York"};
    std::shared_ptr<HeadlessApp> app = std::make_shared<HeadlessApp>();
    std::shared_ptr<ScheduledNotifications> notifications = std::make_shared<ScheduledNotifications>();
    std::shared_ptr<BRMLocalNotificationAsPushModule> module;
};

TEST_F(BRMLocalNotificationAsPushModuleTest, EntryReadInGmtWithPlayAsDefaultButton) {
    // A single dictionary is accepted as well as an array of them.
    module->setValuesFromKey(entry("Come back!", "2030/01/02 03:04:05"), "LocalNotification");
    ASSERT_EQ(module->localNotificationsToSchedule().size(), 1u);
    const auto& unit = module->localNotificationsToSchedule()[0];
    EXPECT_EQ(unit.message(), "Come back!");
    EXPECT_EQ(unit.buttonMessage(), "Play");
    EXPECT_DOUBLE_EQ(unit.dateToSend(), k2030Jan02);
}

TEST_F(BRMLocalNotificationAsPushModuleTest, EntriesThatAreDroppedOrMerged) {
    Value list = Value::array();
    list.push(entry("same", "2030/01/02 03:04:05"));
    list.push(entry("same", "2030/01/02 03:04:10"));  // 5 s apart: the same message
    // This entry is 10 s after the first but just 5 s after the second. It survives because the
    // second was itself dropped, so the distance is measured to entries that were kept.
    list.push(entry("same", "2030/01/02 03:04:15"));  // 10 s apart: another one
    list.push(entry("dashes", "2030-01-02 03:04:05"));
    list.push(entry("no date", nullptr));
    list.push(entry(nullptr, "2030/01/02 03:04:05"));
    list.push(entry("", "2030/01/02 03:04:05"));
    // Calendar arithmetic such as mktime's would quietly turn 30 February into 2 March; the entry
    // has to be dropped instead.
    list.push(entry("bad day", "2030/02/30 03:04:05"));
    list.push(entry("trailing", "2030/01/02 03:04:05 GMT"));
    list.push(Value("not an object"));
    Value numberDate = entry("number date", nullptr);
    // The right moment, but given as a number: a date counts only as text in the expected form.
    numberDate.set("date", Value(1893553445));
    list.push(numberDate);
    list.push(entry("own button", "2030/01/03 00:00:00", "Open"));
    module->setValuesFromKey(list, "LocalNotification");
    const auto& units = module->localNotificationsToSchedule();
    // What remains is "same" at :05, "same" at :15 and "own button".
    ASSERT_EQ(units.size(), 3u);
    EXPECT_DOUBLE_EQ(units[0].dateToSend(), k2030Jan02);
    EXPECT_DOUBLE_EQ(units[1].dateToSend(), k2030Jan02 + 10);
    EXPECT_EQ(units[2].buttonMessage(), "Open");
}

TEST_F(BRMLocalNotificationAsPushModuleTest, ValueOfAnotherKindEmptiesTheList) {
    // The list is filled first, so that finding it empty shows the earlier entry was discarded
    // rather than kept.
    module->setValuesFromKey(entry("one", "2030/01/02 03:04:05"), "LocalNotification");
    for (const Value& other : {Value("text"), Value(5)}) {
        module->setValuesFromKey(other, "LocalNotification");
        EXPECT_TRUE(module->localNotificationsToSchedule().empty());
    }
}

TEST_F(BRMLocalNotificationAsPushModuleTest, ScheduledOnResignAndClearedOnBecomingActive) {
    Value list = Value::array();
    list.push(entry("future", "2030/01/02 03:04:05"));
    list.push(entry("past", "2029/12/01 00:00:00"));
    module->setValuesFromKey(list, "LocalNotification");
    NotificationRequest reminder;
    reminder.fireDate = clock->now() + 3600;
    reminder.body = "Your offer ends";
    // Put straight into the notification centre, bypassing the module, to stand for a notification
    // from elsewhere in the game.
    notifications->schedule(reminder);

    app->send(AppEvent::WillResignActive);
    auto scheduled = notifications->scheduled();
    // The reminder and "future" make two; "past" was due on 1 December and is left out.
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[1].body, "future");
    EXPECT_EQ(scheduled[1].action, "Play");
    EXPECT_EQ(scheduled[1].badge, 1);
    EXPECT_DOUBLE_EQ(scheduled[1].fireDate, k2030Jan02);

    // A badge other than zero is needed here for the reset to be visible.
    notifications->setApplicationBadgeNumber(3);
    app->send(AppEvent::BecameActive);
    EXPECT_TRUE(notifications->scheduled().empty());  // the game's own reminders go too
    EXPECT_EQ(notifications->applicationBadgeNumber(), 0);

    // Nothing is dropped: going to the background again re-schedules whatever is
    // not yet due.
    clock->setWallTime(k2030Jan02 - 60);
    app->send(AppEvent::WillResignActive);
    ASSERT_EQ(notifications->scheduled().size(), 1u);
    std::vector<std::string> delivered;
    notifications->setDeliveryHandler([&](const NotificationRequest& n) { delivered.push_back(n.body); });
    // The clock stands 60 s before the date: 59 s on, nothing is due yet, and 2 s more take it one
    // second past.
    advance(59);
    EXPECT_TRUE(delivered.empty());
    advance(2);
    EXPECT_EQ(delivered, (std::vector<std::string>{"future"}));

    // Once its date has passed it is not scheduled again.
    app->send(AppEvent::BecameActive);
    app->send(AppEvent::WillResignActive);
    EXPECT_TRUE(notifications->scheduled().empty());
}

TEST_F(BRMLocalNotificationAsPushModuleTest, GoneModuleNoLongerListens) {
    module->setValuesFromKey(entry("future", "2030/01/02 03:04:05"), "LocalNotification");
    // This drops the last owner. The entry is still in the future, so a module that went on
    // listening would schedule it.
    module.reset();
    app->send(AppEvent::WillResignActive);
    EXPECT_TRUE(notifications->scheduled().empty());
}

// Fire dates are held between 9:00 and 21:00, with 21:00 itself already outside. Only day and hour
// move, while minutes and seconds stay: 22:15:30 on the 1st becomes 9:15:30 on the 2nd, and 7:40
// becomes 9:40 the same day.
TEST_F(BRMLocalNotificationAsPushModuleTest, DayTimeRule) {
    struct Case {
        int hour, minute, second;
        int day, expectedHour;
    } cases[] = {
        {22, 15, 30, 2, 9}, {7, 40, 0, 1, 9}, {20, 59, 59, 1, 20}, {21, 0, 0, 2, 9}, {8, 59, 0, 1, 9}, {9, 0, 0, 1, 9},
    };
    for (const auto& c : cases) {
        double date = localTime(2030, 3, 1, c.hour, c.minute, c.second);
        EXPECT_DOUBLE_EQ(BRMLocalNotification::dayTimeFireDate(date),
                         localTime(2030, 3, c.day, c.expectedHour, c.minute, c.second))
            << c.hour << ":" << c.minute;
    }
}

TEST_F(BRMLocalNotificationAsPushModuleTest, InDaysAtRespectDay) {
    // Minutes and seconds are taken from now. With the day respected, hour 23 is pulled back to 20
    // and hour 5 raised to 9, unlike dayTimeFireDate, which moves a late hour to the next morning.
    // Zero days still lands on the following day, 2 March. Without the flag hour 5 stands.
    double now = localTime(2030, 3, 1, 14, 25, 10);
    EXPECT_DOUBLE_EQ(BRMLocalNotification::fireDateInDaysAtRespectDay(now, 0, 23, true),
                     localTime(2030, 3, 2, 20, 25, 10));
    EXPECT_DOUBLE_EQ(BRMLocalNotification::fireDateInDaysAtRespectDay(now, 3, 5, true),
                     localTime(2030, 3, 4, 9, 25, 10));
    EXPECT_DOUBLE_EQ(BRMLocalNotification::fireDateInDaysAtRespectDay(now, 2, 5, false),
                     localTime(2030, 3, 3, 5, 25, 10));
}

TEST_F(BRMLocalNotificationAsPushModuleTest, BadgeOnlyNotification) {
    BRMLocalNotification::sendBadgeNumberInHours(4, 2);
    auto scheduled = notifications->scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    // Two hours are 7200 s, and the date is set 5 s beyond that.
    EXPECT_DOUBLE_EQ(scheduled[0].fireDate, clock->now() + 7205);
    EXPECT_EQ(scheduled[0].badge, 4);
    EXPECT_TRUE(scheduled[0].body.empty());
    int delivered = 0;
    // Summing the badges shows in one number that a single notification arrived and that it
    // carried 4.
    notifications->setDeliveryHandler([&](const NotificationRequest& n) { delivered += n.badge; });
    advance(7204);
    EXPECT_EQ(delivered, 0);
    advance(2);
    EXPECT_EQ(delivered, 4);
}

}  // namespace
}  // namespace qm
