// The first four missions of the wind-and-distance chapter: what each sets up,
// the two seconds a target has once it has noticed a shot, and the quick kills
// that pay.
#include <gtest/gtest.h>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/missions/story/Level_Distance.h"
#include "game/missions/story/Level_FarAwayAndWindy.h"
#include "game/missions/story/Level_Helicopter.h"
#include "game/missions/story/Level_Windy.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// A power of two, so the clock adds up without rounding and can stop exactly on a rule's bound:
// 160 frames make 5.0 and 95 make 2.96875.
constexpr double kExactFrame = 1.0 / 32;

class WindAndDistanceTest : public test::StoryMissionTest {
protected:
    // Lands exactly on t only when t is a multiple of kExactFrame, as all the times passed here
    // are.
    void stepTo(double t) {
        while (GameLogic::getGameTime() < t) frames(1, kExactFrame);
    }
    // Looked up anew in the current level on each call, so it stays right after another load; at()
    // throws if the kill list is empty.
    static std::shared_ptr<Character> target() { return GameLogic::getLevel()->killList().at(0); }
};

TEST_F(WindAndDistanceTest, EachMissionSetsItsWindDistanceAndLonelyTarget) {
    struct Case {
        int mission;
        float wind, distance, grow;
    };
    for (const Case& c : {Case{1, 0, 1000, 1}, Case{2, -20, 0, 1}, Case{3, 30, 1000, 1.5f}, Case{4, -30, 1500, 2.2f}}) {
        SCOPED_TRACE(c.mission);
        load(3, c.mission);
        auto level = GameLogic::getLevel();
        EXPECT_EQ(level->wind(), c.wind);
        EXPECT_EQ(level->distance(), c.distance);
        ASSERT_EQ(level->killList().size(), 1u);
        EXPECT_EQ(level->charactersList(), level->killList());
        // A standing man of the same size, never put in the level, serves as the yardstick: the
        // fourth mission's target must be 2.2 times as wide as he is.
        const auto plain = Human::standingAtDirSize({0, 0}, Behavior::West, target()->size());
        EXPECT_NEAR(target()->mainTarget()->getHorizDim(), c.grow * plain->mainTarget()->getHorizDim(), 1e-5);
        GameLogic::termina(true);
    }
}

// The easier levels grow the bridge's and the heliport's targets once more.
TEST_F(WindAndDistanceTest, TheEasierLevelsGrowTheFarTargetsOnceMore) {
    // Chosen before load, so that the missions are built under this group.
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 3);
    // The factors multiply: 1.5 * 1.5 = 2.25 for the third mission and 2.2 * 1.2 = 2.64 for the
    // fourth.
    for (auto [mission, grow] : {std::pair{3, 1.5f * 1.5f}, {4, 2.2f * 1.2f}}) {
        load(3, mission);
        const auto plain = Human::standingAtDirSize({0, 0}, Behavior::West, target()->size());
        EXPECT_NEAR(target()->mainTarget()->getHorizDim(), grow * plain->mainTarget()->getHorizDim(), 1e-5);
        GameLogic::termina(true);
    }
}

// A miss at 5 s: he runs, and the mission is lost just after two seconds, not on them.
TEST_F(WindAndDistanceTest, AMissLeavesTheTargetTwoSeconds) {
    for (int mission : {1, 2, 3}) {
        SCOPED_TRACE(mission);
        load(3, mission);
        auto level = GameLogic::getLevel();
        stepTo(5.0);
        shootAt({1.7f, 1.7f});
        EXPECT_TRUE(target()->didReact());
        stepTo(7.0);
        // The clock stands exactly at 5.0 + 2.0, where the mission is still open; the next 0.01 s
        // alone tips it into the loss.
        EXPECT_EQ(level->myResult, 0);
        frames(1, 0.01);
        EXPECT_EQ(level->myResult, 13);
        EXPECT_EQ(*level->comment(), "You let the targets run away!");
        EXPECT_TRUE(target()->isAlive());
        GameLogic::termina(true);
    }
}

TEST_F(WindAndDistanceTest, AQuickKillPaysStrictlyWithinItsSeconds) {
    struct Case {
        int mission;
        double at;
        bool paid;
    };
    // Each mission has a pair of times: the last frame before its bound, such as 95/32 = 2.96875,
    // and the bound itself, which no longer pays.
    const Case cases[] = {
        {1, 2.96875, true}, {1, 3.0, false}, {2, 2.96875, true}, {2, 3.0, false},
        {3, 3.96875, true}, {3, 4.0, false}, {4, 6.96875, true}, {4, 7.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mission) + " at " + std::to_string(c.at));
        // Clears the achievement and the money of the round before, which would otherwise blur
        // whether this kill paid.
        RecordsManager::sharedRecordsManager().reset();
        load(3, c.mission);
        setStars(1);
        auto level = GameLogic::getLevel();
        const int32_t money = RecordsManager::sharedRecordsManager().money();
        stepTo(c.at);
        shoot(target());
        // After a kill at 2.96875 this frame takes the clock to 3.0, and the achievement must
        // still count.
        frames(1, kExactFrame);
        ASSERT_EQ(level->myResult, 1);
        EXPECT_EQ(level->hasAccomplishedAchievement(), c.paid);
        // The money must match exactly, so a late win has to add nothing at all.
        EXPECT_EQ(RecordsManager::sharedRecordsManager().money(), money + (c.paid ? level->achievementReward() : 0));
        GameLogic::termina(true);
    }
}

}  // namespace
}  // namespace qm
