/*
 * Checks the rating arithmetic on its own, without a server. FA0B0() gives the points a winner
 * gains from the two ratings, and the rating function applies them for a victory, defeat or draw.
 * The coefficients and limits come from the shared records, which are reset before each test so
 * that values changed by settings() do not carry over.
 */
#include "game/multiplayer/MultiplayerRatingManager.h"

#include <gtest/gtest.h>

#include "game/records/RecordsManager.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class MultiplayerRatingManagerTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        RecordsManager::resetSharedRecordsManager();
        RecordsManager::sharedRecordsManager().reset();
    }
    void TearDown() override {
        RecordsManager::resetSharedRecordsManager();
        VirtualTimeTest::TearDown();
    }
    static void settings(float linear, float angular, float max, float min) {
        RecordsManager& r = RecordsManager::sharedRecordsManager();
        r.setMultiplayer_ratingsystem_FABLinearCoefficient(linear);
        r.setMultiplayer_ratingsystem_FABAngularCoefficient(angular);
        r.setMultiplayer_ratingsystem_FABMax(max);
        r.setMultiplayer_ratingsystem_FABMin(min);
    }
    static int rating(int a, int b, int result) {
        return int(MultiplayerRatingManager::getRatingForPlayerWithCurrentRatingAfterMatchWithPlayerWithRatingWithResult(
            a, b, result));
    }
};

TEST_F(MultiplayerRatingManagerTest, TheDefaultSettingsGiveTheKnownRatings) {
    struct Case {
        int a, b;
        int victory, defeat, draw;
    };
    // For 1000 against 1500 a victory adds F(1000, 1500) = 41, a defeat takes F(1500, 1000) = 1,
    // and a draw adds half the difference, 20. Ratings stop at 0: 10 - 21 gives 0, not -11.
    for (const Case& c : {Case{1000, 1000, 1021, 979, 1000}, Case{1000, 1500, 1041, 999, 1020},
                          Case{1500, 1000, 1501, 1459, 1480}, Case{10, 10, 31, 0, 10}, Case{0, 2000, 41, 0, 20}}) {
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
        EXPECT_EQ(rating(c.a, c.b, MultiplayerRatingManager::kVictory), c.victory);
        EXPECT_EQ(rating(c.a, c.b, MultiplayerRatingManager::kDefeat), c.defeat);
        EXPECT_EQ(rating(c.a, c.b, MultiplayerRatingManager::kDraw), c.draw);
        EXPECT_EQ(rating(c.a, c.b, 7), c.draw) << "any other code is a draw";
    }
    EXPECT_EQ(MultiplayerRatingManager::FA0B0(1000, 1500), 41);
    EXPECT_EQ(MultiplayerRatingManager::FA0B0(1500, 1000), 1);
    EXPECT_EQ(MultiplayerRatingManager::FA0B0(0, 2000), 41);
}

TEST_F(MultiplayerRatingManagerTest, HalvesRoundAwayFromZeroAndTheCeilingWinsOverTheFloor) {
    // F(0, 3) = 22.5 -> 23 and F(3, 0) = 19.5 -> 20: a draw moves by N(+-1.5) = +-2.
    settings(21, 0.5f, 41, 1);
    EXPECT_EQ(MultiplayerRatingManager::FA0B0(0, 3), 23);
    EXPECT_EQ(MultiplayerRatingManager::FA0B0(3, 0), 20);
    EXPECT_EQ(rating(0, 3, MultiplayerRatingManager::kDraw), 2);
    EXPECT_EQ(rating(3, 0, MultiplayerRatingManager::kDraw), 1);
    // The maximum of 20 lies below the minimum of 30 here, so the result shows which limit is
    // applied last.
    settings(21, 0.04f, 20, 30);
    for (int b : {0, 1000, 5000}) EXPECT_EQ(MultiplayerRatingManager::FA0B0(1000, float(b)), 20) << b;
}

}  // namespace
}  // namespace qm
