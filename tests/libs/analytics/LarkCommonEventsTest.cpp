/*
 * Checks which analytics events the game's common actions send, in which order and with which
 * parameters. LarkCommonEvents is called as the game would call it, and a listener on
 * GameAnalytics records each event. The counters behind the one-time events and the attempt
 * figures live in the shared EventDataManager, which some tests also drive directly to set up a
 * state or to read the outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "libs/analytics/EventDataManager.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/analytics/LarkCommonEvents.h"
#include "support/AnalyticsTest.h"

namespace qm {
namespace {

class LarkCommonEventsTest : public test::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        // Installed after the base SetUp, so the test's own events land in the list. The lambda
        // keeps a pointer to the fixture and must not be called once the fixture is gone.
        GameAnalytics::setListener(
            [this](const std::string& name, const Value& parameters) { events.emplace_back(name, parameters); });
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, parameters] : events) out.push_back(name);
        return out;
    }
    std::vector<std::pair<std::string, Value>> events;
};

TEST_F(LarkCommonEventsTest, WinningALevelTwiceSendsTheOneTimeWinOnce) {
    for (int i = 0; i < 5; ++i) LarkCommonEvents::startLevelWithParams(3, Value(Value::Dictionary{{"gun", "normal"}}));
    // Drops the start events, so that index 0 below is the first event of the win.
    events.clear();
    LarkCommonEvents::winLevelWithParams(3, Value(Value::Dictionary{{"gun", "normal"}}));
    // A null Value is accepted as "no parameters". As the level was won before, this call adds
    // only the plain WonLevel.
    LarkCommonEvents::winLevelWithParams(3, Value());
    EXPECT_EQ(names(), (std::vector<std::string>{"OneTime_WonLevel03", "WonLevel", "WonLevel"}));
    // The one-time event merges the caller's parameters with the level's figures. near_misses is
    // one more than the near misses recorded, so with none it is 1 and the factor is 5 / 1 = 5,
    // with no division by zero.
    EXPECT_EQ(events[0].second, Value(Value::Dictionary{
                                    {"gun", "normal"}, {"attempts", 5}, {"near_misses", 1}, {"fu_factor", 5}}));
    // The plain event carries the level number alone; the caller's "gun" is not passed on.
    EXPECT_EQ(events[1].second, Value(Value::Dictionary{{"LevelDesc", 3}}));
    EXPECT_EQ(EventDataManager::sharedInstance().maxUnlockedLevel(), 3);
}

TEST_F(LarkCommonEventsTest, NearMissesRoundTheFactorHalfAwayFromZero) {
    EventDataManager& data = EventDataManager::sharedInstance();
    // startLevel on the data manager counts attempts without sending an event, so the list needs
    // no clearing before the win.
    for (int i = 0; i < 5; ++i) data.startLevel(4);
    data.nearMissLevel(4);  // 5 attempts over 2: 2.5 rounds to 3
    LarkCommonEvents::winLevelWithParams(4, Value());
    EXPECT_EQ(events[0].second["fu_factor"].asInt(), 3);
    EXPECT_EQ(events[0].second["near_misses"].asInt(), 2);
}

TEST_F(LarkCommonEventsTest, StartingALevelCountsTheAttemptFirst) {
    LarkCommonEvents::startLevelWithParams(2, Value(Value::Dictionary{{"chapter", 1}}));
    LarkCommonEvents::startLevelWithParams(2, Value());
    // The first start of a level sends the one-time event ahead of the plain one; the second start
    // sends only the plain one. Level numbers in the names are padded to two digits.
    EXPECT_EQ(names(), (std::vector<std::string>{"OneTime_StartLevel02", "StartLevel", "StartLevel"}));
    EXPECT_EQ(events[0].second, Value(Value::Dictionary{{"chapter", 1}}));
    EXPECT_EQ(events[1].second, Value(Value::Dictionary{{"LevelDesc", 2}}));
    EXPECT_EQ(EventDataManager::sharedInstance().numberOfAttemptsAtLevel(2), 2);
}

TEST_F(LarkCommonEventsTest, PurchaseAndRatingEvents) {
    LarkCommonEvents::purchaseIapStart("coins");
    // A missing reason is reported as the text "none", so the parameter is present either way.
    LarkCommonEvents::purchaseIapFailedWithReason("coins", std::nullopt);
    LarkCommonEvents::purchaseIapSuccessWithValueAndLocalCurrency("coins", 0.99, "USD");
    // The second purchase repeats the payment event for the product, but OneTime_UserDidPurchase
    // stays single.
    LarkCommonEvents::purchaseIapSuccessWithValueAndLocalCurrency("coins", 0.99, "USD");
    LarkCommonEvents::ratingDisplayed();
    LarkCommonEvents::tutorialStepWithName(3, "Zoom");
    LarkCommonEvents::softCurrencyVarWithDeltaAndKindWithParams(-50, "coins", Value(Value::Dictionary{{"shop", "guns"}}));
    // Here the plain event comes before its one-time partner, the reverse of the level events. A
    // tutorial step has a one-time event only.
    EXPECT_EQ(names(), (std::vector<std::string>{"IAP_01_BuyProduct", "IAP_02_PaymentFailed", "IAP_02_PaymentOK_coins",
                                                 "OneTime_UserDidPurchase", "IAP_02_PaymentOK_coins", "RatingDisplayed",
                                                 "OneTime_RatingDisplayed", "OneTime_Tutorial03_Zoom",
                                                 "SoftCurrencyVar"}));
    EXPECT_EQ(events[1].second, Value(Value::Dictionary{{"itemID", "coins"}, {"reason", "none"}}));
    EXPECT_EQ(events.back().second, Value(Value::Dictionary{{"shop", "guns"}, {"Delta", -50}, {"Kind", "coins"}}));
}

TEST_F(LarkCommonEventsTest, TheHighestLevelOnlyRises) {
    EventDataManager& data = EventDataManager::sharedInstance();
    data.wonLevelOfWorld(5, 0);
    // Worlds are compared before levels: level 2 of world 1 outranks level 5 of world 0, so the
    // stored level drops from 5 to 2 while the position as a whole rises. Neither level 9 of world
    // 0 nor level 1 of world 1 can then change it.
    data.wonLevelOfWorld(2, 1);
    EXPECT_EQ(data.maxUnlockedLevel(), 2);
    EXPECT_EQ(data.maxUnlockedWorld(), 1);
    data.wonLevelOfWorld(9, 0);
    data.wonLevelOfWorld(1, 1);
    EXPECT_EQ(data.maxUnlockedLevel(), 2);
    data.incrementCounterForKey("deaths");
    data.setFlagForKey("sawIntro");

    restart();
    // Fetched again after the restart, so the values checked are those a new run of the game
    // finds.
    EventDataManager& reloaded = EventDataManager::sharedInstance();
    EXPECT_EQ(reloaded.maxUnlockedLevel(), 2);
    EXPECT_EQ(reloaded.maxUnlockedWorld(), 1);
    EXPECT_EQ(reloaded.getCounterValueForKey("deaths"), 1);
    EXPECT_TRUE(reloaded.flagForKey("sawIntro"));
    EXPECT_FALSE(reloaded.flagForKey("other"));
    EXPECT_EQ(EventDataManager::attemptsKeyForLevelOfWorld(3, 1), "attemptsWorld01_Level03");
    EXPECT_EQ(EventDataManager::nearMissKeyForLevelOfWorld(12, 0), "nearMissWorld00_Level12");
}

}  // namespace
}  // namespace qm
