/*
 * Checks which analytics events a level start and a level end send, in what order and with which
 * parameters. The fixture's listener appends each event to one list, which is compared whole, so
 * an extra, missing or reordered event fails the test. A second test covers the aim type names.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/support/SniperEvents.h"
#include "libs/analytics/GameAnalytics.h"
#include "support/AnalyticsTest.h"

namespace qm {
namespace {

class SniperEventsTest : public test::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        GameAnalytics::setListener(
            [this](const std::string& name, const Value& parameters) { events.emplace_back(name, parameters); });
    }
    // Numbers missions consecutively, five to a chapter: chapter 1 mission 1 gives 5 + 1 - 5 = 1,
    // and chapter 3 mission 2 gives 15 + 2 - 5 = 12.
    static int levelId(int chapter, int mission) { return chapter * 5 + mission - 5; }
    std::vector<std::pair<std::string, Value>> events;
};

TEST_F(SniperEventsTest, AMissionPlayedTwiceAndWonOnce) {
    const int level = levelId(2, 2);  // 7
    const int silenced = 3;
    SniperEvents::startLevelHasWonAimType(level, false, silenced);
    SniperEvents::endLevelTimeAimType(level, 12.5f, silenced);
    // The flag is now true, for a level already won, so this start adds a single event to the
    // list.
    SniperEvents::startLevelHasWonAimType(level, true, silenced);

    const Value start(Value::Dictionary{{"LevelDesc", "007"}, {"AimType", "silenced"}});
    const std::vector<std::pair<std::string, Value>> expected = {
        {"OneTime_StartLevel_007", Value()},
        {"StartLevel", start},
        {"StartLevelHasNotCompletedYet", start},
        {"OneTime_FinishedLevel_007", Value(Value::Dictionary{{"Time", "12.5000"}, {"AimType", "silenced"}})},
        {"WonLevel", Value(Value::Dictionary{{"LevelDesc", "007"}, {"Time", "12.5000"}, {"AimType", "silenced"}})},
        {"StartLevel", start},  // already won: no "not completed", and the one-time start is spent
    };
    EXPECT_EQ(events, expected);
}

TEST_F(SniperEventsTest, AimTypeNames) {
    const std::pair<int, const char*> table[] = {
        {0, "normal"},         {1, "fastReload"},    {2, "windAndDistance"}, {5, "psycho"},
        {8, "chapter8"},       {10, "rocket"},       {11, "nightVision"},   {13, "nightVision3"},
        {15, "multiplayer"},   {16, ""},             {-1, ""}};
    // Numbers outside the known types, here 16 and -1, give an empty name.
    for (const auto& [type, name] : table) EXPECT_EQ(SniperEvents::getAimTypeId(type), name) << type;
    EXPECT_EQ(levelId(1, 1), 1);
    EXPECT_EQ(levelId(3, 2), 12);
}

}  // namespace
}  // namespace qm
