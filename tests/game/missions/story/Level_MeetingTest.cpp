/*
 * Exercises a mission of two men in talk, where the first death fixes the result: 1 for the man in
 * blue, 8 for his friend. SetUp loads it once for each test, and the tests shoot one of them, or
 * miss, and let frames run so that the mission can react. They also move the friend along the
 * wall, to see that his death behaviour is kept in step with where he stands.
 */
#include "game/missions/story/Level_Meeting.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_MeetingTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Meeting> meeting;
    void SetUp() override {
        StoryMissionTest::SetUp();
        meeting = play<Level_Meeting>(1, 2);
        ASSERT_TRUE(meeting);
    }
    bool wallBlood(const std::shared_ptr<Human>& who) {
        return std::dynamic_pointer_cast<Behavior_Death>(who->deathBehavior())->shouldSpillBloodWall();
    }
};

TEST_F(Level_MeetingTest, TheManInBlueAndHisFriendTalkAndOnlyHeIsTheTarget) {
    ASSERT_EQ(meeting->charactersList().size(), 2u);
    ASSERT_EQ(meeting->killList().size(), 1u);
    EXPECT_EQ(meeting->killList()[0], meeting->humanA());
    EXPECT_EQ(meeting->humanA()->style(), 4);
    EXPECT_EQ(meeting->humanB()->style(), 0);
    shoot(meeting->humanA());
    EXPECT_EQ(meeting->myResult, 1);
    EXPECT_EQ(*meeting->comment(), "Someone should clean that wall.");
}

TEST_F(Level_MeetingTest, TheFriendsDeathPaintsTheWallExceptInFrontOfTheWindow) {
    struct Case {
        float x;
        bool blood;
    };
    // The window takes in 0.59 and 1.0 but neither 0.58 nor 1.01. The last case lies left of it
    // and turns the blood back on, so the flag has to follow him both ways.
    for (const Case& c : {Case{0.0f, true}, Case{0.58f, true}, Case{0.59f, false}, Case{1.0f, false},
                          Case{1.01f, true}, Case{-0.5f, true}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Level_Meeting::checkShouldSpillBloodWallAtPosition({c.x, -0.6f}), c.blood);
        meeting->humanB()->setPos({c.x, -0.6f});
        // The static check answers for a position at once, but the flag on his death behaviour is
        // read only after a frame has run with him in the new place.
        frames(1);
        EXPECT_EQ(wallBlood(meeting->humanB()), c.blood);
    }
}

TEST_F(Level_MeetingTest, KillingTheFriendFirstLosesButTheTargetWithinTheDelayStillPays) {
    setStars(1);
    shoot(meeting->humanB());
    EXPECT_EQ(meeting->myResult, 8);
    frames(60);  // he runs off to the left
    ASSERT_TRUE(meeting->humanA()->isAlive());
    EXPECT_LT(meeting->humanA()->pos().x, -0.8f);
    shoot(meeting->humanA());
    EXPECT_FALSE(meeting->humanA()->isAlive());
    frames(2);
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().achievement_meeting());
    EXPECT_EQ(meeting->myResult, 8);  // the first result stands
    frames(4 * 60);
    // Killing the target after the loss neither replaces the 8 nor brings a second screen: the
    // list holds exactly one result.
    EXPECT_EQ(screen.results, std::vector<int>{8});
}

TEST_F(Level_MeetingTest, AMissSendsTheTargetOffAndHisEscapeLoses) {
    shootAt({1.5f, 1.2f});
    EXPECT_EQ(meeting->myResult, 0);
    while (meeting->myResult == 0 && GameLogic::getGameTime() < 10) frames(1);
    // His escape ends this mission with 13, not with the 15 that a runaway gives in some others.
    EXPECT_EQ(meeting->myResult, 13);
    EXPECT_TRUE(meeting->humanA()->isAlive());
    EXPECT_EQ(*meeting->comment(), "You let the targets run away!");
}

}  // namespace
}  // namespace qm
