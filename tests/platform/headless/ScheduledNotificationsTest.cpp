/*
 * Drives the notification scheduler on virtual time: tests schedule requests, advance the main run
 * loop and compare what the delivery handler collected. The handler set by the fixture appends to
 * one list, so both the order and the number of deliveries can be read afterwards. Cancelling,
 * replacing, repeating, scheduling from inside the handler and a jump of the wall clock are
 * covered this way. The last test needs no fixture and checks the date arithmetic directly.
 */
#include "platform/headless/ScheduledNotifications.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Clock.h"
#include "core/RunLoop.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::VirtualTimeTest;

class ScheduledNotificationsTest : public VirtualTimeTest {
protected:
    std::unique_ptr<ScheduledNotifications> notifications;
    std::vector<NotificationRequest> delivered;

    void SetUp() override {
        VirtualTimeTest::SetUp();
        notifications = std::make_unique<ScheduledNotifications>();
        // The handler captures the fixture, so the scheduler must not outlive it; TearDown resets
        // it while the list still exists.
        notifications->setDeliveryHandler([this](const NotificationRequest& n) { delivered.push_back(n); });
    }
    void TearDown() override {
        // Reverse of SetUp: the scheduler goes before the base class takes down what it was built
        // on.
        notifications.reset();
        VirtualTimeTest::TearDown();
    }
    double now() const { return RunLoop::main().clock().now(); }
    std::string scheduleIn(double seconds, std::string body, RepeatInterval repeat = RepeatInterval::None) {
        NotificationRequest n;
        // Dates are absolute seconds on the run loop's clock, so a negative offset gives a date
        // already past.
        n.fireDate = now() + seconds;
        n.body = std::move(body);
        n.repeatInterval = repeat;
        return notifications->schedule(std::move(n));
    }
    std::vector<std::string> deliveredBodies() const {
        std::vector<std::string> bodies;
        for (const auto& n : delivered) bodies.push_back(n.body);
        return bodies;
    }
};

TEST_F(ScheduledNotificationsTest, FiresAtItsDateOnTheVirtualClock) {
    NotificationRequest n;
    n.fireDate = now() + 100;  // beyond the timer's longest sleep: it wakes once before
    n.body = "Come back!";
    n.action = "Play";
    n.badge = 1;
    n.userInfo = Value(Value::Dictionary{{"ID", Value("reminder")}});
    notifications->schedule(n);

    // The first step stops a hundredth short of the date and the second ends a hundredth after it,
    // so a delivery that is early or late by more than that fails the test.
    RunLoop::main().advance(99.99);
    EXPECT_TRUE(delivered.empty());
    RunLoop::main().advance(0.02);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].body, "Come back!");
    EXPECT_EQ(delivered[0].action, "Play");
    EXPECT_EQ(delivered[0].userInfo["ID"].asString(), "reminder");
    EXPECT_TRUE(notifications->scheduled().empty());

    RunLoop::main().advance(100);
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(ScheduledNotificationsTest, CancelledOnesNeverFire) {
    std::string first = scheduleIn(5, "first");
    scheduleIn(6, "second");
    std::string third = scheduleIn(7, "third");
    EXPECT_TRUE(notifications->cancel(first));
    // The first cancel removed the entry, so its identifier is now as unknown as one that was
    // never issued.
    EXPECT_FALSE(notifications->cancel(first));
    EXPECT_FALSE(notifications->cancel("no such"));
    // At 6.5 seconds only the request due at 6 has fired. The third is due at 7 and can still be
    // cancelled.
    RunLoop::main().advance(6.5);
    EXPECT_TRUE(notifications->cancel(third));
    RunLoop::main().advance(10);
    EXPECT_EQ(deliveredBodies(), (std::vector<std::string>{"second"}));

    scheduleIn(1, "a");
    scheduleIn(2, "b");
    notifications->cancelAll();
    RunLoop::main().advance(10);
    EXPECT_EQ(deliveredBodies(), (std::vector<std::string>{"second"}));
}

TEST_F(ScheduledNotificationsTest, DeliversInFireOrderAndListsInScheduleOrder) {
    scheduleIn(30, "late");
    scheduleIn(10, "early");
    scheduleIn(-5, "past");  // a date already gone fires at the next check
    ASSERT_EQ(notifications->scheduled().size(), 3u);
    EXPECT_EQ(notifications->scheduled()[0].body, "late");

    // Zero seconds are enough for the overdue request; the others wait for their dates at 10 and
    // 30, whatever order they were scheduled in.
    RunLoop::main().advance(0);
    EXPECT_EQ(deliveredBodies(), (std::vector<std::string>{"past"}));
    RunLoop::main().advance(60);
    EXPECT_EQ(deliveredBodies(), (std::vector<std::string>{"past", "early", "late"}));
}

TEST_F(ScheduledNotificationsTest, SameIdentifierReplaces) {
    NotificationRequest n;
    n.identifier = "energy";
    n.fireDate = now() + 10;
    n.body = "old";
    notifications->schedule(n);
    // The identifier is unchanged, so this request takes the place of the first. At 15 seconds the
    // old date of 10 has passed without a delivery, and at 25 the new date of 20 has produced one.
    n.fireDate = now() + 20;
    n.body = "new";
    EXPECT_EQ(notifications->schedule(n), "energy");
    ASSERT_EQ(notifications->scheduled().size(), 1u);
    RunLoop::main().advance(15);
    EXPECT_TRUE(delivered.empty());
    RunLoop::main().advance(10);
    EXPECT_EQ(deliveredBodies(), (std::vector<std::string>{"new"}));
}

TEST_F(ScheduledNotificationsTest, RepeatingOnesFireEachIntervalAndStayScheduled) {
    scheduleIn(60, "hourly", RepeatInterval::Hour);
    // Firings fall 60, 3660, 7260 and 10860 seconds after the start and the clock stops at 10861,
    // hence four deliveries from a single advance and a next date still ahead.
    RunLoop::main().advance(60 + 3 * 3600 + 1);
    EXPECT_EQ(delivered.size(), 4u);
    ASSERT_EQ(notifications->scheduled().size(), 1u);
    EXPECT_GT(notifications->scheduled()[0].fireDate, now());
}

TEST_F(ScheduledNotificationsTest, HandlerMayScheduleAnother) {
    // Takes the place of the fixture's handler, so it has to record deliveries itself. The
    // scheduler must cope with its list growing while it delivers: the second request, made when
    // the first fires at 1, comes due within the same advance.
    notifications->setDeliveryHandler([this](const NotificationRequest& n) {
        delivered.push_back(n);
        if (n.body == "one") scheduleIn(5, "two");
    });
    scheduleIn(1, "one");
    RunLoop::main().advance(10);
    EXPECT_EQ(deliveredBodies(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(ScheduledNotificationsTest, NoticesAWallClockThatJumpsAhead) {
    auto* clock = dynamic_cast<VirtualClock*>(&RunLoop::main().clock());
    ASSERT_TRUE(clock);
    scheduleIn(86400, "tomorrow");
    // Only the wall time moves here. A timer sleeping out the original 86400 seconds would miss
    // it, so the scheduler has to look at the clock again within the 61 seconds that follow.
    clock->setWallTime(now() + 86400);
    RunLoop::main().advance(61);
    EXPECT_EQ(deliveredBodies(), (std::vector<std::string>{"tomorrow"}));
}

TEST(ScheduledNotificationsDates, NextFireDateSteps) {
    const double start = 1000000;
    struct Case {
        RepeatInterval interval;
        double after;
        double expected;
    };
    // A repeating date moves in whole steps to the first one strictly later than the given time:
    // 125 seconds on, the minutes at 60 and 120 are gone and 180 is next, and a time exactly on a
    // step yields the following one. A time before the start yields the start itself. Without a
    // repeat the start comes back even when it has passed.
    for (Case c : {Case{RepeatInterval::None, start + 10, start}, Case{RepeatInterval::Minute, start, start + 60},
                   Case{RepeatInterval::Minute, start + 125, start + 180},
                   Case{RepeatInterval::Day, start + 86400, start + 2 * 86400},
                   Case{RepeatInterval::Week, start + 1, start + 7 * 86400},
                   Case{RepeatInterval::Day, start - 1, start}}) {
        SCOPED_TRACE(repeatIntervalName(c.interval));
        EXPECT_DOUBLE_EQ(ScheduledNotifications::nextFireDate(start, c.interval, c.after), c.expected);
    }
    // Calendar months and years keep the time of day and fall after the given date.
    double monthly = ScheduledNotifications::nextFireDate(start, RepeatInterval::Month, start + 40 * 86400);
    EXPECT_GT(monthly, start + 40 * 86400);
    // The step wanted is the second, since one month is at most 31 days and 40 have gone. Two
    // months span at most 62 days, which leaves a day to spare.
    EXPECT_LT(monthly, start + 63 * 86400);
    double yearly = ScheduledNotifications::nextFireDate(start, RepeatInterval::Year, start);
    // A year has 365 or 366 days; the hour on either side leaves room for a change of the local
    // time offset.
    EXPECT_GE(yearly, start + 365 * 86400 - 3600);
    EXPECT_LE(yearly, start + 366 * 86400 + 3600);
}

}  // namespace
}  // namespace qm
