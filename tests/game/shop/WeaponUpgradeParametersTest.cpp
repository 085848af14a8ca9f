/*
 * Exercises the static gear tables behind the upgrade screens, from list lengths and prices to
 * stat lookups and levels that fall outside a list. The price and time checks run twice, once on
 * hand-picked pairs and once against a CSV fixture that covers nine items at 32 levels. The
 * tables' settings and the log-once memory are static and outlive a test, so the fixture clears
 * them around each one. Item levels for the price factor go through the shared record, which the
 * factor functions then read without arguments.
 */
#include "game/shop/WeaponUpgradeParameters.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "game/records/RecordsManager.h"
#include "support/RecordsTestSupport.h"

namespace qm {
namespace {

using W = WeaponUpgradeParameters;

class WeaponUpgradeParametersTest : public test::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        W::reset();
        // A clamped lookup logs just once per table, so a message already logged by an earlier
        // test would make the later counts come out as 0 instead of 1.
        Log::resetOnce();
    }
    void TearDown() override {
        // The bot levels and the time offset are static and would otherwise carry over into the
        // next test.
        W::reset();
        RecordsTest::TearDown();
    }
    // Counts lines, not occurrences: the comparison adds 0 or 1 per line, so a text found twice in
    // one line counts once.
    size_t errorsMentioning(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : loggedErrors()) n += line.find(text) != std::string::npos;
        return n;
    }
    // Writes the levels into the shared record by position, the first value to item 1. Pass all
    // nine: a shorter list leaves the remaining items at the level of the previous case, and a
    // tenth value would index past the setters.
    static void itemLevels(std::initializer_list<int> levels) {
        using Setter = void (RecordsManager::*)(int32_t);
        static const Setter setters[] = {&RecordsManager::setLevel_item1, &RecordsManager::setLevel_item2,
                                         &RecordsManager::setLevel_item3, &RecordsManager::setLevel_item4,
                                         &RecordsManager::setLevel_item5, &RecordsManager::setLevel_item6,
                                         &RecordsManager::setLevel_item7, &RecordsManager::setLevel_item8,
                                         &RecordsManager::setLevel_item9};
        size_t i = 0;
        for (int level : levels) (RecordsManager::sharedRecordsManager().*setters[i++])(level);
    }
};

// The 32 entries of the item lists and the factor list stand for levels 0 to 31. The stat lists
// have lengths of their own, so the last valid index differs from lookup to lookup.
TEST_F(WeaponUpgradeParametersTest, EveryListHasItsLength) {
    EXPECT_EQ(W::getItem4Price().size(), 32u);
    EXPECT_EQ(W::getItem9FinishTime().size(), 32u);
    EXPECT_EQ(W::getPriceFactor().size(), 32u);
    EXPECT_EQ(W::getTargetHeight().size(), 133u);
    EXPECT_EQ(W::getTargetWidth().size(), 133u);
    EXPECT_EQ(W::getMoveSpeed().size(), 68u);
    EXPECT_EQ(W::getReloadTimeFactor().size(), 15u);
    EXPECT_EQ(W::getMaxProtection().size(), 34u);
    EXPECT_EQ(W::getPower().size(), 34u);
}

TEST_F(WeaponUpgradeParametersTest, PricesAndBuildTimes) {
    struct Case {
        int item;
        int level;
        int price;
        int time;
    };
    // Price follows the level alone while build time also follows the item: items 1 and 8 both
    // cost 3229242 at level 19 but take 172800 and 43200 seconds. One level further the price is
    // half as much again, 4843863.
    const Case cases[] = {
        {1, 0, 50, 300},        {2, 0, 50, 7200},        {4, 0, 50, 900},
        {6, 1, 150, 2700},      {1, 19, 3229242, 172800}, {1, 20, 4843863, 86400},
        {3, 10, 84000, 7200},   {5, 11, 126000, 1800},   {8, 19, 3229242, 43200},
        {8, 20, 4843863, 3600}, {9, 23, 16348039, 86400}, {7, 24, 24522058, 28800},
        {7, 30, 279321565, 259200}, {2, 31, 418982348, 864000}, {4, 31, 418982348, 691200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " level " << c.level);
        EXPECT_EQ(W::priceForItemAtLevel(c.item, c.level), c.price);
        EXPECT_EQ(W::finishTimeForItemAtLevel(c.item, c.level), c.time);
    }
    // Whole lists are compared here, so changing one entry for item 3 without item 5 fails even at
    // a level the cases above leave out.
    EXPECT_EQ(W::getItem3FinishTime(), W::getItem5FinishTime());
    EXPECT_EQ(W::getItem7FinishTime(), W::getItem9FinishTime());
    EXPECT_EQ(W::getItem1Price(), W::getItem8Price());
}

TEST_F(WeaponUpgradeParametersTest, EveryPriceAndBuildTimeMatchesTheGearTable) {
    // Columns: level, price of every item, then the build times of items 1, 2, (3, 5, 8), 4, 6, (7, 9).
    std::ifstream file(QM_FIXTURE_DIR "/gear/upgrade_table.csv");
    ASSERT_TRUE(file) << "tests/fixtures/gear/upgrade_table.csv";
    // Indexed by item number, so slot 0 is filler. Item 8 reads column 4, the one it shares with
    // items 3 and 5, and items 7 and 9 both read column 7.
    const int timeColumnOfItem[] = {0, 2, 3, 4, 5, 4, 6, 7, 4, 7};
    std::string line;
    int rows = 0, entries = 0;
    while (std::getline(file, line)) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test for the header row.
        if (line.empty() || line[0] == '#' || line.rfind("level", 0) == 0) continue;
        std::vector<long long> v;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');) v.push_back(std::stoll(field));
        ASSERT_EQ(v.size(), 8u) << line;
        const int level = int(v[0]);
        // The row counter doubles as the expected level, so a missing, repeated or misplaced row
        // stops the test before its values are compared with the wrong level.
        ASSERT_EQ(level, rows) << "the levels come in order";
        for (int item = 1; item <= 9; ++item) {
            SCOPED_TRACE(testing::Message() << "item " << item << " level " << level);
            EXPECT_EQ(W::priceForItemAtLevel(item, level), v[1]);
            EXPECT_EQ(W::finishTimeForItemAtLevel(item, level), v[size_t(timeColumnOfItem[item])]);
        }
        ++rows;
        entries += int(v.size()) - 1;
    }
    // These totals catch a file with too few rows, for which the loop would pass without comparing
    // much: 32 rows with 7 values after the level make 224.
    EXPECT_EQ(rows, 32);
    EXPECT_EQ(entries, 224);
}

TEST_F(WeaponUpgradeParametersTest, TheGearPriceFactorLeavesOutTheBoots) {
    struct Case {
        std::initializer_list<int> levels;  // items 1 to 9
        int index;
        int factor;
    };
    // The expected indices fit the truncated mean of the eight levels other than item 5. Seven 2s
    // and a 1 give 15 / 8 = 1, and seven 7s and a 0 give 49 / 8 = 6. In the fourth case, counting
    // the 31 of item 5 would give 87 / 9 = 9 instead of 7.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 25},
        {{0, 0, 0, 0, 31, 0, 0, 0, 0}, 0, 25},
        {{2, 2, 2, 2, 0, 2, 2, 2, 1}, 1, 37},
        {{7, 7, 7, 7, 31, 7, 7, 7, 7}, 7, 736},
        {{7, 7, 7, 7, 31, 7, 7, 7, 0}, 6, 500},
        {{28, 28, 28, 28, 0, 28, 28, 28, 28}, 28, 24828},
        {{31, 31, 31, 31, 0, 31, 31, 31, 31}, 31, 8379},
    };
    for (const auto& c : cases) {
        itemLevels(c.levels);
        EXPECT_EQ(W::gearPriceFactorIndex(), c.index);
        EXPECT_EQ(W::gearPriceFactor(), c.factor);
    }
    // The list holds fractions and gearPriceFactor() cuts them off: entry 7 is 736.84 and came out
    // as 736 above. The factor does not rise steadily either, being 24828 at index 28 and 8379 at
    // 31.
    EXPECT_DOUBLE_EQ(W::getPriceFactor()[7], 736.8421052631579);
}

TEST_F(WeaponUpgradeParametersTest, StatLookups) {
    struct Size {
        int targetArea;
        int vest;
        int index;
        double width;
        double height;
    };
    // The index is 66 plus the target area level minus the vest level, so equal levels meet in the
    // middle: 20 and 20 give 66, 62 and 0 give 128, 0 and 62 give 4.
    for (const Size& c : {Size{20, 20, 66, 0.13, 0.25}, Size{62, 0, 128, 1.23825, 2.27709},
                          Size{0, 62, 4, 0.0479, 0.02498}, Size{10, 0, 76, 0.58976, 0.75961}}) {
        EXPECT_EQ(W::targetSizeIndex(c.targetArea, c.vest), c.index);
        const auto size = W::targetSize(c.targetArea, c.vest);
        EXPECT_DOUBLE_EQ(size.width, c.width) << c.index;
        EXPECT_DOUBLE_EQ(size.height, c.height) << c.index;
    }
    EXPECT_DOUBLE_EQ(W::getTargetWidth()[0], 0.047);
    EXPECT_DOUBLE_EQ(W::getTargetWidth()[56], 0.0479);
    EXPECT_DOUBLE_EQ(W::getTargetWidth()[57], 0.0499);

    struct Speed {
        int level;
        int arena;
        int index;
        double speed;
    };
    // The arena lowers the index as well as the level raising it: level 10 gets index 2 in arena
    // 101 but 0 in arena 103. Level 30 in arena 5 also ends at 0, so the index does not go
    // negative. The speed is the move speed entry times 0.0018, for example 11 * 0.0018 at index
    // 11.
    for (const Speed& c : {Speed{10, 103, 0, 0.0018}, Speed{62, 99, 62, 0.0675}, Speed{10, 101, 2, 2.4 * 0.0018},
                           Speed{30, 5, 0, 0.0018}, Speed{13, 100, 11, 11 * 0.0018}}) {
        EXPECT_EQ(W::speedIndex(c.level, c.arena), c.index);
        EXPECT_DOUBLE_EQ(W::maxSidewaysSpeed(c.level, c.arena), c.speed) << c.level << " in " << c.arena;
    }
    EXPECT_DOUBLE_EQ(W::getMoveSpeed()[14], 13.5);
    EXPECT_DOUBLE_EQ(W::getMoveSpeed()[67], 40);

    // A new record.
    const auto& r = RecordsManager::sharedRecordsManager();
    EXPECT_DOUBLE_EQ(W::reloadTimeFactorAt(r.level_reloadTime()), 2);
    EXPECT_EQ(W::maxProtectionAt(r.level_protection()), 92);
    EXPECT_EQ(W::powerAt(r.level_power()), 30);
    // Level 31 is not the end of these two lists. They have 34 entries, so the last index is 33.
    EXPECT_EQ(W::maxProtectionAt(31), 9913);
    EXPECT_EQ(W::powerAt(31), 3219);
    EXPECT_DOUBLE_EQ(W::reloadTimeFactorAt(14), 0.6);
    // The lookups above all stay inside their lists, so a message here would mean that a valid
    // level was treated as out of range.
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(WeaponUpgradeParametersTest, ALevelOutsideAListTakesTheNearestEntryAndIsLoggedOncePerTable) {
    EXPECT_DOUBLE_EQ(W::reloadTimeFactorAt(20), 0.6);  // a stored reload level of 20
    // The list ends at index 14, so 20 and 99 both read entry 14. The second call is there to show
    // that the message is not repeated.
    EXPECT_DOUBLE_EQ(W::reloadTimeFactorAt(99), 0.6);
    EXPECT_EQ(errorsMentioning("reload factor"), 1u);
    // A peer's vest level of 500 or -3.
    EXPECT_DOUBLE_EQ(W::targetSize(10, 500).width, 0.047);
    // 66 + 70 + 3 = 139 lies past the last index, 132, and takes the last entry. The vest level of
    // 500 gives 66 + 10 - 500 = -424 and takes the first. One call reads both width and height,
    // which is why each table has its own message.
    EXPECT_DOUBLE_EQ(W::targetSize(70, -3).height, 2.5);
    EXPECT_EQ(errorsMentioning("target width"), 1u);
    EXPECT_EQ(errorsMentioning("target height"), 1u);
    EXPECT_EQ(W::maxProtectionAt(-1), 92);
    EXPECT_EQ(W::powerAt(40), 4352);
    EXPECT_EQ(W::priceForItemAtLevel(3, 32), 418982348);
    // The item number is clamped like the level, so item 12 reads the times of item 9.
    EXPECT_EQ(W::finishTimeForItemAtLevel(12, 0), W::finishTimeForItemAtLevel(9, 0));
    EXPECT_DOUBLE_EQ(W::moveSpeedAt(80), 40);
    EXPECT_EQ(errorsMentioning("item table"), 1u);
}

TEST_F(WeaponUpgradeParametersTest, BotLevelsAndTheOffsetStore) {
    EXPECT_EQ(W::getLevelRoupaBot() + W::getLevelZoomBot() + W::getLevelSpeedBot(), 0);
    EXPECT_FALSE(W::getPlayWithBot());
    EXPECT_EQ(W::getNtpOffset(), 0);
    EXPECT_FALSE(W::getNtpOffset_retrieved());
    W::setLevelRoupaBot(4);
    W::setLevelZoomBot(7);
    W::setLevelSpeedBot(31);
    W::setPlayWithBot(true);
    EXPECT_EQ(W::getLevelRoupaBot(), 4);
    EXPECT_EQ(W::getLevelZoomBot(), 7);
    EXPECT_EQ(W::getLevelSpeedBot(), 31);
    EXPECT_TRUE(W::getPlayWithBot());
    // Storing an offset also raises the retrieved flag. Lowering the flag afterwards leaves the
    // number alone, so the two must be read separately.
    W::setNtpOffset(2.5);
    EXPECT_TRUE(W::getNtpOffset_retrieved());
    W::setNtpOffset_retrieved(false);
    EXPECT_FALSE(W::getNtpOffset_retrieved());
    EXPECT_EQ(W::getNtpOffset(), 2.5);  // kept for the next success
}

}  // namespace
}  // namespace qm
