/*
 * Checks that scheduled notifications and the badge live on in a file from one run of the game to
 * the next. Most tests play a first run in an inner block, whose end destroys the
 * StoredNotifications, then call relaunch() to replace the main loop with one whose clock is
 * further on, and open the same file again. What fell due in between comes from
 * takeLaunchNotifications(), while what falls due during a run goes to the delivery handler. Time
 * is virtual and moves when a test advances it.
 */
#include "platform/desktop/StoredNotifications.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/RunLoop.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::VirtualTimeTest;

class StoredNotificationsTest : public VirtualTimeTest {
protected:
    std::filesystem::path file() const { return StoredNotifications::defaultFile(); }
    double now() const { return RunLoop::main().clock().now(); }
    // A later run of the game: a fresh main loop whose clock starts `secondsLater` on.
    void relaunch(double secondsLater) {
        // Read before the reset, since now() asks the very loop that is being replaced.
        double wall = now() + secondsLater;
        RunLoop::resetMain(std::make_shared<VirtualClock>(wall));
    }
};

TEST_F(StoredNotificationsTest, SurviveARestartWithEveryField) {
    {
        // The loop does not turn in this block, so the file is written when this object is
        // destroyed at the block's end.
        StoredNotifications notifications(file());
        NotificationRequest n;
        n.fireDate = now() + 3600;
        n.body = "Your energy is full";
        n.action = "Play";
        n.soundName = kDefaultNotificationSoundName;
        n.badge = 2;
        n.userInfo = Value(Value::Dictionary{{"ID", Value("energy")}, {"count", Value(3)}});
        n.repeatInterval = RepeatInterval::Day;
        notifications.schedule(n);
        notifications.setApplicationBadgeNumber(4);
    }
    // 60 s is well short of the 3600 s to the fire date, so the notification is still scheduled
    // and none counts as missed.
    relaunch(60);
    StoredNotifications again(file());
    ASSERT_EQ(again.scheduled().size(), 1u);
    const NotificationRequest n = again.scheduled()[0];
    EXPECT_EQ(n.body, "Your energy is full");
    EXPECT_EQ(n.action, "Play");
    EXPECT_EQ(n.soundName, "default");
    EXPECT_EQ(n.badge, 2);
    EXPECT_EQ(n.userInfo["ID"].asString(), "energy");
    // The number has to come back as an integer, not merely as some number equal to 3.
    EXPECT_TRUE(n.userInfo["count"].isInteger());
    EXPECT_EQ(n.repeatInterval, RepeatInterval::Day);
    EXPECT_EQ(again.applicationBadgeNumber(), 4);
    EXPECT_TRUE(again.takeLaunchNotifications().empty());

    // A new notification does not reuse the identifier of the stored one.
    NotificationRequest other;
    other.fireDate = now() + 10;
    EXPECT_NE(again.schedule(other), n.identifier);
}

TEST_F(StoredNotificationsTest, OneThatFellDueWhileClosedIsReportedOnceAtTheNextLaunch) {
    {
        StoredNotifications notifications(file());
        NotificationRequest soon;
        soon.fireDate = now() + 100;
        soon.body = "Your gun is ready";
        soon.badge = 1;
        notifications.schedule(soon);
        NotificationRequest later = soon;
        // The relaunch 500 s later lies between the two fire dates: the one at 100 s is missed,
        // the one at 100000 s still waits.
        later.fireDate = now() + 100000;
        later.body = "Weekly challenge";
        later.badge = 0;
        notifications.schedule(later);
    }
    relaunch(500);
    {
        StoredNotifications notifications(file());
        std::vector<NotificationRequest> delivered;
        notifications.setDeliveryHandler([&](const NotificationRequest& n) { delivered.push_back(n); });
        auto missed = notifications.takeLaunchNotifications();
        ASSERT_EQ(missed.size(), 1u);
        EXPECT_EQ(missed[0].body, "Your gun is ready");
        // The missed notification carried badge 1, which is now the application's; the waiting
        // one's 0 has not been applied.
        EXPECT_EQ(notifications.applicationBadgeNumber(), 1);
        // Taking the missed ones empties the list, so a second call finds none.
        EXPECT_TRUE(notifications.takeLaunchNotifications().empty());
        ASSERT_EQ(notifications.scheduled().size(), 1u);
        EXPECT_EQ(notifications.scheduled()[0].body, "Weekly challenge");
        // Turns the loop with the handler in place, so a delivery queued by mistake would show up.
        RunLoop::main().advance(10);
        EXPECT_TRUE(delivered.empty());  // reported, not delivered again
    }
    // The report must be gone from the file as well, or this third run would repeat it.
    relaunch(10);
    StoredNotifications third(file());
    EXPECT_TRUE(third.takeLaunchNotifications().empty());
}

TEST_F(StoredNotificationsTest, DueWhileRunningIsDeliveredAndForgotten) {
    {
        StoredNotifications notifications(file());
        std::vector<std::string> bodies;
        notifications.setDeliveryHandler([&](const NotificationRequest& n) { bodies.push_back(n.body); });
        NotificationRequest n;
        n.fireDate = now() + 30;
        n.body = "Offer ends soon";
        notifications.schedule(n);
        // Passes the fire date at 30 s by one second.
        RunLoop::main().advance(31);
        EXPECT_EQ(bodies, (std::vector<std::string>{"Offer ends soon"}));
    }
    // Long after the fire date: a copy left in the file would now be reported as missed.
    relaunch(1000);
    StoredNotifications again(file());
    EXPECT_TRUE(again.scheduled().empty());
    EXPECT_TRUE(again.takeLaunchNotifications().empty());
}

TEST_F(StoredNotificationsTest, CorruptFileIsMovedAsideAndStartsEmpty) {
    // The test writes the file itself, so the folder has to exist first.
    std::filesystem::create_directories(file().parent_path());
    // JSON that breaks off in the middle of an entry.
    std::ofstream(file()) << "{\"scheduled\": [ {\"identifier\": ";
    std::vector<std::string> errors;
    int sink = Log::addSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    // The constructor reads the file, so the log sink has to be added before this line and can go
    // right after it.
    StoredNotifications notifications(file());
    Log::removeSink(sink);
    EXPECT_TRUE(notifications.scheduled().empty());
    EXPECT_FALSE(errors.empty());
    bool movedAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(file().parent_path()))
        if (entry.path().filename().string().starts_with("notifications.json.corrupt")) movedAside = true;
    EXPECT_TRUE(movedAside);
}

// A burst of changes (the return reminders rebuilt) writes the file once, when
// the main loop turns, or when the notifications go.
TEST_F(StoredNotificationsTest, ABurstOfChangesIsWrittenOnceTheLoopTurns) {
    // Starts without a file, so that its existence below tells whether a write has happened.
    std::filesystem::remove(file());
    {
        StoredNotifications notifications(file());
        for (int i = 0; i < 5; ++i) {
            NotificationRequest n;
            // One to five hours ahead, so none falls due during the test.
            n.fireDate = now() + 3600 * (i + 1);
            n.body = "Reminder " + std::to_string(i);
            notifications.schedule(n);
        }
        EXPECT_FALSE(std::filesystem::exists(file()));
        RunLoop::main().runPending();
        ASSERT_TRUE(std::filesystem::exists(file()));
        EXPECT_EQ(StoredNotifications(file()).scheduled().size(), 5u);
        // The loop does not turn again, so the emptied list reaches the file when the object goes
        // at the end of the block.
        notifications.cancelAll();
    }
    EXPECT_TRUE(StoredNotifications(file()).scheduled().empty());
}

}  // namespace
}  // namespace qm
