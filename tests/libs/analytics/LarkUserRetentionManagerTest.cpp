/*
 * Follows a user from the first run through later returns and checks which OneTime_ReturnRate
 * events go out. A run tells the manager whether the user is new, and a later run then reports the
 * entry with the list of return days. The first run's event waits on the open-session queue of
 * LarkAnalyticsSession, so a test must resume that queue and settle before expecting it. Time
 * comes from the fixture's clock, which lets a return after weeks be played at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UserDefaults.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "libs/analytics/LarkUserRetentionManager.h"
#include "support/AnalyticsTest.h"

namespace qm {
namespace {

constexpr double kHour = 3600, kDay = 86400;

class LarkUserRetentionManagerTest : public test::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        GameAnalytics::setListener([this](const std::string& name, const Value& parameters) {
            names.push_back(name);
            lastParameters = parameters;
        });
    }
    LarkUserRetentionManager& manager() { return LarkUserRetentionManager::sharedInstance(); }
    // Plays the first run to its end. Without the resume the queued work would stay held back and
    // settle() would have nothing to deliver.
    void firstRun(bool newUser) {
        manager().setNewUserOfApp(newUser);
        LarkAnalyticsSession::shared().openSessionQueue().resume();
        settle();
    }
    // Another run of the game, a while after the first.
    void comeBackAfter(double seconds) {
        // The clock moves before the restart, so the new run already starts at the later time.
        clock->advance(seconds);
        restart();
        GameAnalytics::setListener([this](const std::string& name, const Value& parameters) {
            names.push_back(name);
            lastParameters = parameters;
        });
        // A later run is not a new user's; whether return days count was settled by the first run.
        manager().setNewUserOfApp(false);
        manager().userHasEnteredApplicationWithTimeToSendEvent(GameAnalytics::returnDays());
    }

    std::vector<std::string> names;
    Value lastParameters;
};

TEST_F(LarkUserRetentionManagerTest, FirstRunOfANewUserSendsTheInitEventAfterTheOpening) {
    manager().setNewUserOfApp(true);
    settle();
    EXPECT_TRUE(names.empty()) << "waits on the open-session queue";
    LarkAnalyticsSession::shared().openSessionQueue().resume();
    settle();
    // Entering on the day of installation adds nothing to the Init event.
    manager().userHasEnteredApplicationWithTimeToSendEvent(GameAnalytics::returnDays());
    EXPECT_EQ(names, std::vector<std::string>{"OneTime_ReturnRate_Init"}) << "day 0 is not listed";
    EXPECT_TRUE(UserDefaults::standard().objectForKey(LarkUserRetentionManager::kTimeInstalledAppKey).isDate());
}

TEST_F(LarkUserRetentionManagerTest, ReturnDaysAreCountedFromHalfADayBefore) {
    struct Case {
        double after;
        const char* event;  // nullptr: none
    };
    // The day number is the elapsed time plus 12 hours, in whole days: 11 h gives 0.96, so day 0,
    // while 12 h gives exactly 1. Likewise 6 d 11 h is still day 6, which has no event, and 6 d 13
    // h is day 7. Day 50 has none either.
    const Case cases[] = {{11 * kHour, nullptr},
                          {12 * kHour, "OneTime_ReturnRate_01"},
                          {6 * kDay + 11 * kHour, nullptr},
                          {6 * kDay + 13 * kHour, "OneTime_ReturnRate_07"},
                          {42 * kDay, "OneTime_ReturnRate_42"},
                          {50 * kDay, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        reinstall();
        firstRun(true);
        // Removes the Init event of the first run, leaving only what the return sends.
        names.clear();
        comeBackAfter(c.after);
        if (c.event) {
            EXPECT_EQ(names, std::vector<std::string>{c.event});
            EXPECT_EQ(lastParameters["installDate"].asString(), "2026-01-01 00:00");
            EXPECT_EQ(lastParameters["timeZone"].asString(), "UTC");
        } else {
            EXPECT_TRUE(names.empty());
        }
        // Back to 2026-01-01 00:00 UTC, since each case moves the clock on and the next one
        // expects that install date again.
        clock->setWallTime(1767225600.0);
    }
}

TEST_F(LarkUserRetentionManagerTest, AReturnDayIsSentOnceHoweverOftenTheUserComesBack) {
    firstRun(true);
    comeBackAfter(2 * kDay);
    // One hour later it is still day 2 (2 d 1 h plus 12 h), and that day has already been sent.
    comeBackAfter(1 * kHour);
    EXPECT_EQ(names, (std::vector<std::string>{"OneTime_ReturnRate_Init", "OneTime_ReturnRate_02"}));
}

TEST_F(LarkUserRetentionManagerTest, AUserWhoWasNotNewNeverGetsReturnDays) {
    firstRun(false);
    // The returns fall on days 1 and 7, both of which have an event for a new user, so the silence
    // comes from the first run's flag and not from the choice of days.
    comeBackAfter(1 * kDay);
    comeBackAfter(6 * kDay);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(manager().isUserBeingConsideredForRetention());
}

TEST_F(LarkUserRetentionManagerTest, TheFirstFiveMinutes) {
    EXPECT_TRUE(manager().isOnFirst5MinutesSession());
    // One second past the 300 that make five minutes.
    clock->advance(301);
    EXPECT_FALSE(manager().isOnFirst5MinutesSession());
}

}  // namespace
}  // namespace qm
