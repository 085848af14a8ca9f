/*
 * Drives the static GameAnalytics calls and checks what reaches two receivers: a recording service
 * that stands for the third-party one, and the record store of the game's own session. Plain
 * events go to both, while events with a value go to the store only. A run starts through
 * launch(), which keeps the key, retention and session steps in order. Work is queued, so settle()
 * has to run before records or calls are read. restart() begins another run over the same saved
 * state, which the one-time and return-day tests depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/UserDefaults.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/RecordingAnalyticsService.h"
#include "support/AnalyticsTest.h"

namespace qm {
namespace {

// Upper-case letters and digits only: a key with dashes and this kind of text in lower case are
// both refused in a test below.
constexpr const char* kFlurryKey = "QMFREEDESKTOP0000001";
using Call = RecordingAnalyticsService::Call;

class GameAnalyticsTest : public test::AnalyticsTest {
protected:
    // The start-up's order: the key, the retention decision, then the session.
    void launch(bool firstLaunch) {
        GameAnalytics::setFlurryID(kFlurryKey);
        // Decided before a session exists, so a retention event waits in the queue and is stored
        // right after the open record.
        GameAnalytics::considerUserForRetention(firstLaunch);
        GameAnalytics::startSessionWithFirstSession(firstLaunch);
        settle();
    }
    std::vector<std::string> recordKinds() const {
        std::vector<std::string> kinds;
        // A record of type "e" is an event and is listed by its name; another record is listed by
        // its type, such as "s" for the session's opening.
        for (const Value& r : storedRecords()) kinds.push_back(r["dt"].asString() == "e" ? r["n"].asString() : r["dt"].asString());
        return kinds;
    }
    static size_t count(const std::vector<std::string>& list, const std::string& item) {
        // The cast makes the signed result of std::count comparable with unsigned literals such as
        // 1u.
        return size_t(std::count(list.begin(), list.end(), item));
    }
};

TEST_F(GameAnalyticsTest, EveryEventGoesToBothServices) {
    launch(true);
    GameAnalytics::sendEvent("OpenedShop");
    GameAnalytics::sendEventWithParameters("BoughtGun", Value(Value::Dictionary{{"gun", "gauss"}, {"price", 300}}));
    settle();

    auto calls = service->calls();
    // Must stop the test when empty, since calls[0] and calls.back() need at least one element.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, Call::StartSession);
    EXPECT_EQ(calls[0].text, kFlurryKey);
    auto names = service->eventNames();
    EXPECT_EQ(count(names, "OpenedShop"), 1u);
    EXPECT_EQ(calls.back().kind, Call::EventWithParameters);
    EXPECT_EQ(calls.back().parameters["gun"].asString(), "gauss");

    // Our own service: the open record, the first-run event queued for after it, then the game's.
    EXPECT_EQ(recordKinds(), (std::vector<std::string>{"s", "OneTime_ReturnRate_Init", "OpenedShop", "BoughtGun"}));
    auto bought = lastEvent("BoughtGun");
    // The own service stores attribute values as text: the number 300 becomes "300".
    EXPECT_EQ((*bought)["attrs"], Value(Value::Dictionary{{"gun", "gauss"}, {"price", "300"}}));
    EXPECT_FALSE(lastEvent("OpenedShop")->contains("attrs"));
}

// The number is written as text under "value", beside any info or parameters, and without needless
// decimals: 3.0 becomes "3" and 2.5 stays "2.5".
TEST_F(GameAnalyticsTest, ValueEventsGoToOurOwnServiceOnly) {
    launch(false);
    GameAnalytics::sendEventWithValue("Half", 2.5);
    GameAnalytics::sendEventWithValue("Whole", 3.0);
    GameAnalytics::sendEventWithValueAndInfo("Info", 1, "chapter 4");
    GameAnalytics::sendEventWithValueAndParameters("Params", 0.25, Value(Value::Dictionary{{"kind", "coins"}}));
    settle();
    EXPECT_EQ((*lastEvent("Half"))["attrs"], Value(Value::Dictionary{{"value", "2.5"}}));
    EXPECT_EQ((*lastEvent("Whole"))["attrs"], Value(Value::Dictionary{{"value", "3"}}));
    EXPECT_EQ((*lastEvent("Info"))["attrs"], Value(Value::Dictionary{{"info", "chapter 4"}, {"value", "1"}}));
    EXPECT_EQ((*lastEvent("Params"))["attrs"], Value(Value::Dictionary{{"kind", "coins"}, {"value", "0.25"}}));
    for (const char* name : {"Half", "Whole", "Info", "Params"}) EXPECT_EQ(count(service->eventNames(), name), 0u);
}

TEST_F(GameAnalyticsTest, AOneTimeEventIsSentOnceAcrossRestarts) {
    launch(false);
    GameAnalytics::sendOneTimeEvent("FirstZoom");
    GameAnalytics::sendOneTimeEvent("FirstZoom");
    // The repeat above is stopped within one run; the one after this must be stopped by the list
    // saved in UserDefaults.
    restart();
    launch(false);
    GameAnalytics::sendOneTimeEvent("FirstZoom");
    settle();

    EXPECT_EQ(count(service->eventNames(), "OneTime_FirstZoom"), 1u);
    EXPECT_EQ(count(storedEventNames(), "OneTime_FirstZoom"), 1u);
    EXPECT_FALSE(lastEvent("OneTime_FirstZoom")->contains("attrs")) << "no parameters, no attributes";
    auto stored = UserDefaults::standard().objectForKey(GameAnalytics::kEventsAlreadySentKey).asArray();
    // The saved list holds the bare name, without the "OneTime_" prefix that the sent event
    // carries.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), Value("FirstZoom")), 1);
}

TEST_F(GameAnalyticsTest, TheAppKeyIsTheBundleIdentifierWithDashes) {
    EXPECT_EQ(GameAnalytics::trimmedAppKey(), "com-quietmeridian-free");
    // Changed after the first call to show that the key follows the current identifier and that
    // every dot is replaced, not just the first.
    device->setBundleIdentifier("com.quietmeridian.paid.edition");
    EXPECT_EQ(GameAnalytics::trimmedAppKey(), "com-quietmeridian-paid-edition");
}

TEST_F(GameAnalyticsTest, AMissingOrInvalidServiceKeyTurnsOffOnlyThatService) {
    for (const char* key : {"", "QMFREE-DESKTOP-00001", "qmfreedesktop0000001"}) {
        SCOPED_TRACE(key);
        // Each key starts from a clean installation, so exactly one "StillCounted" is expected
        // every time.
        reinstall();
        GameAnalytics::setFlurryID(key);
        GameAnalytics::startSessionWithFirstSession(false);
        GameAnalytics::sendEvent("StillCounted");
        settle();
        EXPECT_TRUE(service->calls().empty());
        EXPECT_EQ(count(storedEventNames(), "StillCounted"), 1u);
    }
    EXPECT_FALSE(loggedErrors().empty());
}

TEST_F(GameAnalyticsTest, BackgroundClosesAndForegroundResumesWithTheReturnDayCheck) {
    launch(true);
    std::string uuid = LarkAnalyticsSession::shared().sessionUUID();
    clock->advance(60);
    GameAnalytics::sessionDidEnterBackground();
    // Sent while the session is closed: it is dropped, not kept for later, as the count of 0 after
    // the return shows.
    GameAnalytics::sendEvent("WhileAway");
    settle();
    EXPECT_TRUE(LarkAnalyticsSession::shared().openSessionQueue().isSuspended());

    // After ten seconds away the old session goes on, so its UUID must not change.
    clock->advance(10);
    GameAnalytics::sessionDidEnterForeground();
    GameAnalytics::sendEvent("Back");
    settle();
    EXPECT_FALSE(LarkAnalyticsSession::shared().openSessionQueue().isSuspended());
    EXPECT_EQ(LarkAnalyticsSession::shared().sessionUUID(), uuid);
    EXPECT_EQ(count(storedEventNames(), "WhileAway"), 0u);
    EXPECT_EQ(count(storedEventNames(), "Back"), 1u);
}

TEST_F(GameAnalyticsTest, AReturnDayIsRecordedAfterTheOpeningThatFollowsIt) {
    launch(true);
    // 6 * 86400 + 13 * 3600 = 565200 seconds, which puts the second run at 13:00 on 7 January
    // after an install on 1 January at 00:00.
    clock->advance(6 * 86400 + 13 * 3600);
    restart();
    launch(false);
    auto kinds = recordKinds();
    // Searching from the end finds the last occurrence, the second run's open record and not the
    // first's.
    auto opening = std::find(kinds.rbegin(), kinds.rend(), "s");
    auto returned = std::find(kinds.rbegin(), kinds.rend(), "OneTime_ReturnRate_07");
    ASSERT_NE(returned, kinds.rend());
    // In reverse order the smaller iterator is nearer the end of the list, so "less" means stored
    // later.
    EXPECT_LT(returned, opening) << "after the second run's open record";
    auto event = lastEvent("OneTime_ReturnRate_07");
    EXPECT_EQ((*event)["attrs"]["installDate"].asString(), "2026-01-01 00:00");
    EXPECT_EQ((*event)["attrs"]["timeZone"].asString(), "UTC");
    EXPECT_EQ((*event)["attrs"]["appVersion"].asString(), device->appVersion());
}

TEST_F(GameAnalyticsTest, UserAttributesBecomeIdentifiers) {
    GameAnalytics::setFlurryID(kFlurryKey);
    // Called directly because launch() passes no attributes. Each one is stored as an identifier
    // in text form, 12 as "12".
    GameAnalytics::startSessionWithUserAttributesAndFirstSession(
        Value(Value::Dictionary{{"player_level", 12}, {"edition", "free"}}), true);
    settle();
    EXPECT_EQ(storedIdentifier("player_level"), "12");
    EXPECT_EQ(storedIdentifier("edition"), "free");
}

}  // namespace
}  // namespace qm
